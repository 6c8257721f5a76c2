// One draw pass of the modal loop with an arena-sized dialog (420 x 420, 15
// text lines, an OK button) over a game screen: the pass that repaints the
// whole screen, as the first one and every ET_PAINT does, against the pass
// after a hover change, when only the OK button is dirty. Prints ms per pass
// and the ratio whole / button.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>

#include "engine/image/Image.h"
#include "engine/video/Blend.h"
#include "engine/video/MemorySurface.h"
#include "engine/video/SDLDisplayDevice.h"
#include "framework/PuzzleGame.h"
#include "ui/QVDialog.h"
#include "ui/QVDialogItemButton.h"
#include "ui/QVDialogItemTextLine.h"
#include "ui/QVSprite.h"

namespace {

// Paints a full-screen picture, as the game paints its background, board
// and panel under a dialog.
class BenchGame : public HPuzzleGame {
public:
	float       m_getMusicVolume() override { return 0.0f; }
	float       m_getSoundVolume() override { return 0.0f; }
	const char* m_getTitle() override { return "bench_dialog"; }
	uint8_t     m_handleEvent(HEvent*) override { return 0; }
	void        m_paintRect(HRect* rect, bool) override { m_pDisplayDevice->drawSurface(*rect, *rect, &screen); }
	bool        m_useSpriteCursor() override { return false; }

	H2DMemorySurface screen;
};

// A picture with the given share of its pixels transparent, the rest opaque.
bool s_makePicture(QVSprite& sprite, H2DDisplayDevice* display, int w, int h, double clear, std::mt19937& rng) {
	HImage                                 image(w, h, 2);
	std::uniform_int_distribution<int>     channel(0, 255);
	std::uniform_real_distribution<double> share(0.0, 1.0);
	for (int y = 0; y < h; ++y) {
		for (int x = 0; x < w; ++x) {
			image.setPixel32(
					x, y, HImage::makePixel32(channel(rng), channel(rng), channel(rng), share(rng) < clear ? 0 : 255));
		}
	}
	return sprite.createFromImage(display, &image);
}

double s_msPerPass(const std::function<void()>& invalidate, BenchGame& game, H2DDisplayDevice* display) {
	using clock = std::chrono::steady_clock;
	double best = 1e9;
	for (int round = 0; round < 7; ++round) {
		int                     passes = 0;
		const clock::time_point start = clock::now();
		double                  seconds = 0;
		do {
			invalidate();
			QVDialog::s_drawPass(&game, display);
			++passes;
			seconds = std::chrono::duration<double>(clock::now() - start).count();
		} while (seconds < 0.1);
		best = std::min(best, seconds * 1000.0 / passes);
	}
	return best;
}

} // namespace

int main() {
	if (!std::getenv("SDL_VIDEODRIVER")) {
		setenv("SDL_VIDEODRIVER", "dummy", 1);
	}
	BenchGame            game;
	HSDL2DDisplayDevice* display = HSDL2DDisplayDevice::create(640, 480, "bench_dialog", false, 0, nullptr);
	if (!display) {
		std::fprintf(stderr, "bench_dialog: no display device\n");
		return 1;
	}
	game.m_pDisplayDevice = display;
	std::mt19937 rng(3);
	if (!game.screen.allocate(640, 480, false)) {
		return 1;
	}
	for (int i = 0; i < 640 * 480; ++i) {
		game.screen.getPixels()[i] = uint16_t(rng());
	}

	QVSprite background, glyphs, ok, okLit;
	if (!s_makePicture(background, display, 420, 420, 0.0, rng) || !s_makePicture(glyphs, display, 128, 96, 0.7, rng) ||
		!s_makePicture(ok, display, 80, 40, 0.1, rng) || !s_makePicture(okLit, display, 80, 40, 0.1, rng)) {
		std::fprintf(stderr, "bench_dialog: no pictures\n");
		return 1;
	}
	HFont* font = display->createFont(&glyphs, 8, 12);

	// Laid out like the high-score table: five names, five scores, five levels.
	QVDialog dialog;
	dialog.setBackground(&background);
	dialog.setPosition(23, 17);
	QVDialogItemTextLine lines[15];
	char                 text[32];
	for (int i = 0; i < 15; ++i) {
		const int column = i / 5, row = i % 5;
		std::snprintf(text, sizeof text, column == 0 ? "PLAYER NUMBER %d" : column == 1 ? "%d0000" : "%d", row + 1);
		lines[i].setFont(font);
		lines[i].setText(text);
		lines[i].setAlign(column == 0 ? 0 : 1);
		lines[i].setPosition(40 + column * 150, 120 + row * 30);
		dialog.addItem(&lines[i]);
	}
	QVDialogItemButton button;
	button.setSprites(&ok, &okLit, nullptr);
	button.setPosition((420 - 80) / 2, 420 - 60);
	dialog.addItem(&button);
	QVDialog::s_dialogStack.push(&dialog);

	const HRect  okBounds = *button.getRect();
	const double whole = s_msPerPass(
			[&]() {
				game.m_invalidateAll();
				QVDialog::s_invalidateRect(dialog.getBounds());
			},
			game, display);
	const double okOnly = s_msPerPass([&]() { QVDialog::s_invalidateRect(okBounds); }, game, display);
	// The area each kind of pass hands to the platform, to show both repaint what they should.
	game.m_invalidateAll();
	QVDialog::s_invalidateRect(dialog.getBounds());
	QVDialog::s_drawPass(&game, display);
	const long long wholeArea = (long long)display->getPixelsDrawn();
	QVDialog::s_invalidateRect(okBounds);
	QVDialog::s_drawPass(&game, display);
	const long long okArea = (long long)display->getPixelsDrawn();
	std::printf("pixels presented a pass: whole screen %lld, OK only %lld\n", wholeArea, okArea);
	std::printf("dialog pass, whole screen repainted  %8.4f ms\n", whole);
	std::printf("dialog pass, only the OK button      %8.4f ms\n", okOnly);
	std::printf("whole / OK only                      %8.1f\n", whole / okOnly);

	QVDialog::s_dialogStack.pop();
	dialog.removeAllItems();
	display->destroyFont(font);
	okLit.unload();
	ok.unload();
	glyphs.unload();
	background.unload();
	game.screen.releaseBuffers();
	game.m_pDisplayDevice = nullptr;
	destroyDisplayDevice(display);
	return 0;
}
