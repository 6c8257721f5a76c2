#include "tests/e2e/BoardMoves.h"

#include "engine/core/MersenneTwisterRNG.h"
#include "game/ZBBoard.h"
#include "tests/support/TestPlayer.h"

namespace {

struct Model {
	HMersenneTwisterRNG rng;
	ZBBoard             board{ rng };

	explicit Model(const ScreenBoard& screen) {
		for (int y = 0; y < ZBBoard::SIZE; ++y) {
			for (int x = 0; x < ZBBoard::SIZE; ++x) {
				board.m_cells[y][x] = ZBCell();
				board.m_cells[y][x].m_type = screen.types[y][x];
			}
		}
		board.m_blankX = screen.blankX;
		board.m_blankY = screen.blankY;
	}
};

} // namespace

bool nextMove(const ScreenBoard& board, int& x, int& y) {
	Model      model(board);
	TestPlayer player;
	return player.chooseMove(model.board, x, y, 4);
}

bool applyMove(ScreenBoard& board, int x, int y) {
	Model model(board);
	int   oldX = 0, oldY = 0;
	if (model.board.m_moveTile(x, y, oldX, oldY) != ZBBoard::MOVE_OK) {
		return false;
	}
	for (int row = 0; row < ZBBoard::SIZE; ++row) {
		for (int column = 0; column < ZBBoard::SIZE; ++column) {
			board.types[row][column] = model.board.m_cells[row][column].m_type;
		}
	}
	board.blankX = model.board.m_blankX;
	board.blankY = model.board.m_blankY;
	return true;
}

bool hasFullLine(const ScreenBoard& board) {
	Model model(board);
	return !model.board.m_hasNoMatches();
}
