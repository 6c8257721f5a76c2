// Starting a game, the level it lands on with that level's row of the table,
// the start bonus, the tutorial switch, and going back to the start screen.
#include "tests/game/PlayTestSupport.h"

#include "engine/input/KeyCodes.h"

#include <climits>
#include <string>

namespace {
using LevelStart = PlayTest;

// Takes whatever waits in the game's queue; true when a quit was among it.
bool s_drainQueueFindsQuit(Zorbin& game) {
	bool   quit = false;
	HEvent e;
	while (game.m_eventQueue.getNextEvent(e, false)) {
		quit = quit || e.type == ET_QUIT;
	}
	return quit;
}

// What a level is made of, as the player meets it.
struct LevelCase {
	int   start;      // 1-based, as m_startGame gets it
	int   levelIndex; // where it lands
	float timeLimit;
	int   bursts;
	float secondsPerBurst;
	int   colours;
	int   colourOffset;
	int   beans;
};

void s_expectStartLandsOn(Zorbin& game, const LevelCase& c) {
	game.m_startGame(c.start);
	EXPECT_EQ(c.levelIndex, game.m_levelIndex);
	EXPECT_EQ(c.timeLimit, game.m_timeLimit);
	EXPECT_EQ(c.timeLimit, game.m_timeLeft);
	EXPECT_EQ(c.bursts, game.m_burstsToGo);
	EXPECT_EQ(c.secondsPerBurst, game.m_secondsPerBurst);
	const ZBBoard& board = game.m_board;
	EXPECT_EQ(c.colours, board.m_colours);
	EXPECT_EQ(c.colourOffset, board.m_colourOffset);
	EXPECT_EQ(c.beans, board.m_blackJellyBeans);
	EXPECT_EQ(0, game.m_score);
	EXPECT_TRUE(board.m_hasNoMatches());
}

// The level table, row by row.
struct LevelRow {
	int   level;
	int   bursts;
	float secondsPerBurst;
	int   colours;
	int   offset;
	int   beans;
	float timeLimit;
	int   startBonus;
};

const LevelRow s_levelTable[] = {
	{ 1, 2, 5, 3, 0, 0, 30000, 0 },    { 2, 3, 4, 3, 0, 0, 600, 0 },      { 3, 5, 4, 3, 0, 1, 480, 0 },
	{ 4, 6, 4, 3, 0, 2, 300, 0 },      { 5, 7, 4, 3, 0, 3, 120, 0 },      { 6, 8, 3, 4, 0, 0, 60, 25000 },
	{ 7, 8, 3, 4, 0, 1, 60, 0 },       { 8, 8, 3, 4, 0, 2, 60, 0 },       { 9, 8, 4, 4, 0, 3, 60, 0 },
	{ 10, 8, 1, 5, 0, 0, 60, 75000 },  { 11, 8, 2, 5, 0, 1, 60, 0 },      { 12, 8, 3, 5, 0, 2, 60, 0 },
	{ 13, 8, 4, 5, 0, 3, 60, 0 },      { 14, 8, 1, 6, 0, 0, 60, 175000 }, { 15, 8, 2, 6, 0, 1, 60, 0 },
	{ 16, 8, 3, 6, 0, 2, 60, 0 },      { 17, 8, 4, 6, 0, 3, 60, 0 },      { 18, 8, 3, 6, 1, 3, 60, 300000 },
	{ 19, 8, 2, 6, 1, 3, 60, 0 },      { 20, 8, 2, 6, 1, 3, 58, 0 },      { 21, 8, 2, 6, 2, 3, 56, 0 },
	{ 22, 8, 2, 6, 2, 3, 54, 500000 }, { 23, 8, 2, 6, 2, 3, 52, 0 },      { 24, 8, 2, 6, 3, 3, 50, 0 },
	{ 25, 8, 2, 6, 3, 3, 48, 0 },      { 26, 8, 2, 6, 3, 3, 46, 0 },      { 27, 8, 1, 6, 4, 3, 52, 0 },
	{ 28, 8, 1, 6, 4, 3, 50, 0 },      { 29, 8, 1, 6, 4, 3, 48, 0 },      { 30, 8, 1, 6, 5, 3, 46, 0 },
	{ 31, 8, 1, 6, 5, 3, 44, 0 },      { 32, 8, 1, 6, 5, 3, 42, 0 },      { 33, 8, 0, 6, 6, 3, 46, 0 },
	{ 34, 8, 0, 6, 6, 3, 44, 0 },      { 35, 8, 0, 6, 6, 3, 42, 0 },      { 36, 8, 0, 6, 7, 3, 40, 0 },
	{ 37, 8, 0, 6, 7, 3, 38, 0 },      { 38, 8, 0, 6, 7, 3, 36, 0 },
};

// Every level started at the "Start Level" setting, so that its start bonus
// is due too.
TEST_F(LevelStart, EveryRowSetsTheTimerTheGoalTheBoardAndTheStartBonus) {
	ASSERT_EQ(size_t(Zorbin::LEVEL_COUNT), sizeof(s_levelTable) / sizeof(s_levelTable[0]));
	for (const LevelRow& r : s_levelTable) {
		SCOPED_TRACE("level " + std::to_string(r.level));
		game().m_settings.m_startLevel = r.level;
		s_expectStartLandsOn(game(),
							 LevelCase{ r.level, r.level - 1, r.timeLimit, r.bursts, r.secondsPerBurst, r.colours,
										r.offset, r.beans });
		EXPECT_EQ(r.startBonus, game().m_pendingStartBonus);
	}
}

class LevelRows : public PlayTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelRows, SetTheTimerTheGoalAndTheBoard) {
	s_expectStartLandsOn(game(), GetParam());
}

