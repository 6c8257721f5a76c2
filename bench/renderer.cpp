// Throughput of the software renderer against its peers on one 565 screen:
// SDL 1.2's blitters, pixman and memcpy, drawing the same pictures with the
// same alpha. One line per case gives Mpixel/s and the ratio ours / peer.
//
//   SDL_VIDEODRIVER=dummy build/release/bench/bench_renderer [kind]
//
// With a kind ("opaque", "alpha", "fade", "text") only those cases run.
#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/video/DisplayDevice.h"
#include "ui/QVSprite.h"

namespace {

// Screen size for SDL_SetVideoMode; the tile grid in placesFor fits inside it, reaching x 20 + 10
// * 42 = 440 and y 30 + 420 = 450.
const int SCREEN_W = 640, SCREEN_H = 480;

// The renderer over SDL's own screen pixels; nothing is handed on.
class BenchDisplay : public H2DDisplayDevice {
public:
	// Attaches SDL's own screen memory as the renderer's screen surface, so our draws, SDL's
	// blits, the memcpy bound and pixman all write into the same pixels.
	explicit BenchDisplay(SDL_Surface* screen) : H2DDisplayDevice(nullptr) {
		getScreenSurface().attachPixels(static_cast<uint16_t*>(screen->pixels), screen->w, screen->h, screen->pitch);
		initScreen(screen->w, screen->h, "bench", false, 0);
	}
	// These overrides do nothing, so a timed frame pays only for drawing, with no present, clear
	// or cursor work.
	void              shutdownScreen() override {}
	void              clear(const Vec3&) override {}
	// Hands out m_pNext once and resets it to null, so the caller sets m_pNext before each image
	// load (main does so before sprite.createFromImage); a second call yields null.
	H2DMemorySurface* createSurfaceFromImage(const HImage*) override {
		H2DMemorySurface* s = m_pNext;
		m_pNext = nullptr;
		return s;
	}
	void showCursor(bool) override {}
	void updateRects(const HRect*, int) override {}

