// RepaintOracle: finds missed invalidations. After a frame painted only
// where it was marked dirty, it keeps a copy of the screen, has the whole
// screen repainted from scratch and compares the two byte for byte: any
// difference is an area that changed without being marked dirty.
//
// Whatever the paint reads must hold still between the two paints (the
// tutorial hand's pulse reads the tick counter): run it under a FakeClock.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/video/Rect.h"

class H2DMemorySurface;
class HPuzzleGame;

class RepaintOracle {
public:
	// repaintAll marks the whole screen dirty and paints one frame into
	// the screen surface.
	RepaintOracle(H2DMemorySurface& screen, std::function<void()> repaintAll);
	// A framework game: the whole screen through its own paint path
	// (m_invalidateAll, m_drawFrame, the cursor, m_presentFrame). The screen
	// is the one of the game's display at each comparison, so a display the
	// game has made again since (a restart of its devices) is the one read,
	// and a game without a display fails the comparison.
	explicit RepaintOracle(HPuzzleGame& game);

	// Compares the screen as it stands with a from-scratch repaint of the
	// same state; pixels inside an exempt rectangle are not compared. The
	// repaint stays on the screen, so each fault is reported in the frame
	// that made it and not again in every frame after.
	::testing::AssertionResult matchesFullRepaint(const std::vector<HRect>& exempt = {});

	// The screen's pixels, rows packed, top first.
	static void capture(const H2DMemorySurface& screen, std::vector<uint16_t>& out);

private:
	RepaintOracle(std::function<H2DMemorySurface*()> screen, std::function<void()> repaintAll);

	std::function<H2DMemorySurface*()> m_screen; // null while there is none
	std::function<void()>              m_repaintAll;
	std::vector<uint16_t>              m_painted;
	std::vector<uint16_t>              m_repainted;
};
