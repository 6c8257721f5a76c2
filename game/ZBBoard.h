// ZBBoard: the 6 x 6 playing field with its one blank, the reserve column and
// the reserve row; generates levels, slides tiles, bursts lines and refills.
#pragma once

#include "game/ZBCell.h"

#include <cstdint>

class HRNG;
class ZBBoardView;

class ZBBoard {
public:
	static const int SIZE = 6;

	// Results of m_canMove and m_moveTile.
	enum {
		MOVE_OK = 0,
		MOVE_INVALID = 1, // off the board, off the blank's lines, or the blank itself
		MOVE_BLOCKED = 2  // a black jelly bean is in the way or is the target
	};

	// Every tile is drawn from rng, in a fixed order, so a replayed journal
	// rebuilds the same boards; nothing else may draw from it.
	explicit ZBBoard(HRNG& rng);

	void m_setup(int colours, int colourOffset, int blackJellyBeans, bool tutorial);
	void m_generate(bool tutorial); // until no line matches
	void m_fillBoard(int colours, int colourOffset, int blackJellyBeans, bool tutorial);
	void m_setTutorialLayout();
	void m_fillReserves(bool tutorial);

	int  m_canMove(int x, int y) const;
	int  m_moveTile(int x, int y, int& oldBlankX, int& oldBlankY);
	void m_getCell(int x, int y, ZBCell& out) const;

	int  m_getMatchedRow(int index) const; // -1 past the last
	int  m_getMatchedColumn(int index) const;
	bool m_isRowMatched(int y) const;
	bool m_isColumnMatched(int x) const;
	bool m_hasNoMatches() const;
	int  m_findMatches(int& points); // rows plus columns
	int  m_scoreRow(int y) const;
	int  m_scoreColumn(int x) const;

	bool m_explodeRow(int y); // true: a bean went up
	bool m_explodeColumn(int x);
	void m_explodeAll();
	int  m_resolve(int& lines, int& points, bool& wildcardEntered, bool& beanExploded);
	bool m_pullFromAbove(int y, int x, ZBCell& out); // true: a wildcard entered
	bool m_pullFromLeft(int y, int x, ZBCell& out);
	void m_findBlankSpace();

	void m_tickAnimations(ZBBoardView& view, int elapsedMs);

	int32_t m_colours;
	int32_t m_colourOffset;
	int32_t m_blackJellyBeans;
	int32_t m_blankX;
	int32_t m_blankY;
	int32_t m_matchedRows[SIZE]; // ascending from entry 0, then -1
	int32_t m_matchedColumns[SIZE];
	ZBCell  m_cells[SIZE][SIZE];   // [row y][column x]
	ZBCell  m_reserveColumn[SIZE]; // entry y enters row y at column 0
	ZBCell  m_reserveRow[SIZE];    // entry x enters column x at row 0

private:
	bool m_wildcardsInReserves() const;
	bool m_isLineMatched(int x, int y, int dx, int dy) const;
	int  m_scoreLine(int x, int y, int dx, int dy) const;
	bool m_explodeLine(int x, int y, int dx, int dy);
	bool m_pull(int x, int y, int dx, int dy, ZBCell& out);
	bool m_pickFreeSpot(int& x, int& y, int colours, int blackJellyBeans, bool bean);

	HRNG* m_pRng;
};
