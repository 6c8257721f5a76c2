// The board's cells on the screen: the picture each cell shows as it
// explodes, what an explosion marks dirty, the slide and refill
// animations, and the arena's pause and information pictures.
#include <string>

#include <gtest/gtest.h>

#include "game/ZBTileTypes.h"
#include "tests/game/DrawTestSupport.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RepaintOracle.h"

namespace {
// One case of a cell's picture: its type and explosion countdown, and the sprite-table entry it
// must show, with what as the test's name.
struct CellFrame {
	const char* what;
	int         type;
	bool        animating;
	int         length, left;
	int         entry; // -1: no picture
};

// p = (length - left) / (length + 1); frame = trunc(12 p), or trunc(2 p) for the wildcard.
const CellFrame s_frames[] = {
	{ "red_still", TT_RED, false, 0, 0, SPR_TILE_RED },
	{ "red_burst_starts", TT_RED, true, 256, 256, SPR_TILE_RED },
	{ "red_first_frame", TT_RED, true, 256, 234, SPR_TILE_RED + 1 }, // p = 22 / 257
	{ "red_last_frame", TT_RED, true, 256, 0, SPR_TILE_RED + 11 },   // p = 256 / 257
	{ "red_held_at_zero", TT_RED, true, 512, 0, SPR_TILE_RED + 11 },
	{ "blue_halfway", TT_BLUE, true, 256, 128, SPR_TILE_BLUE + 5 }, // 12 x 128 / 257 = 5.98
	{ "orange", TT_ORANGE, true, 256, 0, SPR_TILE_ORANGE + 11 },
	{ "yellow", TT_YELLOW, false, 0, 0, SPR_TILE_YELLOW },
	{ "purple", TT_PURPLE, true, 256, 0, SPR_TILE_PURPLE + 11 },
	{ "green", TT_GREEN, true, 256, 0, SPR_TILE_GREEN + 11 },
	{ "blocker_still", TT_BLOCKER, false, 0, 0, SPR_TILE_BLOCKER },
	{ "blocker_last", TT_BLOCKER, true, 256, 0, SPR_TILE_BLOCKER + 11 },
	{ "bear_still", TT_BEAR, false, 0, 0, SPR_TILE_BEAR },
	{ "bear_burst_starts", TT_BEAR, true, 256, 256, SPR_TILE_BEAR },
	{ "bear_first_generic", TT_BEAR, true, 256, 234, SPR_ANIM_GENERIC },
	{ "bear_last_generic", TT_BEAR, true, 256, 0, SPR_ANIM_GENERIC + 10 },
	{ "worm_still", TT_WORM, false, 0, 0, SPR_TILE_BEAR + 6 },
	{ "worm_generic", TT_WORM, true, 256, 128, SPR_ANIM_GENERIC + 4 }, // frame 5
	{ "wild_still", TT_WILD, false, 0, 0, SPR_TILE_WILD },
	{ "wild_first_half", TT_WILD, true, 256, 128, SPR_TILE_WILD },      // 2 x 128 / 257 < 1
	{ "wild_second_half", TT_WILD, true, 256, 127, SPR_TILE_WILD + 1 }, // 2 x 129 / 257 > 1
	{ "wild_last", TT_WILD, true, 256, 0, SPR_TILE_WILD + 1 },
	{ "no_length_is_still", TT_RED, true, 0, 0, SPR_TILE_RED },
	{ "negative_length_is_still", TT_GREEN, true, -1, 0, SPR_TILE_GREEN },
	{ "blank", TT_BLANK, false, 0, 0, -1 },
	{ "hole", TT_HOLE, false, 0, 0, -1 },
	{ "unknown_type", 99, true, 256, 100, -1 },
};

// Each row of s_frames runs as its own test. For the bear and the worm, frame n above 0 shows
// SPR_ANIM_GENERIC + n − 1, so frame 11 gives +10 and frame 5 gives +4.
class CellSprite : public ::testing::TestWithParam<CellFrame> {};
} // namespace

