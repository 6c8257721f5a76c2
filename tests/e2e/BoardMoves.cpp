#include "tests/e2e/BoardMoves.h"

#include "engine/core/MersenneTwisterRNG.h"
#include "game/ZBBoard.h"
#include "game/ZBTileTypes.h"

static void s_load(ZBBoard& model, const ScreenBoard& board) {
	for (int y = 0; y < ZBBoard::SIZE; ++y) {
		for (int x = 0; x < ZBBoard::SIZE; ++x) {
			model.m_cells[y][x] = ZBCell();
			model.m_cells[y][x].m_type = board.types[y][x];
		}
	}
	model.m_blankX = board.blankX;
	model.m_blankY = board.blankY;
}

static void s_store(const ZBBoard& model, ScreenBoard& board) {
	for (int y = 0; y < ZBBoard::SIZE; ++y) {
		for (int x = 0; x < ZBBoard::SIZE; ++x) {
			board.types[y][x] = model.m_cells[y][x].m_type;
		}
	}
	board.blankX = model.m_blankX;
	board.blankY = model.m_blankY;
}

bool applyMove(ScreenBoard& board, int x, int y) {
	HMersenneTwisterRNG rng;
	ZBBoard             model(rng);
	s_load(model, board);
	int oldX = 0, oldY = 0;
	if (model.m_moveTile(x, y, oldX, oldY) != ZBBoard::MOVE_OK) {
		return false;
	}
	s_store(model, board);
	return true;
}

// The most cells of one kind (wildcards counting for any) in a row or column.
static int s_nearestLine(const ZBBoard& model) {
	int best = 0;
	for (int line = 0; line < 2 * ZBBoard::SIZE; ++line) {
		for (int kind = TT_ORANGE; kind <= TT_WORM; ++kind) {
			int n = 0;
			for (int i = 0; i < ZBBoard::SIZE; ++i) {
				const int t = line < ZBBoard::SIZE ? model.m_cells[line][i].m_type
												   : model.m_cells[i][line - ZBBoard::SIZE].m_type;
				n += (t == kind || t == TT_WILD) ? 1 : 0;
			}
			best = n > best ? n : best;
		}
	}
	return best;
}

static bool s_search(const ZBBoard& model, int depth, int fromX, int fromY, std::vector<std::pair<int, int>>& path) {
	for (int i = 0; i < 2 * ZBBoard::SIZE; ++i) {
		const int x = i < ZBBoard::SIZE ? i : model.m_blankX;
		const int y = i < ZBBoard::SIZE ? model.m_blankY : i - ZBBoard::SIZE;
		if (x == fromX && y == fromY) {
			continue; // straight back to where the blank just was
		}
		ZBBoard next(model);
		int     oldX = 0, oldY = 0;
		if (next.m_moveTile(x, y, oldX, oldY) != ZBBoard::MOVE_OK) {
			continue;
		}
		path.emplace_back(x, y);
		if (!next.m_hasNoMatches() || (depth > 1 && s_search(next, depth - 1, oldX, oldY, path))) {
			return true;
		}
		path.pop_back();
	}
	return false;
}

std::vector<std::pair<int, int>> findBurstMoves(const ScreenBoard& board, int maxMoves) {
	HMersenneTwisterRNG rng;
	ZBBoard             model(rng);
	s_load(model, board);
	std::vector<std::pair<int, int>> path;
	for (int depth = 1; depth <= maxMoves; ++depth) {
		if (s_search(model, depth, -1, -1, path)) {
			return path;
		}
	}
	int bestScore = -1;
	for (int i = 0; i < 2 * ZBBoard::SIZE; ++i) {
		const int x = i < ZBBoard::SIZE ? i : model.m_blankX;
		const int y = i < ZBBoard::SIZE ? model.m_blankY : i - ZBBoard::SIZE;
		ZBBoard   next(model);
		int       oldX = 0, oldY = 0;
		if (next.m_moveTile(x, y, oldX, oldY) == ZBBoard::MOVE_OK && s_nearestLine(next) > bestScore) {
			bestScore = s_nearestLine(next);
			path.assign(1, std::make_pair(x, y));
		}
	}
	return path;
}