// Past the table a start lands on its last row, for ever; below it, on the
// first.
INSTANTIATE_TEST_SUITE_P(Table, LevelRows,
						 ::testing::Values(LevelCase{ 39, 38, 36, 8, 0, 6, 7, 3 },
										   LevelCase{ INT_MAX, INT_MAX - 1, 36, 8, 0, 6, 7, 3 },
										   LevelCase{ 0, 0, 30000, 2, 5, 3, 0, 0 },
										   LevelCase{ -5, 0, 30000, 2, 5, 3, 0, 0 }));

// The start bonus is due only for a game started at the "Start Level"
// setting, and only for a level of the table.
struct StartBonusCase {
	int setting;
	int start;
	int pending;
};

class LevelStartBonus : public PlayTest, public ::testing::WithParamInterface<StartBonusCase> {};

TEST_P(LevelStartBonus, IsDueOnlyAtTheSettingsLevel) {
	const StartBonusCase& c = GetParam();
	game().m_pendingStartBonus = 12345;
	game().m_settings.m_startLevel = c.setting;
	game().m_startGame(c.start);
	EXPECT_EQ(c.pending, game().m_pendingStartBonus);
}

INSTANTIATE_TEST_SUITE_P(Table, LevelStartBonus,
						 ::testing::Values(StartBonusCase{ 14, 14, 175000 }, StartBonusCase{ 10, 14, 0 },
										   StartBonusCase{ 6, 6, 25000 }, StartBonusCase{ 10, 10, 75000 },
										   StartBonusCase{ 18, 18, 300000 }, StartBonusCase{ 22, 22, 500000 },
										   StartBonusCase{ 1, 1, 0 }, StartBonusCase{ 7, 7, 0 },
										   StartBonusCase{ -5, -5, 0 }, StartBonusCase{ 0, 0, 0 },
										   StartBonusCase{ 39, 39, 0 }, StartBonusCase{ 100, 100, 0 },
										   StartBonusCase{ INT_MIN, INT_MIN, 0 }));

