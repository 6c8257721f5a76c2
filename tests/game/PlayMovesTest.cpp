// Moves on the board: presses, drags and arrow keys, and the tutorial's
// prescribed cells, through the game's event handler.
#include "tests/game/PlayTestSupport.h"

#include "engine/input/KeyCodes.h"
#include "tests/support/TestPlayer.h"

namespace {
using PlayMoves = PlayTest;

// The blank at (3, 0) of a quiet grid: column 0 of row 0 is a slide target.
void s_blankAtThree(Grid& grid) {
	s_quietGrid(grid);
	// The quiet grid's blank at (0, 0) gets a candy, so the only blank of row 0 is now the one at
	// column 3.
	grid[0][0] = TT_ORANGE;
	grid[0][3] = TT_BLANK;
}

TEST_F(PlayMoves, PressesLeftOfTheFirstColumnAreOffTheBoardButTheEdgeIsOn) {
	m_playLevel(2);
	Grid grid;
	s_blankAtThree(grid);
	m_setGridAndTick(grid);
	// s_cellY(0) is 101 + 21 = 122, the middle of row 0.
	const int y = s_cellY(0);
	// Truncating (x - 107) / 42 would take both to column 0.
	for (int x : { 106, 66 }) {
		// 107 is where s_cellX puts the board's left edge, so 106 is one pixel outside it and 66 a
		// whole cell width further out; neither press may change the state or the blank, or play a
		// sound.
		m_pressAt(x, y);
		EXPECT_EQ(GS_PLAYING, game().m_state) << "x = " << x;
		EXPECT_EQ(3, game().m_board.m_blankX) << "x = " << x;
		// takeSounds drains the list, so each pass checks only its own press.
		EXPECT_TRUE(m_driver.takeSounds().empty()) << "x = " << x;
	}
	// The first pixel of column 0 is on the board: row 0 slides and the blank goes from column 3
	// to column 0.
	m_pressAt(107, y);
	EXPECT_EQ(GS_SLIDING, game().m_state);
	EXPECT_EQ(0, game().m_board.m_blankX);
}

TEST_F(PlayMoves, PressOnTheBlankIsSilentAndMovesNothing) {
	m_playLevel(2);
	Grid grid;
	s_quietGrid(grid);
	m_setGridAndTick(grid);
	const GameSnapshot before = m_driver.snapshot();
	// Cell (0, 0) is the quiet grid's blank.
	m_click(0, 0);
	EXPECT_EQ(GS_PLAYING, game().m_state);
	EXPECT_TRUE(before.sameBoard(m_driver.snapshot()));
	EXPECT_TRUE(m_driver.takeSounds().empty());
}

TEST_F(PlayMoves, ASlideClicksAndAnimatesFor64Ms) {
	m_playLevel(2);
	Grid grid;
	s_quietGrid(grid);
	m_setGridAndTick(grid);
	// The tile at column 0 of row 3, before the slide.
	const int moved = grid[3][0];
	// Five pixels below the middle of cell (0, 3), in the blank's column; m_clickPos keeps this
	// exact point, not the cell's middle.
	m_pressAt(s_cellX(0), s_cellY(3) + 5);
	ASSERT_EQ(GS_SLIDING, game().m_state);
	EXPECT_EQ(64, game().m_animLength);
	// m_lastBlank holds where the blank was before the move.
	EXPECT_EQ(0, game().m_lastBlank.x);
	EXPECT_EQ(0, game().m_lastBlank.y);
	EXPECT_EQ(s_cellX(0), game().m_clickPos.x);
	EXPECT_EQ(s_cellY(3) + 5, game().m_clickPos.y);
	// The column slid up toward the blank.
	EXPECT_EQ(moved, game().m_board.m_cells[2][0].m_type);
	// The three tiles below the old blank each moved up one, so the blank ends at the pressed
	// cell.
	EXPECT_EQ(TT_BLANK, game().m_board.m_cells[3][0].m_type);
	EXPECT_EQ(1, m_driver.countSound("click.wav", 128));
	// The slide lasts m_animLength on the update's clock, then play resumes.
	EXPECT_EQ(64u, m_timeInState());
	EXPECT_EQ(GS_PLAYING, game().m_state);
}

TEST_F(PlayMoves, ABeanInTheWayOnlySaysBlocked) {
	m_playLevel(3);
	Grid grid;
	s_quietGrid(grid);
	// A TT_BLOCKER at column 2 of row 0, between the blank at column 0 and the cell clicked below.
	grid[0][2] = TT_BLOCKER;
	m_setGridAndTick(grid);
	const GameSnapshot before = m_driver.snapshot();
	// Sliding cells 1 to 4 of row 0 would have to move the blocker, so nothing moves and only the
	// blocked sound plays.
	m_click(4, 0);
	EXPECT_EQ(GS_PLAYING, game().m_state);
	EXPECT_TRUE(before.sameBoard(m_driver.snapshot()));
	m_expectOneSound("blocked.ogg", 128);
}

TEST_F(PlayMoves, APressWhilePausedOnlyResumes) {
	m_playLevel(2);
	Grid grid;
	s_quietGrid(grid);
	m_setGridAndTick(grid);
	game().m_setPaused(true);
	const GameSnapshot before = m_driver.snapshot();
	// A click on a cell that could slide, made while paused.
	m_click(2, 0);
	EXPECT_FALSE(game().m_bPaused);
	EXPECT_EQ(0, game().m_getPauseCount());
	EXPECT_EQ(GS_PLAYING, game().m_state);
	EXPECT_TRUE(before.sameBoard(m_driver.snapshot()));
	// The resume plays the GUI click and not the slide's click.
	EXPECT_EQ(1, m_driver.countSound("guiclick.wav"));
}

TEST_F(PlayMoves, DraggingSlidesTileAfterTileUntilTheRelease) {
	m_playLevel(2);
	Grid grid;
	s_quietGrid(grid);
	m_setGridAndTick(grid);
	// Cell (1, 0) is next to the blank, so the press slides at once and starts the drag.
	m_pressAt(s_cellX(1), s_cellY(0));
	ASSERT_EQ(1, game().m_board.m_blankX);
	// Still sliding: the pointer reaching the next cell moves nothing yet.
	m_driver.handle(demo::move(m_driver.now() + 10, s_cellX(2), s_cellY(0)));
	EXPECT_EQ(1, game().m_board.m_blankX);
	// Lets the first slide finish, back to GS_PLAYING.
	m_timeInState();
	// One pixel further, still inside cell 2, the pointer now slides the next tile.
	m_driver.handle(demo::move(m_driver.now() + 10, s_cellX(2) + 1, s_cellY(0)));
	EXPECT_EQ(2, game().m_board.m_blankX);
	m_timeInState();
	m_driver.handle(demo::release(m_driver.now() + 10, s_cellX(2) + 1, s_cellY(0)));
	EXPECT_FALSE(game().m_dragging);
	// After the release, moving onto cell 3 no longer slides.
	m_driver.handle(demo::move(m_driver.now() + 10, s_cellX(3), s_cellY(0)));
	EXPECT_EQ(2, game().m_board.m_blankX);
	EXPECT_EQ(GS_PLAYING, game().m_state);
}

// Arrow keys, by the "Keyboard Moves Space" setting: where the blank of
// (2, 2) goes.
struct ArrowCase {
	// The value put into m_keyboardMovesSpace.
	int movesSpace;
	// The key code pressed.
	int key;
	// Where the blank must end up, from (2, 2).
	int blankX;
	int blankY;
};

class PlayArrowKeys : public PlayTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(PlayArrowKeys, MoveTheBlankOrTheCandy) {
	const ArrowCase& c = GetParam();
	m_playLevel(2);
	game().m_settings.m_keyboardMovesSpace = c.movesSpace;
	Grid grid;
	s_quietGrid(grid);
	grid[0][0] = TT_ORANGE;
	grid[2][2] = TT_BLANK;
	m_setGridAndTick(grid);
	// The tile at the blank's expected target, which must land on (2, 2).
	const int tile = grid[c.blankY][c.blankX];
	m_key(c.key);
	ASSERT_EQ(GS_SLIDING, game().m_state);
	EXPECT_EQ(c.blankX, game().m_board.m_blankX);
	EXPECT_EQ(c.blankY, game().m_board.m_blankY);
	EXPECT_EQ(tile, game().m_board.m_cells[2][2].m_type);
	// Pop-ups start where a press on the target cell's corner would be.
	EXPECT_EQ(107 + 42 * c.blankX, game().m_clickPos.x);
	EXPECT_EQ(101 + 42 * c.blankY, game().m_clickPos.y);
	EXPECT_EQ(1, m_driver.countSound("click.wav", 128));
}

// With the setting 1 the blank goes the key's way; with 0 the candy goes the key's way, so the
// blank goes the other way, and KC_LEFT sends it to (3, 2).
INSTANTIATE_TEST_SUITE_P(Table, PlayArrowKeys,
						 ::testing::Values(ArrowCase{ 1, KC_LEFT, 1, 2 }, ArrowCase{ 1, KC_RIGHT, 3, 2 },
										   ArrowCase{ 1, KC_UP, 2, 1 }, ArrowCase{ 1, KC_DOWN, 2, 3 },
										   ArrowCase{ 0, KC_LEFT, 3, 2 }, ArrowCase{ 0, KC_RIGHT, 1, 2 },
										   ArrowCase{ 0, KC_UP, 2, 3 }, ArrowCase{ 0, KC_DOWN, 2, 1 }));

TEST_F(PlayMoves, ArrowKeysOnlyMoveWhilePlayingAndAnUnknownCodeMovesNothing) {
	m_playLevel(2);
	Grid grid;
	s_quietGrid(grid);
	m_setGridAndTick(grid);
	const GameSnapshot before = m_driver.snapshot();
	// The test takes code 7 to be no arrow.
	game().handleArrowKey(7);
	EXPECT_TRUE(before.sameBoard(m_driver.snapshot()));
	EXPECT_EQ(GS_PLAYING, game().m_state);
	// Outside GS_PLAYING even a code that is handled moves nothing.
	game().m_state = GS_LEVEL_INTRO;
	game().handleArrowKey(2);
	EXPECT_TRUE(before.sameBoard(m_driver.snapshot()));
	// Neither call played a sound.
	EXPECT_TRUE(m_driver.takeSounds().empty());
}

// The tutorial: the first game when "Did Tutorial" is 0.
class PlayTutorial : public PlayTest {
protected:
	// didTutorial 0 in the driver's options makes the first game the tutorial.
	static GameDriver::Options s_tutorial() {
		GameDriver::Options o;
		o.didTutorial = 0;
		return o;
	}
	PlayTutorial() : PlayTest(s_tutorial()) {}

