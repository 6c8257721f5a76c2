// The moves the whole-program tests make, played on the board model alone:
// from the boards a level of three kinds starts with, they reach a full line
// in a few moves.
#include <gtest/gtest.h>

#include "engine/core/MersenneTwisterRNG.h"
#include "game/ZBBoard.h"
#include "tests/e2e/BoardMoves.h"

namespace {

ScreenBoard startingBoard(uint32_t seed) {
	HMersenneTwisterRNG rng;
	rng.seed(seed);
	ZBBoard board(rng);
	board.m_setup(3, 0, 0, false); // the second level's kinds
	ScreenBoard out;
	for (int y = 0; y < 6; ++y) {
		for (int x = 0; x < 6; ++x) {
			out.types[y][x] = board.m_cells[y][x].m_type;
		}
	}
	out.blankX = board.m_blankX;
	out.blankY = board.m_blankY;
	return out;
}

TEST(BoardMoves, ReachAFullLineFromEveryStartingBoard) {
	for (uint32_t seed = 1; seed <= 8; ++seed) {
		ScreenBoard board = startingBoard(seed * 7919u);
		int         moves = 0;
		while (!hasFullLine(board) && moves < 40) {
			int x = -1, y = -1;
			ASSERT_TRUE(nextMove(board, x, y)) << "seed " << seed;
			ASSERT_TRUE(applyMove(board, x, y)) << "seed " << seed << ": (" << x << ", " << y << ") is no slide";
			++moves;
		}
		EXPECT_TRUE(hasFullLine(board)) << "seed " << seed << ": no line after " << moves << " moves";
	}
}

} // namespace
