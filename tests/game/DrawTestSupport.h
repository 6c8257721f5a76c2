// The game object started headless for one drawing test (dummy video, null
// sound, a home of its own, the build's archive), with a known state to
// start each test from and the frame and pixel helpers they share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Zorbin.h"
#include "tests/support/GameDriver.h"
#include "tests/support/SharedXServer.h"

// The game of one test, started from an empty home (a first run) when this
// is made and shut down when it goes, so that no test sees what another
// left in the game, its devices or the process. The fake clock stands at
// 1000 ms. TX_GAME_VIDEODRIVER=x11 runs it on the X server of DISPLAY,
// held for the test so that the server does not reset under SDL's second
// connection (see SharedXServer).
class DrawGame {
public:
	DrawGame();

	Zorbin*            get() const { return m_pGame; } // null when the start-up failed
	const std::string& why() const { return m_why; }

private:
	DrawGame(const DrawGame&) = delete;
	DrawGame& operator=(const DrawGame&) = delete;

	SharedXServer m_server; // taken before SDL starts, given back after it has gone
	GameDriver    m_driver;
	Zorbin*       m_pGame = nullptr;
	std::string   m_why;
};

// A level in play, not paused, tutorial done, no pop-ups, the timer full
// at 30 of 60 s, a board of three colours with the blank at (0, 0), every
// cell's picture chosen, the whole screen painted and nothing dirty.
void drawResetToPlay(Zorbin& game);
// Every cell of the board: types by row, the blank where type 0 is.
void drawSetBoard(Zorbin& game, const int (&types)[ZBBoard::SIZE][ZBBoard::SIZE]);
// The board's explosion countdown, which also chooses each cell's picture.
void drawTick(Zorbin& game, int ms);

void     drawPaintFrame(Zorbin& game); // what is dirty, as the main loop paints it
void     drawRepaintAll(Zorbin& game); // the whole screen
uint16_t drawPixel(Zorbin& game, int x, int y);
// The screen's pixels inside r, rows packed.
std::vector<uint16_t> drawCapture(Zorbin& game, const HRect& r);
// The rectangles the next frame repaints.
std::vector<HRect> drawDirty(Zorbin& game);
// Every pixel of the screen's r against the picture's own pixels at (sx, sy)
// on: an opaque picture drawn there unchanged.
::testing::AssertionResult drawShowsPicture(Zorbin& game, const HRect& r, QVSprite& picture, int sx, int sy);

// The picture drawn with its top-left at (x, y): every one of its opaque
// pixels that lands inside clip is on the screen unchanged.
::testing::AssertionResult drawShowsSpriteAt(Zorbin& game, QVSprite& sprite, int x, int y, const HRect& clip);

HRect drawCellRect(int x, int y);

// Puts a picture of one colour and the given size into a sprite-table entry
// for its lifetime, then loads the entry's own file again.
class DrawSpriteSwap {
public:
	DrawSpriteSwap(Zorbin& game, int entry, int width, int height, uint8_t r, uint8_t g, uint8_t b,
				   uint8_t alpha = 255);
	~DrawSpriteSwap();
	uint16_t pixel() const; // the colour as the screen holds it
	bool     ok() const { return m_ok; }

private:
	DrawSpriteSwap(const DrawSpriteSwap&) = delete;
	DrawSpriteSwap& operator=(const DrawSpriteSwap&) = delete;
	Zorbin&         m_game;
	int             m_entry;
	bool            m_ok;
};

// The started game of the test as var, for the rest of the test's body.
#define DRAW_GAME_OR_SKIP(var)                                                                                         \
	DrawGame var##Draw;                                                                                                \
	ASSERT_NE(var##Draw.get(), nullptr) << var##Draw.why();                                                            \
	Zorbin& var = *var##Draw.get()