	// Runs the driver up to 5 s until the slide, burst and refill chain is over.
	void m_settle() {
		m_driver.runUntil(
				m_driver.now() + 5000,
				[&] {
					return game().m_state != GS_SLIDING && game().m_state != GS_BURSTING &&
							game().m_state != GS_REFILLING;
				},
				1);
	}
};

TEST_F(PlayTutorial, OnlyThePrescribedCellsInTheirOrderBurstARowThenAColumn) {
	m_playLevel(1);
	// The tutorial starts at step 0 and needs two bursts.
	ASSERT_EQ(0, game().m_tutorialStep);
	ASSERT_EQ(2, game().m_burstsToGo);
	// The cell, as { x, y }, that each of the five steps must press.
	const int cells[5][2] = { { 1, 0 }, { 2, 0 }, { 3, 0 }, { 3, 1 }, { 0, 1 } };
	for (int step = 0; step < 5; ++step) {
		// A cell of the blank's lines that is not the step's: refused, silently.
		const int wrongX = step == 4 ? 5 : (cells[step][0] + 1) % 6;
		// Drops earlier sounds so the check below sees only the wrong click's.
		m_driver.takeSounds();
		const GameSnapshot before = m_driver.snapshot();
		m_click(wrongX, game().m_board.m_blankY);
		EXPECT_EQ(step, game().m_tutorialStep) << "step " << step;
		EXPECT_TRUE(before.sameBoard(m_driver.snapshot())) << "step " << step;
		EXPECT_TRUE(m_driver.takeSounds().empty()) << "step " << step;

		// Cleared so the area below counts only this press's repaint.
		game().m_dirtyRects.clear();
		m_click(cells[step][0], cells[step][1]);
		EXPECT_EQ(step + 1, game().m_tutorialStep);
		ASSERT_EQ(GS_SLIDING, game().m_state) << "step " << step;
		// A tutorial slide animates for 512 ms, not the usual 64.
		EXPECT_EQ(512, game().m_animLength);
		// An accepted press repaints the whole screen.
		EXPECT_EQ(640 * 480, game().m_dirtyRects.getArea()) << "step " << step;
		EXPECT_EQ(512u, m_timeInState());
		// The fourth move completes row 0, with no column matched, and the count goes from 2 to 1.
		if (step == 3) {
			ASSERT_EQ(GS_BURSTING, game().m_state);
			EXPECT_EQ(0, game().m_board.m_matchedRows[0]);
			EXPECT_EQ(-1, game().m_board.m_matchedColumns[0]);
			EXPECT_EQ(1, game().m_burstsToGo);
			// Not "one more to go" in the tutorial.
			EXPECT_EQ(0, m_driver.countSound("onemoretogo.ogg"));
		}
		// The fifth move completes column 1, and the count reaches 0.
		if (step == 4) {
			ASSERT_EQ(GS_BURSTING, game().m_state);
			EXPECT_EQ(-1, game().m_board.m_matchedRows[0]);
			EXPECT_EQ(1, game().m_board.m_matchedColumns[0]);
			EXPECT_EQ(0, game().m_burstsToGo);
		}
		// Waits for the burst and refill before the next step's wrong click.
		m_settle();
	}
	EXPECT_EQ(GS_LEVEL_DONE, game().m_state);
	m_timeInState();
	EXPECT_EQ(GS_TIME_BONUS, game().m_state);
	// The level ends with a 3000 time bonus.
	EXPECT_EQ(3000, game().m_timeBonus);
	// The tutorial's timer never ran.
	EXPECT_EQ(30000.0f, game().m_timeLeft);
}

TEST_F(PlayTutorial, ArrowKeysSlideWithoutTheCellCheck) {
	m_playLevel(1);
	// KC_DOWN moves the blank down from row 0 to row 1, though no prescribed cell was pressed; the
	// step stays 0.
	m_key(KC_DOWN);
	EXPECT_EQ(GS_SLIDING, game().m_state);
	EXPECT_EQ(1, game().m_board.m_blankY);
	EXPECT_EQ(0, game().m_tutorialStep);
}

// The test player finishes a level with either input, and the arrow keys
// work under both settings.
struct PlayerCase {
	// Used as the test's name suffix.
	const char*       name;
	TestPlayer::Input input;
	// The value put into m_keyboardMovesSpace.
	int               movesSpace;
};

class PlayByPlayer : public PlayTest, public ::testing::WithParamInterface<PlayerCase> {};

TEST_P(PlayByPlayer, FinishesLevelTwo) {
	const PlayerCase& c = GetParam();
	m_playLevel(2);
	game().m_settings.m_keyboardMovesSpace = c.movesSpace;
	TestPlayer     player(c.input);
	// A cap of 120 s of game time.
	const uint64_t limit = m_driver.now() + 120000;
	// m_levelIndex is 1 while level 2 is played, so the loop ends when the game moves on or the
	// cap is reached.
	while (game().m_levelIndex == 1 && m_driver.now() < limit) {
		// A time stamp every 2 ms, then one chance for the player to act.
		m_driver.tick(m_driver.now() + 2);
		player.act(m_driver, m_driver.now());
	}
	EXPECT_EQ(GS_INFO_BLACKJELLYBEAN, game().m_state);
	EXPECT_EQ(2, game().m_levelIndex);
	EXPECT_GT(game().m_score, 0u);
	EXPECT_GE(player.movesMade(), 3);
}

// The name function gives each case its name field, so a case reads, for instance,
// Inputs/PlayByPlayer.FinishesLevelTwo/Mouse.
INSTANTIATE_TEST_SUITE_P(Inputs, PlayByPlayer,
						 ::testing::Values(PlayerCase{ "Mouse", TestPlayer::MOUSE, 1 },
										   PlayerCase{ "ArrowsMoveTheBlank", TestPlayer::ARROW_KEYS, 1 },
										   PlayerCase{ "ArrowsMoveTheCandy", TestPlayer::ARROW_KEYS, 0 }),
						 [](const ::testing::TestParamInfo<PlayerCase>& info) { return std::string(info.param.name); });
}