TEST_P(CellSprite, ShowsTheFrameOfItsExplosion) {
	DRAW_GAME_OR_SKIP(game);
	const CellFrame& c = GetParam();
	ZBCell           cell;
	cell.m_type = c.type;
	cell.m_animating = c.animating;
	cell.m_animationLength = c.length;
	cell.m_animationLeft = c.left;
	// The cursor entry matches no row, so a cache the getter failed to overwrite fails the second
	// check, even for rows that expect null.
	cell.m_cachedSprite = &game.m_sprites[SPR_CURSOR]; // must be replaced

	// Rows with entry -1 (blank, hole, unknown type) expect a null picture and a null cache.
	QVSprite* const want = c.entry < 0 ? nullptr : &game.m_sprites[c.entry];
	EXPECT_EQ(game.m_getCellSprite(cell), want) << "entry " << c.entry;
	EXPECT_EQ(cell.m_cachedSprite, want);
}

INSTANTIATE_TEST_SUITE_P(Frames, CellSprite, ::testing::ValuesIn(s_frames),
						 [](const ::testing::TestParamInfo<CellFrame>& info) { return std::string(info.param.what); });

TEST(DrawCell, OneExplodingCellDirtiesExactlyItsCell) {
	DRAW_GAME_OR_SKIP(game);
	FakeClock clock(5000);
	drawResetToPlay(game);
	game.m_state = GS_BURSTING;
	// Cells are indexed [y][x], so this is column 2, row 3; its rectangle is drawCellRect(2, 3).
	// The explosion lasts 256 ms.
	game.m_board.m_cells[3][2].m_setAnimation(true, 256);

	// With left = 256, p = 0, which gives frame 0.
	drawTick(game, 0); // frame 0 is the still picture: nothing changes
	EXPECT_TRUE(drawDirty(game).empty());

	// Now left = 226 and 12 × 30 / 257 = 1.40, so the cell moves to frame 1. Only that cell's
	// picture changed, so it alone is dirty.
	drawTick(game, 30);
	const std::vector<HRect> dirty = drawDirty(game);
	ASSERT_EQ(dirty.size(), 1u);
	const HRect cell = drawCellRect(2, 3);
	EXPECT_EQ(dirty[0].x1, cell.x1);
	EXPECT_EQ(dirty[0].y1, cell.y1);
	EXPECT_EQ(dirty[0].x2, cell.x2);
	EXPECT_EQ(dirty[0].y2, cell.y2);

	drawPaintFrame(game);
	EXPECT_TRUE(drawShowsSpriteAt(game, game.m_sprites[SPR_TILE_PURPLE + 1], cell.x1, cell.y1, cell));
	// The oracle compares the incremental paint with a full repaint of the same state.
	RepaintOracle oracle(game);
	EXPECT_TRUE(oracle.matchesFullRepaint());
}

namespace {
// from and to share a row or a column, so each tile between them slides one cell toward the old
// blank.
struct Slide {
	const char* what;
	int         fromX, fromY; // the blank before the slide
	int         toX, toY;     // the cell clicked, where the blank is after it
};

const Slide s_slides[] = {
	{ "blank_moves_right", 0, 0, 3, 0 },
	{ "blank_moves_down", 0, 0, 0, 4 },
	{ "blank_moves_left", 5, 2, 1, 2 },
	{ "blank_moves_up", 4, 5, 4, 2 },
};

class SlideFrame : public ::testing::TestWithParam<Slide> {};

// A board of three kinds with no two neighbours alike and the blank at (bx, by).
void s_boardWithBlank(Zorbin& game, int bx, int by) {
	// Neighbours along a row differ by 1 mod 3 and down a column by 2 mod 3, so none match. For
	// example, (0,0)=1, (1,0)=2 and (0,1)=3.
	int types[6][6];
	for (int y = 0; y < 6; ++y) {
		for (int x = 0; x < 6; ++x) {
			types[y][x] = 1 + (x + 2 * y) % 3;
		}
	}
	types[by][bx] = TT_BLANK;
	drawSetBoard(game, types);
	// The zero tick chooses pictures for the new types before anything is drawn.
	drawTick(game, 0);
}
} // namespace

