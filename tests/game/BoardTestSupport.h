// Generators and board builders shared by the board tests.
#pragma once

#include "engine/core/MersenneTwisterRNG.h"
#include "game/ZBBoard.h"
#include "game/ZBTileTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

// Hands out the scripted values in order and records every range asked for.
// A value above the range, or a draw past the end of the script, fails the test.
class ScriptedRNG : public HRNG {
public:
	ScriptedRNG() = default;
	explicit ScriptedRNG(std::vector<uint32_t> script) { m_add(script); }

	void m_add(const std::vector<uint32_t>& values) { m_script.insert(m_script.end(), values.begin(), values.end()); }

	// One candy of the given type for colours starting after offset: the
	// wildcard roll, then the kind.
	void m_addCandy(int type, int colourOffset = 0) { m_add({ 0, static_cast<uint32_t>(type - colourOffset - 1) }); }

	uint32_t randomInt(uint32_t max) override {
		m_maxima.push_back(max);
		if (m_script.empty()) {
			ADD_FAILURE() << "draw " << m_maxima.size() << " is past the end of the script";
			return 0;
		}
		const uint32_t value = m_script.front();
		m_script.pop_front();
		EXPECT_LE(value, max) << "scripted value out of range at draw " << m_maxima.size();
		return value;
	}
	float randomFloat() override { return static_cast<float>(randomInt(UINT32_MAX - 1u)) / 4294967296.0f; }

	std::deque<uint32_t>  m_script;
	std::vector<uint32_t> m_maxima;
};

// The real generator, with a record of the ranges drawn.
class RecordingRNG : public HMersenneTwisterRNG {
public:
	explicit RecordingRNG(uint32_t s) { seed(s); }
	uint32_t randomInt(uint32_t max) override {
		m_maxima.push_back(max);
		return HMersenneTwisterRNG::randomInt(max);
	}
	std::vector<uint32_t> m_maxima;
};

using Grid = int[ZBBoard::SIZE][ZBBoard::SIZE];

// Lays out a grid (rows top to bottom) on a board with still cells and finds
// its blank.
inline void s_setGrid(ZBBoard& board, const Grid& grid) {
	for (int y = 0; y < ZBBoard::SIZE; ++y) {
		for (int x = 0; x < ZBBoard::SIZE; ++x) {
			board.m_cells[y][x] = ZBCell();
			board.m_cells[y][x].m_type = grid[y][x];
		}
	}
	board.m_findBlankSpace();
}

// Kinds 2 to 4 laid so that no row and no column matches; no blank.
inline int s_settledKind(int x, int y) {
	return (x + 2 * y) % 3 + 2;
}

inline void s_fillSettled(ZBBoard& board) {
	for (int y = 0; y < ZBBoard::SIZE; ++y) {
		for (int x = 0; x < ZBBoard::SIZE; ++x) {
			board.m_cells[y][x] = ZBCell();
			board.m_cells[y][x].m_type = s_settledKind(x, y);
		}
	}
}

// Writes a row or a column (top to bottom, left to right) and finds the blank.
inline void s_setLine(ZBBoard& board, bool column, int line, const std::vector<int>& types) {
	for (int i = 0; i < ZBBoard::SIZE; ++i) {
		(column ? board.m_cells[i][line] : board.m_cells[line][i]).m_type = types[i];
	}
	board.m_findBlankSpace();
}

inline void s_placeBlank(ZBBoard& board, int x, int y) {
	board.m_cells[y][x].m_type = TT_BLANK;
	board.m_findBlankSpace();
}

inline void s_setReserves(ZBBoard& board, const std::vector<int>& column, const std::vector<int>& row) {
	for (int i = 0; i < ZBBoard::SIZE; ++i) {
		board.m_reserveColumn[i] = ZBCell();
		board.m_reserveColumn[i].m_type = column[i];
		board.m_reserveRow[i] = ZBCell();
		board.m_reserveRow[i].m_type = row[i];
	}
}

inline std::vector<int> s_types(const ZBBoard& board) {
	std::vector<int> types;
	for (const auto& row : board.m_cells) {
		for (const ZBCell& cell : row) {
			types.push_back(cell.m_type);
		}
	}
	for (const ZBCell& cell : board.m_reserveColumn) {
		types.push_back(cell.m_type);
	}
	for (const ZBCell& cell : board.m_reserveRow) {
		types.push_back(cell.m_type);
	}
	return types;
}

inline std::vector<int> s_columnTypes(const ZBBoard& board, int x) {
	std::vector<int> types;
	for (int y = 0; y < ZBBoard::SIZE; ++y) {
		types.push_back(board.m_cells[y][x].m_type);
	}
	return types;
}

inline std::vector<int> s_rowTypes(const ZBBoard& board, int y) {
	std::vector<int> types;
	for (int x = 0; x < ZBBoard::SIZE; ++x) {
		types.push_back(board.m_cells[y][x].m_type);
	}
	return types;
}

// Colours, colour offset and black jelly beans of the 38 levels.
struct LevelBoard {
	int colours;
	int colourOffset;
	int beans;
};

inline const std::vector<LevelBoard>& s_levelBoards() {
	static const std::vector<LevelBoard> levels = {
		{ 3, 0, 0 }, { 3, 0, 0 }, { 3, 0, 1 }, { 3, 0, 2 }, { 3, 0, 3 }, { 4, 0, 0 }, { 4, 0, 1 }, { 4, 0, 2 },
		{ 4, 0, 3 }, { 5, 0, 0 }, { 5, 0, 1 }, { 5, 0, 2 }, { 5, 0, 3 }, { 6, 0, 0 }, { 6, 0, 1 }, { 6, 0, 2 },
		{ 6, 0, 3 }, { 6, 1, 3 }, { 6, 1, 3 }, { 6, 1, 3 }, { 6, 2, 3 }, { 6, 2, 3 }, { 6, 2, 3 }, { 6, 3, 3 },
		{ 6, 3, 3 }, { 6, 3, 3 }, { 6, 4, 3 }, { 6, 4, 3 }, { 6, 4, 3 }, { 6, 5, 3 }, { 6, 5, 3 }, { 6, 5, 3 },
		{ 6, 6, 3 }, { 6, 6, 3 }, { 6, 6, 3 }, { 6, 7, 3 }, { 6, 7, 3 }, { 6, 7, 3 },
	};
	return levels;
}
