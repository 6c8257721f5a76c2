// Pictures to screen surfaces: the display device's conversion (2 x 2
// dither, magenta key, alpha plane) against SDL 1.2's own conversions of the
// same 32-bit pixels to the 565 screen. One line per case gives Mpixel/s and
// the ratio ours / peer.
//
//   SDL_VIDEODRIVER=dummy build/release/bench/bench_surface
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "engine/video/SDLDisplayDevice.h"
#include "engine/video/SurfaceFromImage.h"

namespace {

// A named conversion that is timed on the same pixels as ours.
struct Peer {
	std::string           name;
	std::function<void()> run;
};

// Best of several rounds, in Mpixel/s.
double s_rate(const std::function<void()>& run, double pixels) {
	// Each of 7 rounds repeats run until at least 50 ms have passed, so fast cases get many
	// repetitions, and the best round's rate is kept; e.g. 307200 pixels x 40 repetitions in 0.1 s
	// give 122.9 Mpixel/s.
	double best = 0;
	for (int round = 0; round < 7; ++round) {
		int        reps = 0;
		const auto start = std::chrono::steady_clock::now();
		double     seconds = 0;
		do {
			run();
			++reps;
			seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		} while (seconds < 0.05);
		const double rate = pixels * reps / seconds / 1e6;
		best = rate > best ? rate : best;
	}
	return best;
}

// Prints our rate, then each peer's rate and the ratio, on one line; a ratio above 1 means ours
// converted faster.
void s_report(const char* label, const std::function<void()>& ours, const std::vector<Peer>& peers, double pixels) {
	const double mine = s_rate(ours, pixels);
	std::printf("%-40s ours %6.0f Mpix/s", label, mine);
	for (const Peer& p : peers) {
		const double theirs = s_rate(p.run, pixels);
		std::printf(" | %s %.0f, ours/peer %.2f", p.name.c_str(), theirs, mine / theirs);
	}
	std::printf("\n");
}

// A picture of w x h; keyed: a disc on magenta with a soft rim, else noise.
HImage* s_picture(int w, int h, bool keyed, std::mt19937& rng) {
	HImage* image = new HImage(w, h, IMAGE_FORMAT_32BIT);
	for (int y = 0; y < h; ++y) {
		for (int x = 0; x < w; ++x) {
			// Three random values are drawn for every pixel, keyed or not, so the random sequence
			// does not depend on the shape.
			const int r = int(rng() & 255), g = int(rng() & 255), b = int(rng() & 255);
			if (!keyed) {
				image->setPixel32(x, y, HImage::makePixel32(r, g, b, 255));
				continue;
			}
			// Pixel centre in picture-relative coordinates from -0.5 to 0.5; a squared distance
			// above 0.25 (radius 0.5) lies outside the disc and becomes the magenta key, and one
			// between 0.2 and 0.25 forms the half-alpha rim.
			const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
			const double d = dx * dx + dy * dy;
			if (d > 0.25) {
				image->setPixel32(x, y, HImage::makePixel32(255, 0, 255, 255));
			} else {
				image->setPixel32(x, y, HImage::makePixel32(r, g, b, d > 0.2 ? 128 : 255));
			}
		}
	}
	return image;
}

// The same pixels as an SDL surface of bytes B, G, R, A.
SDL_Surface* s_sdlCopy(const HImage* image) {
	SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, image->getWidth(), image->getHeight(), 32, 0x00FF0000,
										  0x0000FF00, 0x000000FF, 0xFF000000);
	for (int y = 0; y < image->getHeight(); ++y) {
		// Rows are copied one at a time because the surface's pitch may differ from the image's
		// row bytes.
		std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, image->getPixels() + y * image->getRowBytes(),
					size_t(image->getRowBytes()));
	}
	return s;
}

} // namespace

int main() {
	HSDL2DDisplayDevice* device = HSDL2DDisplayDevice::create(640, 480, "bench", false, 0, nullptr);
	if (!device) {
		std::fprintf(stderr, "bench_surface: no 16-bit screen: %s\n", SDL_GetError());
		return 1;
	}
	SDL_PixelFormat* screen = device->getSDLScreen()->format;
	char             driver[32] = "?";
	SDL_VideoDriverName(driver, sizeof driver);
	std::printf("SDL video driver %s, screen masks %04x %04x %04x\n", driver, screen->Rmask, screen->Gmask,
				screen->Bmask);

	// A fixed seed builds the same pictures on every run.
	std::mt19937 rng(7);
	struct Case {
		const char* label;
		int         w, h, count;
		bool        keyed;
	};
	const Case cases[] = {
		{ "640x480 opaque screen picture", 640, 480, 1, false },
		{ "40 keyed 96x96 sprites with alpha rim", 96, 96, 40, true },
	};
	for (const Case& c : cases) {
		std::vector<HImage*>      images;
		std::vector<SDL_Surface*> copies;
		for (int i = 0; i < c.count; ++i) {
			images.push_back(s_picture(c.w, c.h, c.keyed, rng));
			copies.push_back(s_sdlCopy(images.back()));
		}
		// Each of our conversions creates a device surface and destroys it at once, so the time
		// covers allocation and release as well, as the peers' convert-and-free loops do.
		auto ours = [&]() {
			for (HImage* image : images) {
				device->destroySurface(device->createSurfaceFromImage(image));
			}
		};
		auto convert = [&]() {
			for (SDL_Surface* s : copies) {
				SDL_FreeSurface(SDL_ConvertSurface(s, screen, SDL_SWSURFACE));
			}
		};
		auto displayFormat = [&]() {
			for (SDL_Surface* s : copies) {
				// Keyed sprites go through the alpha variant, so the peer keeps an alpha channel
				// too.
				SDL_FreeSurface(c.keyed ? SDL_DisplayFormatAlpha(s) : SDL_DisplayFormat(s));
			}
		};
		s_report(c.label, ours,
				 { { "SDL_ConvertSurface to 565", convert },
				   { c.keyed ? "SDL_DisplayFormatAlpha" : "SDL_DisplayFormat", displayFormat } },
				 double(c.w) * c.h * c.count);
		for (HImage* image : images) {
			delete image;
		}
		for (SDL_Surface* s : copies) {
			SDL_FreeSurface(s);
		}
	}
	destroyDisplayDevice(device);
	SDL_Quit();
	return 0;
}