TEST_P(SlideFrame, StartsWithTheTilesInTheirOldCellsAndEndsInTheirNewOnes) {
	DRAW_GAME_OR_SKIP(game);
	FakeClock    clock(5000);
	const Slide& s = GetParam();
	drawResetToPlay(game);
	// The six 42-pixel cells from (107, 101), the same grid drawCellRect uses.
	const HRect board(107, 101, 107 + 6 * 42, 101 + 6 * 42);

	s_boardWithBlank(game, s.fromX, s.fromY);
	drawRepaintAll(game);
	const std::vector<uint16_t> before = drawCapture(game, board);

	int oldX = -1, oldY = -1;
	// oldX and oldY receive the blank's old cell, which is stored in m_lastBlank before the slide
	// is drawn.
	ASSERT_EQ(game.m_board.m_moveTile(s.toX, s.toY, oldX, oldY), ZBBoard::MOVE_OK);
	game.m_lastBlank = { oldX, oldY };
	drawRepaintAll(game);
	const std::vector<uint16_t> after = drawCapture(game, board);
	// Without a visible change, the slide checks below could pass with nothing moving.
	ASSERT_NE(before, after);

	game.m_state = GS_SLIDING;
	game.m_animLength = 64;
	game.m_animLeft = 64; // f = 1
	drawRepaintAll(game);
	EXPECT_EQ(drawCapture(game, board), before) << "at its start the slide shows the old cells";

	// Frame by frame as the update drives it: each frame repaints the slide.
	RepaintOracle oracle(game);
	// Eight frames, with 56, 48, … 0 ms left. Each frame marks only what m_invalidateSlide
	// dirties, so a dirty area that misses a moving tile makes the paint differ from the full
	// repaint.
	for (int left = 56; left >= 0; left -= 8) {
		game.m_animLeft = left;
		game.m_invalidateSlide();
		drawPaintFrame(game);
		ASSERT_TRUE(oracle.matchesFullRepaint()) << left << " ms left";
	}
	EXPECT_EQ(drawCapture(game, board), after) << "at its end (f = 0) the slide shows the new cells";
}

TEST_P(SlideFrame, HalfwayShowsTheMovingTilesHalfACellBack) {
	DRAW_GAME_OR_SKIP(game);
	FakeClock    clock(5000);
	const Slide& s = GetParam();
	drawResetToPlay(game);
	s_boardWithBlank(game, s.fromX, s.fromY);
	int oldX = -1, oldY = -1;
	ASSERT_EQ(game.m_board.m_moveTile(s.toX, s.toY, oldX, oldY), ZBBoard::MOVE_OK);
	game.m_lastBlank = { oldX, oldY };
	game.m_state = GS_SLIDING;
	game.m_animLength = 64;
	// 0.5 × 42 = 21.
	game.m_animLeft = 32; // f = 0.5: 21 px toward the old cell
	drawRepaintAll(game);

	// Signs of the move from blank to clicked cell: blank_moves_right gives dx = 1, dy = 0. The
	// tile now in the old blank came from that side, so halfway through it is drawn 21 px toward
	// it.
	const int dx = (s.toX > s.fromX) - (s.toX < s.fromX);
	const int dy = (s.toY > s.fromY) - (s.toY < s.fromY);
	// The tile that entered the old blank cell.
	const HRect   moved = drawCellRect(s.fromX, s.fromY);
	const ZBCell& tile = game.m_board.m_cells[s.fromY][s.fromX];
	ASSERT_NE(tile.m_cachedSprite, nullptr);
	// The whole screen is the clip because the halfway tile straddles two cells.
	EXPECT_TRUE(drawShowsSpriteAt(game, *tile.m_cachedSprite, moved.x1 + 21 * dx, moved.y1 + 21 * dy,
								  HRect(0, 0, 640, 480)));
	// A cell off the slide's line stays where it is.
	const int     stillX = s.fromY == s.toY ? s.fromX : (s.fromX + 1) % 6;
	const int     stillY = s.fromY == s.toY ? (s.fromY + 1) % 6 : s.fromY;
	const HRect   still = drawCellRect(stillX, stillY);
	const ZBCell& other = game.m_board.m_cells[stillY][stillX];
	// Clipped to its own cell so that neighbouring slides cannot affect the check.
	EXPECT_TRUE(drawShowsSpriteAt(game, *other.m_cachedSprite, still.x1, still.y1, still));
}

