/*
 * Drives ZBBoard::m_resolve through its states. A call on a board with a matched line returns
 * GS_BURSTING, sets the line's cells exploding and reports lines, points and whether a bean was
 * caught; the next call returns GS_REFILLING, drops the tiles above or beside each burst cell,
 * feeds in reserve tiles, redraws the reserves and moves the blank with its line; a call with
 * nothing matched returns GS_PLAYING. The refill draws are scripted in the order m_resolve takes
 * them, and each test requires the script to end empty.
 */
#include "BoardTestSupport.h"

#include "game/ZBGameState.h"

namespace {
const int O = TT_ORANGE;
const int W = TT_WILD;
const int B = TT_BLOCKER;

// Replacement tiles in these tests come from kinds 8 to 13 so that they stand
// out from the grid's kinds 1 to 4.
const int OFFSET = 7;

struct Outcome {
	int  state;
	int  lines;
	int  points;
	bool wildcard;
	bool bean;
};

Outcome s_resolve(ZBBoard& board, int pointsBefore = -1) {
	// wildcard and bean start true so a call must clear them; points starts at pointsBefore so a
	// refill call that leaves it alone returns that value, as with 1234 below.
	Outcome o = { -1, -1, pointsBefore, true, true };
	o.state = board.m_resolve(o.lines, o.points, o.wildcard, o.bean);
	return o;
}

// The settled background with a blank, full reserves and the level numbers
// the refills draw with: six kinds after OFFSET.
void s_prepare(ZBBoard& board, int blankX, int blankY, int beans = 0) {
	board.m_colours = 6;
	board.m_colourOffset = OFFSET;
	board.m_blackJellyBeans = beans;
	s_fillSettled(board);
	s_placeBlank(board, blankX, blankY);
	// The first list fills m_reserveColumn and the second m_reserveRow, as the later tests read
	// them back.
	s_setReserves(board, { 8, 9, 10, 11, 12, 13 }, { 13, 12, 11, 10, 9, 8 });
}

using Snapshot = std::vector<std::vector<int>>;

// The grid's types by [row][column], to compare a refill against.
Snapshot s_snapshot(const ZBBoard& board) {
	Snapshot rows;
	for (int y = 0; y < ZBBoard::SIZE; ++y) {
		rows.push_back(s_rowTypes(board, y));
	}
	return rows;
}

const std::vector<int> s_oranges = { O, O, O, O, O, O };

void s_expectStill(const ZBBoard& board) {
	for (int y = 0; y < ZBBoard::SIZE; ++y) {
		for (int x = 0; x < ZBBoard::SIZE; ++x) {
			EXPECT_FALSE(board.m_cells[y][x].m_isAnimating()) << x << "," << y;
			EXPECT_NE(board.m_cells[y][x].m_type, TT_HOLE) << x << "," << y;
		}
	}
}
}

TEST(BoardResolveTest, SettledBoardStaysInPlayAndDrawsNothing) {
	ScriptedRNG rng;
	ZBBoard     board(rng);
	s_prepare(board, 0, 0);
	const std::vector<int> before = s_types(board);
	const Outcome          o = s_resolve(board, 55);
	EXPECT_EQ(o.state, GS_PLAYING);
	EXPECT_EQ(o.lines, 0);
	EXPECT_EQ(o.points, 0);
	EXPECT_FALSE(o.wildcard);
	EXPECT_FALSE(o.bean);
	EXPECT_EQ(s_types(board), before);
	EXPECT_TRUE(rng.m_maxima.empty());
}