	H2DMemorySurface* m_pNext = nullptr;
};

// Sprite-like alpha: a disc in every cell of cw x ch, opaque inside, a soft
// ring, transparent corners; about 35% 0, 55% 255 and 10% between.
uint8_t discAlpha(int x, int y, int cw, int ch) {
	// Position inside the cell scaled to -1..1 from its centre: with cw 42, x % 42 == 0 gives (0.5
	// - 21) / 21 ≈ -0.98 and x % 42 == 20 gives ≈ -0.02.
	const double dx = ((x % cw) + 0.5 - cw / 2.0) / (cw / 2.0);
	const double dy = ((y % ch) + 0.5 - ch / 2.0) / (ch / 2.0);
	const double d = std::sqrt(dx * dx + dy * dy);
	const double inner = 0.838, outer = 0.91;
	if (d <= inner) {
		return 255;
	}
	if (d >= outer) {
		return 0;
	}
	// Linear across the ring, from about 254 just outside inner to about 1 just inside outer, so 0
	// and 255 come only from the two branches above; d 0.874, midway, gives 1 + 126 = 127.
	return uint8_t(1 + (outer - d) / (outer - inner) * 253);
}

// One picture in every form the peers take: 565 with an alpha plane for us,
// 565 for SDL's opaque and fade blits, 32-bit RGBA for SDL's alpha blits,
// premultiplied a8r8g8b8 for pixman.
struct Picture {
	int                   w = 0, h = 0;
	std::vector<uint16_t> rgb565;
	std::vector<uint8_t>  alpha;
	std::vector<uint32_t> rgba, premultiplied;
	H2DMemorySurface*     withAlpha = nullptr;
	H2DMemorySurface*     opaque = nullptr;
	SDL_Surface*          sdl565 = nullptr;
	SDL_Surface*          sdlRGBA = nullptr;
	pixman_image_t*       pixman = nullptr;
	// Filled in makePicture, where each pixel adds 1 / (w * h) to the slot of its alpha class.
	double                share[3] = {}; // of alpha 0, 255 and between
};

// With translucent set, every alpha is random in 1..254, so no pixel is fully clear or fully
// opaque; otherwise alpha is the disc pattern in cells of cw x ch.
Picture makePicture(int w, int h, int cw, int ch, bool translucent, std::mt19937& rng) {
	Picture p;
	p.w = w;
	p.h = h;
	p.withAlpha = new H2DMemorySurface;
	p.opaque = new H2DMemorySurface;
	p.withAlpha->allocate(w, h, true);
	p.opaque->allocate(w, h, false);
	p.rgba.resize(size_t(w) * h);
	p.premultiplied.resize(size_t(w) * h);
	for (int y = 0; y < h; ++y) {
		for (int x = 0; x < w; ++x) {
			const int      i = y * w + x;
			const uint8_t  r = uint8_t(x * 7 + y), g = uint8_t(y * 5 + (x >> 2)), b = uint8_t((x ^ y) * 3);
			const uint8_t  a = translucent ? uint8_t(1 + rng() % 254) : discAlpha(x, y, cw, ch);
			// Keeps the top 5, 6 and 5 bits of red, green and blue: r 200 becomes 25 in bits
			// 11..15.
			const uint16_t px = uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
			p.withAlpha->getPixels()[i] = px;
			p.withAlpha->getAlpha()[i] = a;
			p.opaque->getPixels()[i] = px;
			p.rgba[i] = uint32_t(r) << 24 | uint32_t(g) << 16 | uint32_t(b) << 8 | a;
			// pixman wants colour already scaled by alpha: r 200 at a 128 is stored as 100.
			p.premultiplied[i] = uint32_t(a) << 24 | uint32_t(r * a / 255) << 16 | uint32_t(g * a / 255) << 8 |
					uint32_t(b * a / 255);
			p.share[a == 0 ? 0 : a == 255 ? 1 : 2] += 1.0 / (w * h);
		}
	}
	// SDL_CreateRGBSurfaceFrom wraps the given buffer without copying it, so the vector or surface
	// behind it must stay alive while the SDL surface is blitted.
	p.sdl565 = SDL_CreateRGBSurfaceFrom(p.opaque->getPixels(), w, h, 16, w * 2, 0xF800, 0x07E0, 0x001F, 0);
	p.sdlRGBA =
			SDL_CreateRGBSurfaceFrom(p.rgba.data(), w, h, 32, w * 4, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF);
	// Likewise wraps premultiplied in place; the stride is given in bytes.
	p.pixman = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, p.premultiplied.data(), w * 4);
	return p;
}

struct Peer {
	std::string           name;
	std::function<void()> frame;
};

// The kind filter from argv[1]; null runs every case.
const char* s_onlyKind = nullptr;

// Runs ours and every peer in turn, seven rounds of at least 50 ms each, so
// that all of them meet the same load of the machine; the best rate of each
// counts, in Mpixel/s.
void report(const char* kind, const char* picture, const std::function<void()>& ours, const std::vector<Peer>& peers,
			double pixelsPerFrame) {
	// A substring test: "alpha" selects "alpha over" and "fade" selects "fade 100".
	if (s_onlyKind && !std::strstr(kind, s_onlyKind)) {
		return;
	}
	using clock = std::chrono::steady_clock;
	// Ours sits at index 0 and peers follow in order, so best[k + 1] belongs to peers[k].
	std::vector<const std::function<void()>*> frames = { &ours };
	for (const Peer& peer : peers) {
		frames.push_back(&peer.frame);
	}
	std::vector<double> best(frames.size(), 0.0);
	// Every round runs each contender back to back for at least 50 ms and keeps its best rate: 100
	// tiles of 42x42 is 176400 px a frame, so 1000 frames in 0.05 s make 3528 Mpixel/s.
	for (int round = 0; round < 7; ++round) {
		for (size_t k = 0; k < frames.size(); ++k) {
			long                    count = 0;
			const clock::time_point start = clock::now();
			double                  seconds = 0;
			do {
				(*frames[k])();
				++count;
				seconds = std::chrono::duration<double>(clock::now() - start).count();
			} while (seconds < 0.05);
			best[k] = std::max(best[k], count * pixelsPerFrame / seconds / 1e6);
		}
	}
	// An ours/peer ratio above 1 means our renderer moved more pixels per second than that peer.
	std::printf("%-12s %-22s ours %6.0f Mpix/s", kind, picture, best[0]);
	for (size_t k = 0; k < peers.size(); ++k) {
		std::printf(" | %s %.0f, ours/peer %.2f", peers[k].name.c_str(), best[k + 1], best[0] / best[k + 1]);
	}
	std::printf("\n");
	std::fflush(stdout);
}

