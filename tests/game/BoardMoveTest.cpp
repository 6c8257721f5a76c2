/*
 * Checks ZBBoard::m_canMove and m_moveTile: the blank slides along its row or column to a target
 * tile, and each tile between shifts one step toward the old blank. A target off the board, on the
 * blank itself, or off both of the blank's lines is MOVE_INVALID; a bean at the target or anywhere
 * between is MOVE_BLOCKED. A refused move leaves the grid, the blank position and the old-position
 * outputs unchanged. s_setGrid builds each grid and sets m_blankX and m_blankY from it.
 */
#include "BoardTestSupport.h"

namespace {
const int B = TT_BLOCKER;

// Blank at (2, 2); beans at (4, 2), (2, 0) and (0, 5).
const Grid s_moveGrid = {
	{ 1, 2, B, 3, 1, 2 }, { 2, 3, 1, 1, 2, 3 }, { 3, 1, 0, 2, B, 1 },
	{ 1, 2, 3, 1, 3, 2 }, { 2, 3, 1, 2, 1, 3 }, { B, 1, 2, 3, 2, 1 },
};
}

TEST(BoardMoveTest, MoveTestTellsTargetsFromBlockedAndInvalidCells) {
	struct Case {
		int         x, y;
		int         expected;
		const char* what;
	};
	const Case cases[] = {
		{ 2, 2, ZBBoard::MOVE_INVALID, "the blank itself" },
		{ -1, 2, ZBBoard::MOVE_INVALID, "left of the board" },
		{ 6, 2, ZBBoard::MOVE_INVALID, "right of the board" },
		{ 2, -1, ZBBoard::MOVE_INVALID, "above the board" },
		{ 2, 6, ZBBoard::MOVE_INVALID, "below the board" },
		{ -2147483647 - 1, 2, ZBBoard::MOVE_INVALID, "far off the board" },
		{ 3, 3, ZBBoard::MOVE_INVALID, "off the blank's lines" },
		{ 0, 0, ZBBoard::MOVE_INVALID, "diagonal" },
		{ 3, 2, ZBBoard::MOVE_OK, "neighbour on the right" },
		{ 0, 2, ZBBoard::MOVE_OK, "two cells to the left" },
		{ 2, 1, ZBBoard::MOVE_OK, "neighbour above" },
		{ 2, 5, ZBBoard::MOVE_OK, "three cells below" },
		{ 4, 2, ZBBoard::MOVE_BLOCKED, "a bean is the target" },
		{ 5, 2, ZBBoard::MOVE_BLOCKED, "a bean lies between" },
		{ 2, 0, ZBBoard::MOVE_BLOCKED, "a bean is the target above" },
	};
	ScriptedRNG rng;
	ZBBoard     board(rng);
	s_setGrid(board, s_moveGrid);
	ASSERT_EQ(board.m_blankX, 2);
	ASSERT_EQ(board.m_blankY, 2);
	for (const Case& c : cases) {
		EXPECT_EQ(board.m_canMove(c.x, c.y), c.expected) << c.what;

		// A move that is refused changes nothing at all.
		ZBBoard moved = board;
		int     oldX = -7;
		int     oldY = -7;
		EXPECT_EQ(moved.m_moveTile(c.x, c.y, oldX, oldY), c.expected) << c.what;
		if (c.expected != ZBBoard::MOVE_OK) {
			EXPECT_EQ(s_types(moved), s_types(board)) << c.what;
			EXPECT_EQ(moved.m_blankX, 2);
			EXPECT_EQ(oldX, -7);
		}
	}
}

TEST(BoardMoveTest, BeanNextToTheBlankBlocksTheWholeLine) {
	ScriptedRNG rng;
	ZBBoard     board(rng);
	s_fillSettled(board);
	s_placeBlank(board, 0, 0);
	// The bean sits right beside the blank, so every target along row 0 lies at or past it.
	board.m_cells[0][1].m_type = B;
	for (int x = 1; x < ZBBoard::SIZE; ++x) {
		EXPECT_EQ(board.m_canMove(x, 0), ZBBoard::MOVE_BLOCKED) << x;
	}
	// Column 0 is unaffected by the bean in row 0.
	EXPECT_EQ(board.m_canMove(0, 5), ZBBoard::MOVE_OK);
}

TEST(BoardMoveTest, SlidesShiftTheTilesBetweenTowardTheBlank) {
	struct Case {
		int              x, y;
		std::vector<int> line; // the row or column through the blank afterwards
		bool             column;
	};
	// Row 2 before: 3 1 0 2 B 1; column 2 before: B 1 0 3 1 2.
	const Case cases[] = {
		{ 0, 2, { 0, 3, 1, 2, B, 1 }, false },
		{ 3, 2, { 3, 1, 2, 0, B, 1 }, false },
		{ 2, 5, { B, 1, 3, 1, 2, 0 }, true },
		{ 2, 1, { B, 0, 1, 3, 1, 2 }, true },
	};
	for (const Case& c : cases) {
		ScriptedRNG rng;
		ZBBoard     board(rng);
		s_setGrid(board, s_moveGrid);
		int oldX = -1;
		int oldY = -1;
		ASSERT_EQ(board.m_moveTile(c.x, c.y, oldX, oldY), ZBBoard::MOVE_OK);
		EXPECT_EQ(oldX, 2);
		EXPECT_EQ(oldY, 2);
		EXPECT_EQ(board.m_blankX, c.x);
		EXPECT_EQ(board.m_blankY, c.y);
		EXPECT_EQ(c.column ? s_columnTypes(board, 2) : s_rowTypes(board, 2), c.line) << c.x << "," << c.y;
		// The cross line of the old blank is untouched apart from the slide.
		EXPECT_EQ(c.column ? s_rowTypes(board, 0) : s_columnTypes(board, 0),
				  c.column ? std::vector<int>({ 1, 2, B, 3, 1, 2 })
						   : std::vector<int>({ 1, 2, c.x == 0 ? 0 : 3, 1, 2, B }));
	}
}

TEST(BoardMoveTest, WholeCellsTravelAndTheNewBlankKeepsTheLeavingTilesRecord) {
	ScriptedRNG rng;
	ZBBoard     board(rng);
	s_setGrid(board, s_moveGrid);
	// Any distinct pointer serves as a marker; it is only compared, never drawn.
	QVSprite* const marker = reinterpret_cast<QVSprite*>(&board);
	board.m_cells[2][0].m_cachedSprite = marker;
	board.m_cells[2][0].m_animationLength = 77;
	board.m_cells[2][1].m_animationLeft = 5;

	int oldX = 0;
	int oldY = 0;
	// The blank at (2, 2) slides to (0, 2), moving (1, 2) and (0, 2) one step right.
	ASSERT_EQ(board.m_moveTile(0, 2, oldX, oldY), ZBBoard::MOVE_OK);
	// (1, 2) came to (2, 2), (0, 2) came to (1, 2), whole.
	EXPECT_EQ(board.m_cells[2][2].m_animationLeft, 5);
	EXPECT_EQ(board.m_cells[2][1].m_cachedSprite, marker);
	EXPECT_EQ(board.m_cells[2][1].m_animationLength, 77);
	// The new blank only changed its type.
	EXPECT_EQ(board.m_cells[2][0].m_type, TT_BLANK);
	EXPECT_EQ(board.m_cells[2][0].m_cachedSprite, marker);
	EXPECT_EQ(board.m_cells[2][0].m_animationLength, 77);
}