TEST(BoardResolveTest, BurstRowDropsTheColumnsAboveAndFollowsTheBlank) {
	ScriptedRNG rng;
	ZBBoard     board(rng);
	s_prepare(board, 2, 1);
	// The blank at (2, 1) lies above the burst row, so it falls one row with its column.
	s_setLine(board, false, 3, s_oranges);
	const Snapshot grid = s_snapshot(board);

	Outcome o = s_resolve(board);
	EXPECT_EQ(o.state, GS_BURSTING);
	EXPECT_EQ(o.lines, 1);
	EXPECT_EQ(o.points, 60);
	EXPECT_FALSE(o.bean);
	for (int x = 0; x < ZBBoard::SIZE; ++x) {
		EXPECT_TRUE(board.m_cells[3][x].m_isAnimating());
		EXPECT_EQ(board.m_cells[3][x].m_animationLeft, 256);
		EXPECT_FALSE(board.m_cells[2][x].m_isAnimating());
	}
	EXPECT_TRUE(rng.m_maxima.empty());

	// Replacements are drawn right to left along the burst row.
	for (int type : { 13, 12, 11, 10, 9, 8 }) {
		rng.m_addCandy(type, OFFSET);
	}
	o = s_resolve(board, 1234);
	EXPECT_EQ(o.state, GS_REFILLING);
	EXPECT_EQ(o.lines, 0);
	EXPECT_EQ(o.points, 1234);
	EXPECT_FALSE(o.wildcard);
	EXPECT_FALSE(o.bean);
	EXPECT_TRUE(rng.m_script.empty());
	s_expectStill(board);

	const int reserveBefore[] = { 13, 12, 11, 10, 9, 8 };
	for (int x = 0; x < ZBBoard::SIZE; ++x) {
		EXPECT_EQ(board.m_cells[0][x].m_type, reserveBefore[x]) << x;
		EXPECT_EQ(board.m_cells[1][x].m_type, grid[0][x]) << x;
		EXPECT_EQ(board.m_cells[2][x].m_type, grid[1][x]) << x;
		EXPECT_EQ(board.m_cells[3][x].m_type, grid[2][x]) << x;
		EXPECT_EQ(board.m_cells[4][x].m_type, grid[4][x]) << x;
		EXPECT_EQ(board.m_cells[5][x].m_type, grid[5][x]) << x;
		EXPECT_EQ(board.m_reserveRow[x].m_type, 8 + x) << x;
	}
	EXPECT_EQ(board.m_blankX, 2);
	EXPECT_EQ(board.m_blankY, 2);

	// Nothing matches now, so play resumes.
	EXPECT_EQ(s_resolve(board).state, GS_PLAYING);
}

TEST(BoardResolveTest, RowAndColumnTogetherRefillFromAboveTheColumnTakingSixInOrder) {
	ScriptedRNG rng;
	ZBBoard     board(rng);
	s_prepare(board, 1, 0);
	s_setLine(board, false, 3, s_oranges);
	s_setLine(board, true, 4, s_oranges);
	const Snapshot grid = s_snapshot(board);

	Outcome o = s_resolve(board);
	EXPECT_EQ(o.state, GS_BURSTING);
	EXPECT_EQ(o.lines, 2);
	// The crossing orange at (4, 3) is counted for both lines: 60 + 60.
	EXPECT_EQ(o.points, 120);
	EXPECT_EQ(board.m_getMatchedRow(0), 3);
	EXPECT_EQ(board.m_getMatchedColumn(0), 4);

	// Column 4 first (its bottom hole is met first), then the rest of row 3
	// from right to left.
	for (int type : { 8, 9, 10, 11, 12, 10 }) {
		rng.m_addCandy(type, OFFSET);
	}
	// Columns 5, 3, 2, 1 and 0 each take one draw, which renews their reserve tile.
	for (int type : { 13, 12, 11, 10, 9 }) {
		rng.m_addCandy(type, OFFSET);
	}
	o = s_resolve(board);
	EXPECT_EQ(o.state, GS_REFILLING);
	EXPECT_TRUE(rng.m_script.empty());
	s_expectStill(board);

	// The first tile to enter falls lowest.
	EXPECT_EQ(s_columnTypes(board, 4), std::vector<int>({ 12, 11, 10, 9, 8, 9 }));
	EXPECT_EQ(board.m_reserveRow[4].m_type, 10);

	const int reserveBefore[] = { 13, 12, 11, 10, 9, 8 };
	// The entry for column 4 is never read; that column is checked above.
	const int reserveAfter[] = { 9, 10, 11, 12, -1, 13 };
	for (int x : { 0, 1, 2, 3, 5 }) {
		EXPECT_EQ(s_columnTypes(board, x),
				  std::vector<int>({ reserveBefore[x], grid[0][x], grid[1][x], grid[2][x], grid[4][x], grid[5][x] }))
				<< x;
		EXPECT_EQ(board.m_reserveRow[x].m_type, reserveAfter[x]) << x;
	}
	// Nothing came in from the left.
	EXPECT_EQ(board.m_reserveColumn[0].m_type, 8);
	EXPECT_EQ(board.m_blankX, 1);
	EXPECT_EQ(board.m_blankY, 1);
}