// Places for a picture on the screen: a grid of tiles over the arena, or the
// picture once at the top-left corner.
std::vector<SDL_Rect> placesFor(const Picture& p) {
	std::vector<SDL_Rect> places;
	// Width 42 marks the tile case: a 10 x 10 grid from (20, 30) with a 42-pixel step.
	if (p.w == 42) {
		for (int y = 0; y < 10; ++y) {
			for (int x = 0; x < 10; ++x) {
				places.push_back({ Sint16(20 + x * 42), Sint16(30 + y * 42), 42, 42 });
			}
		}
	} else {
		places.push_back({ 0, 0, Uint16(p.w), Uint16(p.h) });
	}
	return places;
}

} // namespace

int main(int argc, char** argv) {
	s_onlyKind = argc > 1 ? argv[1] : nullptr;
	// Sets the dummy driver only when none is given, so a caller can still choose a real one.
	if (!std::getenv("SDL_VIDEODRIVER")) {
		setenv("SDL_VIDEODRIVER", "dummy", 1);
	}
	if (SDL_Init(SDL_INIT_VIDEO) != 0) {
		std::fprintf(stderr, "bench_renderer: SDL_Init failed: %s\n", SDL_GetError());
		return 1;
	}
	SDL_Surface* screen = SDL_SetVideoMode(SCREEN_W, SCREEN_H, 16, SDL_SWSURFACE);
	// The renderer, the memcpy bound and the r5g6b5 pixman image all treat the screen as 2 bytes a
	// pixel, so any other depth stops the run.
	if (!screen || screen->format->BytesPerPixel != 2) {
		std::fprintf(stderr, "bench_renderer: no 16-bit screen: %s\n", SDL_GetError());
		return 1;
	}
	const SDL_PixelFormat* f = screen->format;
	// Bits per channel come from SDL's loss: Rloss 3 gives 5 red bits, Gloss 2 gives 6 green bits.
	setPixelFormat(8 - f->Rloss, 8 - f->Gloss, 8 - f->Bloss, f->Rshift, f->Gshift, f->Bshift);
	BenchDisplay    display(screen);
	pixman_image_t* pixmanScreen = pixman_image_create_bits(PIXMAN_r5g6b5, screen->w, screen->h,
															static_cast<uint32_t*>(screen->pixels), screen->pitch);

	// A fixed seed gives the translucent pictures the same alpha on every run.
	std::mt19937 rng(1);
	struct Size {
		const char* name;
		int         w, h;
	};
	const Size sizes[] = { { "100 tiles of 42x42", 42, 42 },
						   { "arena 420x420", 420, 420 },
						   { "screen 640x480", 640, 480 } };

	char driver[32] = "?";
	SDL_VideoDriverName(driver, sizeof driver);
	std::printf("SDL video driver %s, screen %dx%d, %d bits, masks %04x %04x %04x\n", driver, screen->w, screen->h,
				f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask);

	std::vector<Picture> pictures;
	for (bool translucent : { false, true }) {
		for (const Size& size : sizes) {
			Picture                     p = makePicture(size.w, size.h, 42, 42, translucent, rng);
			const std::vector<SDL_Rect> places = placesFor(p);
			// Pixels per frame for the rate: 100 * 42 * 42 = 176400 for tiles, 420 * 420 once for
			// the arena.
			const double                pixels = double(places.size()) * p.w * p.h;
			std::string                 label = std::string(size.name) + (translucent ? ", all translucent" : "");
			if (!translucent) {
				char mix[64];
				std::snprintf(mix, sizeof mix, " (alpha 0 %.0f%%, 255 %.0f%%)", p.share[0] * 100, p.share[1] * 100);
				label += mix;
			}

			const HRect whole(0, 0, p.w, p.h);
			// Each frame clears the dirty list it added, so the list does not grow over the
			// thousands of timed frames.
			auto        oursOver = [&]() {
                for (const SDL_Rect& r : places) {
                    display.drawSurfaceBlended(HRect(r.x, r.y, r.x + p.w, r.y + p.h), whole, p.withAlpha, 2, 1, 0, 255,
													  3, 1, 0, 255, 0);
                }
                display.getDirtyRectList().clear();
			};
			auto sdlBlit = [&](SDL_Surface* s) {
				// places is captured by reference, so the returned frame must run while this loop
				// pass is alive, as report does.
				return [&places, s, screen]() {
					for (SDL_Rect r : places) {
						SDL_BlitSurface(s, nullptr, screen, &r);
					}
				};
			};

			if (!translucent) {
				auto oursCopy = [&]() {
					for (const SDL_Rect& r : places) {
						display.drawSurface(HRect(r.x, r.y, r.x + p.w, r.y + p.h), whole, p.opaque);
					}
					display.getDirtyRectList().clear();
				};
				// The lower bound: plain row copies, with screen->pitch in bytes and r.x * 2 the
				// byte offset of the column.
				auto copyBound = [&]() {
					for (const SDL_Rect& r : places) {
						for (int y = 0; y < p.h; ++y) {
							std::memcpy(static_cast<uint8_t*>(screen->pixels) + (r.y + y) * screen->pitch + r.x * 2,
										p.opaque->getPixels() + y * p.w, size_t(p.w) * 2);
						}
					}
				};
				// Flags 0 turn off surface alpha so SDL copies opaquely; 923 later sets alpha 100
				// on this same surface, so the opaque report must run first.
				SDL_SetAlpha(p.sdl565, 0, 255);
				report("opaque copy", label.c_str(), oursCopy,
					   { { "SDL 565", sdlBlit(p.sdl565) }, { "memcpy", copyBound } }, pixels);
			}

			SDL_Surface* rgba = p.sdlRGBA;
			SDL_SetAlpha(rgba, SDL_SRCALPHA, 255);
			// Copies get the RLE flag so the plain rgba surface keeps its non-RLE blit for its own
			// line.
			SDL_Surface* rgbaRle = SDL_ConvertSurface(p.sdlRGBA, p.sdlRGBA->format, SDL_SWSURFACE);
			SDL_SetAlpha(rgbaRle, SDL_SRCALPHA | SDL_RLEACCEL, 255);
			SDL_Surface* display32 = SDL_DisplayFormatAlpha(p.sdlRGBA);
			SDL_SetAlpha(display32, SDL_SRCALPHA, 255);
			SDL_Surface* display32Rle = SDL_DisplayFormatAlpha(p.sdlRGBA);
			SDL_SetAlpha(display32Rle, SDL_SRCALPHA | SDL_RLEACCEL, 255);
			auto pixmanOver = [&]() {
				for (const SDL_Rect& r : places) {
					pixman_image_composite32(PIXMAN_OP_OVER, p.pixman, nullptr, pixmanScreen, 0, 0, 0, 0, r.x, r.y, p.w,
											 p.h);
				}
			};
			report("alpha over", label.c_str(), oursOver,
				   { { "SDL RGBA", sdlBlit(rgba) },
					 { "SDL RGBA+RLE", sdlBlit(rgbaRle) },
					 { "SDL DisplayFormatAlpha", sdlBlit(display32) },
					 { "SDL DisplayFormatAlpha+RLE", sdlBlit(display32Rle) },
					 { "pixman OVER", pixmanOver } },
				   pixels);
			// Only this pass's converted copies are freed here; sdl565 and sdlRGBA stay with the
			// picture until the end of main.
			SDL_FreeSurface(rgbaRle);
			SDL_FreeSurface(display32);
			SDL_FreeSurface(display32Rle);

			if (!translucent) {
				auto oursFade = [&]() {
					for (const SDL_Rect& r : places) {
						display.drawSurfaceBlended(HRect(r.x, r.y, r.x + p.w, r.y + p.h), whole, p.opaque, 4, 1, 0, 100,
												   5, 1, 0, 255, 0);
					}
					display.getDirtyRectList().clear();
				};
				SDL_SetAlpha(p.sdl565, SDL_SRCALPHA, 100);
				report("fade 100", label.c_str(), oursFade, { { "SDL_SetAlpha 565", sdlBlit(p.sdl565) } }, pixels);
			}
			pictures.push_back(p);
		}
	}

	// 40 glyphs of 8 x 12 from a sheet of 16 x 6 cells with glyph-like alpha.
	Picture  sheet = makePicture(16 * 8, 6 * 12, 8, 12, false, rng);
	QVSprite sprite;
	// Set just before createFromImage so BenchDisplay hands the sheet's alpha surface to the
	// sprite.
	display.m_pNext = sheet.withAlpha;
	sprite.createFromImage(&display, nullptr);
	HFont*      font = display.createFont(&sprite, 8, 12);
	const char  text[] = "The quick brown fox jumps over 40 glyphs";
	const HRect clip(0, 0, SCREEN_W, SCREEN_H);
	const Vec4  white(1, 1, 1, 1);
	auto        oursText = [&]() {
        display.drawText(text, 100, 200, clip, 0, font, white);
        display.getDirtyRectList().clear();
	};
	SDL_SetAlpha(sheet.sdlRGBA, SDL_SRCALPHA, 255);
	SDL_Surface* sheet32 = SDL_DisplayFormatAlpha(sheet.sdlRGBA);
	SDL_SetAlpha(sheet32, SDL_SRCALPHA, 255);
	auto sdlText = [&](SDL_Surface* s) {
		return [&, s]() {
			for (int i = 0; text[i]; ++i) {
				const int c = text[i];
				// The source cell is column c % 16, row c / 16 - 1: 'T' (84) is column 4, row 4,
				// top-left at (32, 48).
				SDL_Rect  from = { Sint16((c % 16) * 8), Sint16((c / 16 - 1) * 12), 8, 12 };
				SDL_Rect  to = { Sint16(100 + i * 8), 200, 8, 12 };
				SDL_BlitSurface(s, &from, screen, &to);
			}
		};
	};
	report("text", "40 glyphs of 8x12", oursText,
		   { { "SDL RGBA glyphs", sdlText(sheet.sdlRGBA) }, { "SDL DisplayFormatAlpha glyphs", sdlText(sheet32) } },
		   40.0 * 8 * 12);
	SDL_FreeSurface(sheet32);
	display.destroyFont(font);
	sprite.unload();

	// Each saved picture's SDL surfaces, pixman image and both memory surfaces are released before
	// SDL_Quit.
	for (Picture& p : pictures) {
		SDL_FreeSurface(p.sdl565);
		SDL_FreeSurface(p.sdlRGBA);
		pixman_image_unref(p.pixman);
		display.destroySurface(p.withAlpha);
		display.destroySurface(p.opaque);
	}
	SDL_FreeSurface(sheet.sdl565);
	SDL_FreeSurface(sheet.sdlRGBA);
	pixman_image_unref(sheet.pixman);
	display.destroySurface(sheet.opaque);
	pixman_image_unref(pixmanScreen);
	SDL_Quit();
	return 0;
}
