/*
 * Finds screen areas that changed without being marked dirty. All three constructors end in the
 * private one, which keeps a function that returns the current screen (or null) and one that
 * repaints everything. matchesFullRepaint copies the screen as painted, calls the full repaint,
 * copies the screen again and compares the two pixel by pixel, skipping exempt rectangles. It
 * reports the count, bounding box and first differing pixel.
 */
#include "tests/support/RepaintOracle.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "engine/video/DisplayDevice.h"
#include "engine/video/MemorySurface.h"
#include "framework/PuzzleGame.h"

namespace {
// Rectangles are half-open: a rectangle from (0, 0) to (10, 10) exempts x and y from 0 to 9.
bool s_isExempt(const std::vector<HRect>& exempt, int x, int y) {
	for (const HRect& r : exempt) {
		if (x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2) {
			return true;
		}
	}
	return false;
}
} // namespace

// The lambda keeps a reference, so the surface must outlive the oracle.
RepaintOracle::RepaintOracle(H2DMemorySurface& screen, std::function<void()> repaintAll)
	: RepaintOracle([&screen]() { return &screen; }, std::move(repaintAll)) {
}

RepaintOracle::RepaintOracle(HPuzzleGame& game)
	: RepaintOracle([&game]() { return game.m_pDisplayDevice ? &game.m_pDisplayDevice->getScreenSurface() : nullptr; },
					[&game]() {
						// Everything is marked dirty before drawing, and the cursor is drawn into
						// those dirty rectangles before the frame is presented.
						game.m_invalidateAll();
						game.m_drawFrame(false);
						game.m_drawCursorInDirtyRects();
						game.m_presentFrame();
					}) {
}

RepaintOracle::RepaintOracle(std::function<H2DMemorySurface*()> screen, std::function<void()> repaintAll)
	: m_screen(std::move(screen)), m_repaintAll(std::move(repaintAll)) {
}

void RepaintOracle::capture(const H2DMemorySurface& screen, std::vector<uint16_t>& out) {
	const int w = screen.getWidth();
	const int h = screen.getHeight();
	// Two bytes a pixel; only w * 2 bytes of each row are copied, so any padding in the pitch is
	// left out, and w 640 gives 1280 bytes a row.
	out.resize(size_t(w) * size_t(h));
	const uint8_t* rows = reinterpret_cast<const uint8_t*>(screen.getPixels());
	for (int y = 0; y < h; ++y) {
		std::memcpy(&out[size_t(y) * size_t(w)], rows + size_t(y) * size_t(screen.getPitch()), size_t(w) * 2);
	}
}

::testing::AssertionResult RepaintOracle::matchesFullRepaint(const std::vector<HRect>& exempt) {
	const H2DMemorySurface* screen = m_screen();
	if (screen == nullptr || screen->getPixels() == nullptr) {
		return ::testing::AssertionFailure() << "there is no screen to compare";
	}
	capture(*screen, m_painted);
	m_repaintAll();
	// A repaint that replaced the surface leaves the pointer taken before it pointing at a surface
	// that may be gone, so this fails before reading it.
	if (m_screen() != screen) {
		return ::testing::AssertionFailure() << "the full repaint made the screen again";
	}
	capture(*screen, m_repainted);

	const int w = screen->getWidth();
	const int h = screen->getHeight();
	int64_t   count = 0;
	// The box starts inverted, from (w, h) to (0, 0), so the first differing pixel, say at (5, 7),
	// makes it exactly (5, 7)-(6, 8).
	HRect     box(w, h, 0, 0);
	size_t    first = 0;
	for (int y = 0; y < h; ++y) {
		for (int x = 0; x < w; ++x) {
			const size_t i = size_t(y) * size_t(w) + size_t(x);
			if (m_painted[i] == m_repainted[i] || s_isExempt(exempt, x, y)) {
				continue;
			}
			// first keeps the row-major index of the earliest difference.
			if (count++ == 0) {
				first = i;
			}
			box = HRect(std::min(box.x1, x), std::min(box.y1, y), std::max(box.x2, x + 1), std::max(box.y2, y + 1));
		}
	}
	if (count == 0) {
		return ::testing::AssertionSuccess();
	}
	std::ostringstream msg;
	// The index is turned back into x and y: with w 640, index 1925 is (5, 3).
	msg << count << " pixels differ from a full repaint, within (" << box.x1 << ", " << box.y1 << ")-(" << box.x2
		<< ", " << box.y2 << "); the first, at (" << first % size_t(w) << ", " << first / size_t(w) << "), is 0x"
		<< std::hex << m_painted[first] << " where a full repaint gives 0x" << m_repainted[first];
	return ::testing::AssertionFailure() << msg.str();
}