TEST(BoardResolveTest, TwoBurstRowsTakeTwoReserveTilesPerColumn) {
	ScriptedRNG rng;
	ZBBoard     board(rng);
	s_prepare(board, 0, 0);
	s_setLine(board, false, 2, s_oranges);
	s_setLine(board, false, 4, { 5, 5, 5, 5, 5, 5 });
	const Snapshot grid = s_snapshot(board);

	Outcome o = s_resolve(board);
	EXPECT_EQ(o.state, GS_BURSTING);
	EXPECT_EQ(o.lines, 2);
	// Kind 5 scores 30, so the second row gives 6 * 30 = 180.
	EXPECT_EQ(o.points, 60 + 180);

	// Each column, right to left, draws its two replacements in a row.
	const int first[] = { 8, 9, 10, 11, 12, 13 };
	const int second[] = { 13, 12, 11, 10, 9, 8 };
	// In each column the reserve tile enters first and falls lowest, the first draw enters above
	// it, and the second draw stays as the new reserve.
	for (int x = ZBBoard::SIZE - 1; x >= 0; --x) {
		rng.m_addCandy(first[x], OFFSET);
		rng.m_addCandy(second[x], OFFSET);
	}
	o = s_resolve(board);
	EXPECT_EQ(o.state, GS_REFILLING);
	EXPECT_TRUE(rng.m_script.empty());
	s_expectStill(board);

	const int reserveBefore[] = { 13, 12, 11, 10, 9, 8 };
	for (int x = 0; x < ZBBoard::SIZE; ++x) {
		EXPECT_EQ(s_columnTypes(board, x),
				  std::vector<int>({ first[x], reserveBefore[x], grid[0][x], grid[1][x], grid[3][x], grid[5][x] }))
				<< x;
		EXPECT_EQ(board.m_reserveRow[x].m_type, second[x]) << x;
	}
	EXPECT_EQ(board.m_blankX, 0);
	// The blank at (0, 0) falls two rows, one per burst row below it.
	EXPECT_EQ(board.m_blankY, 2);
}

TEST(BoardResolveTest, BurstColumnAloneRefillsFromTheLeft) {
	ScriptedRNG rng;
	ZBBoard     board(rng);
	s_prepare(board, 0, 0);
	s_setLine(board, true, 3, s_oranges);
	const Snapshot grid = s_snapshot(board);
	EXPECT_EQ(s_resolve(board).state, GS_BURSTING);

	// Bottom row first.
	for (int y = ZBBoard::SIZE - 1; y >= 0; --y) {
		rng.m_addCandy(8 + (y + 3) % 6, OFFSET);
	}
	const Outcome o = s_resolve(board);
	EXPECT_EQ(o.state, GS_REFILLING);
	EXPECT_TRUE(rng.m_script.empty());
	s_expectStill(board);

	const int reserveBefore[] = { 8, 9, 10, 11, 12, 13 };
	for (int y = 0; y < ZBBoard::SIZE; ++y) {
		EXPECT_EQ(s_rowTypes(board, y),
				  std::vector<int>({ reserveBefore[y], grid[y][0], grid[y][1], grid[y][2], grid[y][4], grid[y][5] }))
				<< y;
		EXPECT_EQ(board.m_reserveColumn[y].m_type, 8 + (y + 3) % 6) << y;
	}
	EXPECT_EQ(board.m_reserveRow[0].m_type, 13);
	EXPECT_EQ(board.m_blankX, 1);
	// The blank at (0, 0) is pushed one cell right by its row's shift.
	EXPECT_EQ(board.m_blankY, 0);
}

