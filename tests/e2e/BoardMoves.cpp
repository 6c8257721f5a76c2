#include "tests/e2e/BoardMoves.h"

#include "engine/core/MersenneTwisterRNG.h"
#include "game/ZBBoard.h"
#include "tests/support/GameSession.h"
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

// Slides looked ahead for a line: five find one for most boards of three
// kinds at once, at a few milliseconds a choice.
const int s_lookAhead = 5;

} // namespace

bool nextMove(const ScreenBoard& board, int& x, int& y) {
	// One player for all calls: with no line in reach its pseudo-random
	// choice goes on from the previous one. A fresh player would choose the
	// same slide for the same board every time, and could slide one tile back
	// and forth for ever.
	static TestPlayer s_player;
	Model             model(board);
	return s_player.chooseMove(model.board, x, y, s_lookAhead);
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

bool sameScreenBoard(const ScreenBoard& a, const ScreenBoard& b) {
	for (int y = 0; y < ZBBoard::SIZE; ++y) {
		for (int x = 0; x < ZBBoard::SIZE; ++x) {
			if (a.types[y][x] != b.types[y][x]) {
				return false;
			}
		}
	}
	return a.blankX == b.blankX && a.blankY == b.blankY;
}

bool readSteadyScreenBoard(GameSession& game, ArchivePictures& pictures, ScreenBoard& out, int timeoutMs,
						   const ScreenBoard* before) {
	ScreenBoard previous;
	int         agreeing = 0;
	return game.waitFor(
			[&](const X11Picture& s) {
				ScreenBoard b;
				if (!readBoard(s, pictures, b) || (before && sameScreenBoard(b, *before))) {
					agreeing = 0;
					return false;
				}
				agreeing = (agreeing > 0 && sameScreenBoard(b, previous)) ? agreeing + 1 : 1;
				previous = b;
				out = b;
				return agreeing >= 3;
			},
			timeoutMs);
}
