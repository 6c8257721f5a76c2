// Finds the clicks that burst a line on a board read from the screen, by
// trying the slides on the game's own board model.
#pragma once

#include <utility>
#include <vector>

#include "tests/support/ArchivePictures.h"

// The cells to click, in order, the last of which fills a line; at most
// maxMoves of them. When no line is that close, one move that brings a line
// nearest to full. Empty only when no move is possible at all.
std::vector<std::pair<int, int>> findBurstMoves(const ScreenBoard& board, int maxMoves);

// The board after clicking cell (x, y); false when that is no move.
bool applyMove(ScreenBoard& board, int x, int y);