TEST(BoardResolveTest, BeansAndWildcardsAreReported) {
	ScriptedRNG rng;
	ZBBoard     board(rng);
	s_prepare(board, 0, 0, 3);
	s_setLine(board, false, 3, { O, B, O, W, O, O });
	board.m_reserveRow[2].m_type = TT_WILD;

	Outcome o = s_resolve(board);
	EXPECT_EQ(o.state, GS_BURSTING);
	EXPECT_TRUE(o.bean);
	// Catching a wildcard in the burst line does not by itself set the wildcard output.
	EXPECT_FALSE(o.wildcard);
	// The bean scores 0, so four oranges and the wildcard give 40 + 100.
	EXPECT_EQ(o.points, 4 * 10 + 100);
	EXPECT_TRUE(board.m_cells[3][1].m_isAnimating());

	// With beans on a level of four or more kinds the reserves may renew with
	// a wildcard, which costs a single draw.
	rng.m_add({ 35 });
	for (int i = 0; i < 5; ++i) {
		rng.m_addCandy(9, OFFSET);
	}
	o = s_resolve(board);
	EXPECT_EQ(o.state, GS_REFILLING);
	// In this refill a wildcard both entered the grid at (2, 0) from reserveRow[2] and was drawn
	// into the reserve row.
	EXPECT_TRUE(o.wildcard);
	EXPECT_FALSE(o.bean);
	EXPECT_TRUE(rng.m_script.empty());
	EXPECT_EQ(board.m_cells[0][2].m_type, TT_WILD);
	EXPECT_EQ(board.m_reserveRow[5].m_type, TT_WILD);
}

TEST(BoardResolveTest, ExplosionsSpareTheBlankButTheLevelEndTakesEverything) {
	ScriptedRNG rng;
	ZBBoard     board(rng);
	s_prepare(board, 2, 1);
	s_setLine(board, false, 1, { W, W, 0, W, W, W });
	const Outcome o = s_resolve(board);
	EXPECT_EQ(o.state, GS_BURSTING);
	EXPECT_EQ(o.points, 500);
	// The blank at (2, 1) inside the matched row is not set exploding.
	EXPECT_FALSE(board.m_cells[1][2].m_isAnimating());
	EXPECT_TRUE(board.m_cells[1][1].m_isAnimating());

	board.m_explodeAll();
	for (const auto& row : board.m_cells) {
		for (const ZBCell& cell : row) {
			EXPECT_TRUE(cell.m_isAnimating());
			// The level-end explosion runs 512, twice the 256 of a burst line.
			EXPECT_EQ(cell.m_animationLength, 512);
			EXPECT_EQ(cell.m_animationLeft, 512);
		}
	}
}

TEST(BoardResolveTest, HolesWithNoRecordedLineStayAndABlankIsRestored) {
	ScriptedRNG rng;
	ZBBoard     board(rng);
	s_prepare(board, 4, 2);
	int points = 0;
	ASSERT_EQ(board.m_findMatches(points), 0);
	board.m_explodeAll();

	// No line was recorded, so nothing is refilled and nothing is drawn; the exploded cells stay
	// TT_HOLE, and a blank is put back at (0, 0) though it had been at (4, 2).
	const Outcome o = s_resolve(board);
	EXPECT_EQ(o.state, GS_REFILLING);
	EXPECT_TRUE(rng.m_maxima.empty());
	EXPECT_EQ(board.m_cells[0][0].m_type, TT_BLANK);
	EXPECT_EQ(board.m_cells[2][4].m_type, TT_HOLE);
	EXPECT_EQ(board.m_cells[5][5].m_type, TT_HOLE);
	EXPECT_EQ(board.m_blankX, 0);
	EXPECT_EQ(board.m_blankY, 0);
}

TEST(BoardResolveTest, BlankSearchTakesTheFirstBlankInReadingOrder) {
	ScriptedRNG rng;
	ZBBoard     board(rng);
	for (auto& row : board.m_cells) {
		for (ZBCell& cell : row) {
			cell.m_type = O;
		}
	}
	board.m_cells[4][1].m_type = TT_BLANK;
	board.m_cells[4][3].m_type = TT_BLANK;
	board.m_cells[5][0].m_type = TT_BLANK;
	// Rows are scanned top to bottom, each left to right, so (1, 4) is found before (3, 4) and (0,
	// 5).
	board.m_findBlankSpace();
	EXPECT_EQ(board.m_blankX, 1);
	EXPECT_EQ(board.m_blankY, 4);
}