// A settings file may hold any "Start Level"; Enter on the start screen then
// starts there, and the finished level pays no start bonus.
class LevelStartFromFile : public PlayTest, public ::testing::WithParamInterface<int> {
protected:
	static GameDriver::Options s_options(int startLevel) {
		GameDriver::Options o;
		o.startLevel = startLevel;
		return o;
	}
	LevelStartFromFile() : PlayTest(s_options(GetParam())) {}
};

TEST_P(LevelStartFromFile, AnyStoredValueIsSafe) {
	ASSERT_EQ(GetParam(), game().m_settings.m_startLevel);
	ASSERT_EQ(GS_INFO_START, game().m_state);
	m_key(KC_RETURN, '\r');
	ASSERT_EQ(GS_LEVEL_INTRO, game().m_state);
	EXPECT_EQ(0, game().m_pendingStartBonus);
	m_enter(GS_LEVEL_DONE, 1);
	m_driver.wait(2, 1);
	EXPECT_EQ(GS_TIME_BONUS, game().m_state);
	EXPECT_LE(0, game().m_timeBonus);
}

INSTANTIATE_TEST_SUITE_P(Table, LevelStartFromFile, ::testing::Values(-5, 0, 39, 100, INT_MAX));

TEST_F(LevelStart, EveryLevelStartSavesTheSettingsAndEndsTheTutorial) {
	game().m_settings.m_didTutorial = 0;
	game().m_startGame(1);
	EXPECT_EQ(0, game().m_settings.m_didTutorial);
	EXPECT_EQ(0, game().m_tutorialStep);
	// The fixed first board of the tutorial.
	EXPECT_EQ(TT_BLANK, game().m_board.m_cells[0][0].m_type);
	for (int x = 1; x < ZBBoard::SIZE; ++x) {
		EXPECT_EQ(TT_ORANGE, game().m_board.m_cells[0][x].m_type);
	}
	const std::string stored = readWholeFile(m_driver.folder().file(".orvalis/registry_Orvalis_Tumblix"));
	const std::string didNot = std::string("Did Tutorial\0\4\0\0\0\0\0\0\0", 21);
	EXPECT_NE(std::string::npos, stored.find(didNot));

	game().m_nextLevel();
	EXPECT_EQ(1, game().m_settings.m_didTutorial);
	const std::string after = readWholeFile(m_driver.folder().file(".orvalis/registry_Orvalis_Tumblix"));
	const std::string did = std::string("Did Tutorial\0\4\0\0\0\1\0\0\0", 21);
	EXPECT_NE(std::string::npos, after.find(did));
}

TEST_F(LevelStart, AGameStartedAboveLevelOneSkipsTheTutorial) {
	game().m_settings.m_didTutorial = 0;
	game().m_startGame(2);
	EXPECT_EQ(1, game().m_settings.m_didTutorial);
	EXPECT_EQ(600.0f, game().m_timeLimit);
}

class LevelStartTutorialSwitch : public PlayTest {
protected:
	static GameDriver::Options s_options() {
		GameDriver::Options o;
		o.didTutorial = 1;
		o.tutorialWord = true;
		return o;
	}
	LevelStartTutorialSwitch() : PlayTest(s_options()) {}
};

TEST_F(LevelStartTutorialSwitch, BringsTheTutorialBackEachTimeLevelOneStarts) {
	for (int round = 0; round < 2; ++round) {
		game().m_startGame(1);
		EXPECT_EQ(0, game().m_settings.m_didTutorial) << "round " << round;
		EXPECT_EQ(TT_ORANGE, game().m_board.m_cells[0][5].m_type) << "round " << round;
		game().m_nextLevel();
		EXPECT_EQ(1, game().m_settings.m_didTutorial) << "round " << round;
	}
}

// Restart asks first, and only where a game can be given up.
struct RestartCase {
	const char* name;
	int         state;
	bool        paused;
	int         didTutorial;
	float       timeLeft;
	bool        asks;
};

