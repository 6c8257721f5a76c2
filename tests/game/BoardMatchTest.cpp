/*
 * Checks how a row or column of ZBBoard is judged matched and scored, how m_findMatches lists the
 * matched lines, and how queries outside the board answer. The table-driven cases write the same
 * six types into a row of one board and the matching column of another, and require the row and
 * column calls to agree on matched, points and m_hasNoMatches.
 */
#include "BoardTestSupport.h"

namespace {
const int O = TT_ORANGE;
const int W = TT_WILD;
const int B = TT_BLOCKER;
const int H = TT_HOLE;

struct LineCase {
	std::vector<int> types;
	// An exploding first cell (index 0) stops the match, while one at index 4 does not.
	int              animatingAt; // index of an exploding cell, or -1
	bool             matched;
	int              points;
	const char*      what;
};

// Points are the sum of getTileScore over all six cells whether or not the line matches: oranges,
// a bean and a wildcard give 4 * 10 + 0 + 100 = 140; two kinds give 5 * 10 + 15 = 65; a leading
// wildcard followed by five of kind 13 gives 100 + 5 * 50 = 550 and matches.
const LineCase s_lineCases[] = {
	{ { O, O, O, O, O, O }, -1, true, 60, "six of one kind" },
	{ { W, W, 0, W, W, W }, -1, true, 500, "five wildcards and the blank" },
	{ { W, W, W, W, W, W }, -1, false, 600, "six wildcards" },
	{ { O, O, W, O, O, O }, -1, true, 150, "five oranges and a wildcard" },
	{ { O, B, O, W, O, O }, -1, true, 140, "oranges, a wildcard and a bean" },
	{ { O, O, O, B, O, O }, -1, false, 50, "oranges and a bean" },
	{ { B, W, W, W, B, W }, -1, false, 400, "beans and wildcards only" },
	{ { 0, O, O, O, O, O }, -1, false, 50, "the blank and five oranges" },
	{ { O, O, O, O, O, 2 }, -1, false, 65, "two kinds" },
	{ { W, 13, 13, 13, 13, 13 }, -1, true, 550, "worms behind a wildcard" },
	{ { H, O, O, O, O, O }, -1, false, 50, "a hole first" },
	{ { O, O, O, H, O, O }, -1, false, 50, "a hole inside" },
	{ { O, O, O, O, O, O }, 0, false, 60, "the first cell exploding" },
	{ { O, O, O, O, O, O }, 4, true, 60, "a later cell exploding" },
};
}

class BoardLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(BoardLineTest, RowsAndColumnsMatchAndScoreAlike) {
	const LineCase& c = GetParam();
	// Rows and columns 0, 3 and 5 are each tried on fresh boards, with the rest left as
	// s_fillSettled's background, so m_hasNoMatches turns on the written line alone.
	for (int line : { 0, 3, 5 }) {
		ScriptedRNG rng;
		ZBBoard     rows(rng);
		ZBBoard     columns(rng);
		s_fillSettled(rows);
		s_fillSettled(columns);
		for (int i = 0; i < ZBBoard::SIZE; ++i) {
			rows.m_cells[line][i].m_type = c.types[i];
			columns.m_cells[i][line].m_type = c.types[i];
		}
		if (c.animatingAt >= 0) {
			rows.m_cells[line][c.animatingAt].m_setAnimation(true, 256);
			columns.m_cells[c.animatingAt][line].m_setAnimation(true, 256);
		}
		EXPECT_EQ(rows.m_isRowMatched(line), c.matched) << c.what << ", row " << line;
		EXPECT_EQ(columns.m_isColumnMatched(line), c.matched) << c.what << ", column " << line;
		EXPECT_EQ(rows.m_scoreRow(line), c.points) << c.what;
		EXPECT_EQ(columns.m_scoreColumn(line), c.points) << c.what;
		EXPECT_EQ(rows.m_hasNoMatches(), !c.matched) << c.what;
		EXPECT_EQ(columns.m_hasNoMatches(), !c.matched) << c.what;
	}
}

INSTANTIATE_TEST_SUITE_P(Lines, BoardLineTest, ::testing::ValuesIn(s_lineCases));