INSTANTIATE_TEST_SUITE_P(Slides, SlideFrame, ::testing::ValuesIn(s_slides),
						 [](const ::testing::TestParamInfo<Slide>& info) { return std::string(info.param.what); });

TEST(DrawCell, RowAndColumnBurstTogetherRefillWithRowsDropping) {
	DRAW_GAME_OR_SKIP(game);
	FakeClock clock(5000);
	drawResetToPlay(game);
	// Row 2 and column 4 are matched together. With 64 of 128 ms left, q = 0.5 and 0.5 × 42 = 21
	// px.
	game.m_board.m_matchedRows[0] = 2;
	game.m_board.m_matchedColumns[0] = 4;
	game.m_state = GS_REFILLING;
	game.m_animLength = 128;
	game.m_animLeft = 64; // q = 0.5: 21 px up
	drawRepaintAll(game);

	const HRect screen(0, 0, 640, 480);
	for (int y = 0; y < 6; ++y) {
		for (int x = 0; x < 6; ++x) {
			const ZBCell& cell = game.m_board.m_cells[y][x];
			// Blank cells show no picture and are skipped.
			if (cell.m_type == TT_BLANK) {
				continue;
			}
			const HRect home = drawCellRect(x, y);
			const int   lift = y <= 2 ? 21 : 0; // the burst row and those above it drop in
			EXPECT_TRUE(drawShowsSpriteAt(game, *cell.m_cachedSprite, home.x1, home.y1 - lift, screen))
					<< "cell (" << x << ", " << y << ")";
		}
	}

	// Frame by frame, with the arena repainted as the update does.
	RepaintOracle oracle(game);
	// Four frames, at 48, 32, 16 and 0 ms, each invalidating the whole arena.
	for (int left = 48; left >= 0; left -= 16) {
		game.m_animLeft = left;
		game.m_invalidateArena();
		drawPaintFrame(game);
		ASSERT_TRUE(oracle.matchesFullRepaint()) << left << " ms left";
	}
}

TEST(DrawCell, ColumnBurstAloneRefillsFromTheLeft) {
	DRAW_GAME_OR_SKIP(game);
	FakeClock clock(5000);
	drawResetToPlay(game);
	game.m_board.m_matchedColumns[0] = 3;
	game.m_state = GS_REFILLING;
	game.m_animLength = 128;
	game.m_animLeft = 32; // q = 0.25: trunc(2.75 x 42) = 115, 11 px left
	drawRepaintAll(game);

	// Column 3 is drawn 126 − 115 = 11 px left of home, while column 4 beside it stays put.
	const ZBCell& moving = game.m_board.m_cells[2][3];
	const ZBCell& still = game.m_board.m_cells[2][4];
	EXPECT_TRUE(drawShowsSpriteAt(game, *moving.m_cachedSprite, drawCellRect(3, 2).x1 - 11, drawCellRect(3, 2).y1,
								  HRect(0, 0, 640, 480)));
	EXPECT_TRUE(drawShowsSpriteAt(game, *still.m_cachedSprite, drawCellRect(4, 2).x1, drawCellRect(4, 2).y1,
								  HRect(0, 0, 640, 480)));
}

TEST(DrawCell, RefillWithoutAMatchedLineDrawsNoCells) {
	DRAW_GAME_OR_SKIP(game);
	FakeClock clock(5000);
	drawResetToPlay(game);
	game.m_state = GS_REFILLING;
	game.m_animLength = 128;
	game.m_animLeft = 64;
	drawRepaintAll(game);
	const HRect board(107, 101, 107 + 6 * 42, 101 + 6 * 42);
	// The arena picture's top-left is on screen at (23, 17), so board pixel (107, 101) is its
	// pixel (84, 84). No cells are drawn over it.
	EXPECT_TRUE(drawShowsPicture(game, board, game.m_sprites[SPR_ARENA], board.x1 - 23, board.y1 - 17));
}