class LevelRestart : public PlayTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(LevelRestart, IsRefusedOutsidePlay) {
	const RestartCase& c = GetParam();
	m_playLevel(3);
	game().m_state = c.state;
	game().m_settings.m_didTutorial = c.didTutorial;
	game().m_timeLeft = c.timeLeft;
	if (c.paused) {
		game().m_setPaused(true);
	}
	// The window is closed while the question is up: the box takes the quit
	// as its answer, and the game restarts but goes on running.
	game().m_eventQueue.postEvent(demo::quit(0));
	game().m_restartGame();
	const bool quitLeft = s_drainQueueFindsQuit(game());
	if (c.asks) {
		EXPECT_FALSE(quitLeft) << "the box did not take the quit";
		EXPECT_EQ(GS_INFO_START, game().m_state);
		EXPECT_FALSE(game().m_bPaused);
		EXPECT_EQ(0, game().m_getPauseCount());
		EXPECT_EQ(1, m_driver.countSound("guiclick.wav"));
	} else {
		EXPECT_TRUE(quitLeft);
		EXPECT_EQ(c.state, game().m_state);
		EXPECT_EQ(c.paused, game().m_bPaused);
		EXPECT_EQ(c.paused ? 1 : 0, game().m_getPauseCount());
		EXPECT_TRUE(m_driver.takeSounds().empty());
	}
}

INSTANTIATE_TEST_SUITE_P(Table, LevelRestart,
						 ::testing::Values(RestartCase{ "Playing", GS_PLAYING, false, 1, 50.0f, true },
										   RestartCase{ "Paused", GS_PLAYING, true, 1, 50.0f, true },
										   RestartCase{ "PausedWhileSliding", GS_SLIDING, true, 1, 50.0f, true },
										   RestartCase{ "HintScreen", GS_INFO_HINT, false, 1, 50.0f, true },
										   RestartCase{ "BlueScreen", GS_INFO_BLUE, false, 1, 50.0f, true },
										   RestartCase{ "StartScreen", GS_INFO_START, false, 1, 50.0f, false },
										   RestartCase{ "Tutorial", GS_PLAYING, false, 0, 50.0f, false },
										   RestartCase{ "Sliding", GS_SLIDING, false, 1, 50.0f, false },
										   RestartCase{ "Bursting", GS_BURSTING, false, 1, 50.0f, false },
										   RestartCase{ "Refilling", GS_REFILLING, false, 1, 50.0f, false },
										   RestartCase{ "LevelDone", GS_LEVEL_DONE, false, 1, 50.0f, false },
										   RestartCase{ "TimeBonus", GS_TIME_BONUS, false, 1, 50.0f, false },
										   RestartCase{ "StartBonus", GS_START_BONUS, false, 1, 50.0f, false },
										   RestartCase{ "TimeUp", GS_PLAYING, false, 1, 0.0f, false },
										   RestartCase{ "PausedTimeUp", GS_PLAYING, true, 1, -1.0f, false }),
						 [](const ::testing::TestParamInfo<RestartCase>& info) {
							 return std::string(info.param.name);
						 });

TEST_F(LevelStart, AConfirmedRestartWhilePausedShowsTheStartScreenAndBalancesThePauseClock) {
	m_playLevel(3);
	m_driver.wait(500);
	game().m_setPaused(true);
	m_driver.wait(1000);
	game().m_eventQueue.postEvent(demo::quit(0));
	game().m_restartGame();
	EXPECT_FALSE(s_drainQueueFindsQuit(game()));
	EXPECT_EQ(GS_INFO_START, game().m_state);
	EXPECT_FALSE(game().m_bPaused);
	EXPECT_EQ(0, game().m_getPauseCount());
	// The pause has ended: the paused total no longer grows.
	const uint64_t paused = game().m_getPausedTime().getTime64();
	m_driver.wait(500);
	EXPECT_EQ(paused, game().m_getPausedTime().getTime64());
	// The start screen takes Enter again.
	m_key(KC_RETURN, '\r');
	EXPECT_EQ(GS_LEVEL_INTRO, game().m_state);
	EXPECT_EQ(0u, game().m_getPausedTime().getTime64());
}
}