TEST(BoardMatchTest, TileScoresFollowTheKinds) {
	// Scores indexed by type from 0 to TT_WILD; the value for 14 is 0 as for the blank.
	const int expected[] = { 0, 10, 15, 20, 25, 30, 35, 40, 45, 50, 60, 70, 80, 90, 0, 100 };
	for (int type = 0; type <= TT_WILD; ++type) {
		ZBCell cell;
		cell.m_type = type;
		EXPECT_EQ(getTileScore(cell), expected[type]) << type;
		EXPECT_EQ(getTileScore(type), expected[type]) << type;
	}
	// Any type outside 0 to TT_WILD, TT_HOLE included, scores 0.
	for (int type : std::vector<int>({ TT_HOLE, -1, 16, 1000 })) {
		EXPECT_EQ(getTileScore(type), 0) << type;
	}
}

TEST(BoardMatchTest, SearchListsLinesInOrderAndScoresCrossingsTwice) {
	ScriptedRNG rng;
	ZBBoard     board(rng);
	s_fillSettled(board);
	for (int i = 0; i < ZBBoard::SIZE; ++i) {
		board.m_cells[4][i].m_type = O; // row 4
		board.m_cells[1][i].m_type = 5; // row 1
		board.m_cells[i][2].m_type = O; // column 2, crossing both rows
	}
	// Column 2 also crosses row 4 at (2, 4), an orange counted in both lines.
	board.m_cells[1][2].m_type = W; // the crossing with row 1 is a wildcard

	int points = -1;
	EXPECT_EQ(board.m_findMatches(points), 3);
	EXPECT_EQ(board.m_getMatchedRow(0), 1);
	EXPECT_EQ(board.m_getMatchedRow(1), 4);
	EXPECT_EQ(board.m_getMatchedColumn(0), 2);
	// Unused slots of the matched-row and matched-column lists read -1.
	for (int i = 2; i < ZBBoard::SIZE; ++i) {
		EXPECT_EQ(board.m_getMatchedRow(i), -1);
	}
	for (int i = 1; i < ZBBoard::SIZE; ++i) {
		EXPECT_EQ(board.m_getMatchedColumn(i), -1);
	}
	// Row 1: five greens and the wildcard; row 4: six oranges; column 2:
	// five oranges and the same wildcard.
	EXPECT_EQ(points, (5 * 30 + 100) + 6 * 10 + (5 * 10 + 100));

	// A later search with nothing found clears both lists.
	s_fillSettled(board);
	// An empty search also resets the points output to 0.
	EXPECT_EQ(board.m_findMatches(points), 0);
	EXPECT_EQ(points, 0);
	EXPECT_EQ(board.m_getMatchedRow(0), -1);
	EXPECT_EQ(board.m_getMatchedColumn(0), -1);
}

TEST(BoardMatchTest, LineQueriesOutsideTheBoardAnswerNothing) {
	ScriptedRNG rng;
	ZBBoard     board(rng);
	// Only row 0 is written; the other cells keep the default TT_BLANK.
	for (int i = 0; i < ZBBoard::SIZE; ++i) {
		board.m_cells[0][i].m_type = O;
	}
	for (int bad : { -1, 6, 100 }) {
		EXPECT_FALSE(board.m_isRowMatched(bad));
		EXPECT_FALSE(board.m_isColumnMatched(bad));
		EXPECT_EQ(board.m_scoreRow(bad), 0);
		EXPECT_EQ(board.m_getMatchedRow(bad), -1);
		EXPECT_EQ(board.m_getMatchedColumn(bad), -1);
		EXPECT_FALSE(board.m_explodeRow(bad));
		ZBCell cell;
		cell.m_type = 9;
		// An out-of-range coordinate overwrites the given cell with a blank rather than leaving
		// kind 9 in place.
		board.m_getCell(bad, 0, cell);
		EXPECT_EQ(cell.m_type, TT_BLANK);
	}
	ZBCell cell;
	// m_getCell takes x first: (3, 0) reads column 3 of row 0, which was filled with oranges.
	board.m_getCell(3, 0, cell);
	EXPECT_EQ(cell.m_type, O);
}
