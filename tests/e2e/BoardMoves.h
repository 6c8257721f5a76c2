// The board read from the screen, played on the game's own board model: the
// test player's choice of the next slide, and what a slide does.
#pragma once

#include "tests/support/ArchivePictures.h"

class GameSession;

// The same tiles in every cell and the blank in the same place.
bool sameScreenBoard(const ScreenBoard& a, const ScreenBoard& b);

// The board on the game's screen once it has stood still for three reads in
// a row (and, when before is given, differs from it); false when that does
// not happen within timeoutMs.
bool readSteadyScreenBoard(GameSession& game, ArchivePictures& pictures, ScreenBoard& out, int timeoutMs,
						   const ScreenBoard* before = nullptr);

// The cell to click next (the test player's choice, one player over all
// calls); false when no move is possible.
bool nextMove(const ScreenBoard& board, int& x, int& y);

// The board after clicking cell (x, y); false when that is no move.
bool applyMove(ScreenBoard& board, int x, int y);

// Some row or column is full of one kind.
bool hasFullLine(const ScreenBoard& board);