TEST(DrawArena, PausedShowsThePausePictureAndNoCells) {
	DRAW_GAME_OR_SKIP(game);
	FakeClock clock(5000);
	drawResetToPlay(game);
	game.m_setPaused(true);
	drawRepaintAll(game);
	// The whole arena rectangle shows the pause picture from its own (0, 0).
	EXPECT_TRUE(drawShowsPicture(game, game.m_arenaRect, game.m_sprites[SPR_PAUSE], 0, 0));
	game.m_setPaused(false);
}

namespace {
// An information state and the sprite-table entry it shows.
struct InfoScreen {
	int state;
	int entry;
};

const InfoScreen s_infoScreens[] = {
	{ GS_INFO_START, SPR_INFO_START },
	{ GS_INFO_HINT, SPR_INFO_HINT },
	{ GS_INFO_BLACKJELLYBEAN, SPR_INFO_BLACKJELLYBEAN },
	{ GS_INFO_WILDCARD, SPR_INFO_WILDCARD },
	{ GS_INFO_RED, SPR_INFO_RED },
	{ GS_INFO_GREEN, SPR_INFO_GREEN },
	{ GS_INFO_BLUE, SPR_INFO_BLUE },
};

class InfoPicture : public ::testing::TestWithParam<InfoScreen> {};
} // namespace

TEST_P(InfoPicture, LoadsAtItsFirstPaintAndIsReusedAfter) {
	DRAW_GAME_OR_SKIP(game);
	FakeClock clock(5000);
	drawResetToPlay(game);
	QVSprite& picture = game.m_sprites[GetParam().entry];
	// Loads are counted, so every one is released; the first paint must then load the picture
	// itself.
	while (picture.isLoaded()) {
		picture.unload();
	}

	game.m_state = GetParam().state;
	game.m_updateTimer(); // the bar is emptied on the information screens
	drawRepaintAll(game);
	ASSERT_TRUE(picture.isLoaded());
	// After a second paint the count is still 1, so that paint did not load the picture again.
	EXPECT_EQ(picture.getRefCount(), 1);
	EXPECT_TRUE(drawShowsPicture(game, game.m_arenaRect, picture, 0, 0)) << "no cells, no timer";

	drawRepaintAll(game);
	EXPECT_EQ(picture.getRefCount(), 1) << "a later paint reuses the picture";
}

INSTANTIATE_TEST_SUITE_P(States, InfoPicture, ::testing::ValuesIn(s_infoScreens),
						 [](const ::testing::TestParamInfo<InfoScreen>& info) {
							 // Named state_<number> because the case has no label.
							 return "state_" + std::to_string(info.param.state);
						 });

TEST(DrawArena, UnknownStateIsReportedAndTheRestIsPainted) {
	DRAW_GAME_OR_SKIP(game);
	FakeClock clock(5000);
	drawResetToPlay(game);
	game.m_score = 4321;
	// 42 is no known state: drawing reports it on stdout and paints the rest of the screen.
	game.m_state = 42;
	::testing::internal::CaptureStdout();
	drawRepaintAll(game);
	const std::string out = ::testing::internal::GetCapturedStdout();
	EXPECT_NE(out.find("m_drawTiles - unknown state '42'"), std::string::npos) << out;
	const HRect board(107, 101, 107 + 6 * 42, 101 + 6 * 42);
	EXPECT_TRUE(drawShowsPicture(game, board, game.m_sprites[SPR_ARENA], board.x1 - 23, board.y1 - 17));
	// A glyph of the score 4321 stands at (595, 154) inside the score rectangle.
	EXPECT_TRUE(drawShowsSpriteAt(game, game.m_sprites[SPR_FONT_ZERO + 1], 595, 154, Zorbin::s_scoreRect))
			<< "the HUD is still drawn";
	game.m_state = GS_PLAYING;
}
