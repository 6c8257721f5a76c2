// The per-frame update: how long each state lasts, the level timer and its
// alarm, game over, the bonuses with their tick, the information screens,
// the idle sleep and the pause.
#include "tests/game/PlayTestSupport.h"

#include "engine/input/KeyCodes.h"

#include <climits>
#include <utility>
#include <vector>

namespace {
using UpdateStates = PlayTest;

// One move from a row of oranges: row 1 holds five and the blank of (0, 0)
// sits above the sixth's place; the orange at (0, 2) slides up into row 1.
void s_oneMoveFromARow(Grid& grid) {
	s_quietGrid(grid);
	grid[0][0] = TT_YELLOW;
	grid[1][0] = TT_BLANK;
	for (int x = 1; x < ZBBoard::SIZE; ++x) {
		grid[1][x] = TT_ORANGE;
	}
	grid[2][0] = TT_ORANGE;
}

// Reserves that refill row 1 with a quiet row of kinds 2 to 4.
void s_quietReserves(ZBBoard& board) {
	s_setReserves(board, { 2, 3, 4, 2, 3, 4 }, { 3, 4, 2, 3, 4, 2 });
}

// A full bottom row of oranges on a quiet board, 10 ms left on the clock,
// then one 16 ms update: the line bursts in the frame the time runs out.
void s_burstAsTheTimeRunsOut(GameDriver& driver, Zorbin& game) {
	Grid grid;
	s_quietGrid(grid);
	for (int x = 0; x < ZBBoard::SIZE; ++x) {
		grid[5][x] = TT_ORANGE;
	}
	s_setGrid(game.m_board, grid);
	s_quietReserves(game.m_board);
	game.m_timeLeft = 0.01f;
	driver.tick(driver.now() + 16);
}

// The states a run goes through, with how long each lasted on the update's
// clock (which a new level re-bases at its first update), from now until the
// state is `until` (1 ms time stamps).
std::vector<std::pair<int, uint64_t>> s_walk(GameDriver& driver, Zorbin& game, int until, uint64_t limitMs = 20000) {
	std::vector<std::pair<int, uint64_t>> walk;
	const uint64_t                        end = driver.now() + limitMs;
	uint64_t                              since = game.m_lastUpdate.getTime64();
	bool                                  rebase = since == 0;
	int                                   state = game.m_state;
	while (state != until && driver.now() < end) {
		driver.tick(driver.now() + 1);
		if (rebase) {
			since = driver.now();
			rebase = false;
		}
		if (game.m_state != state) {
			walk.emplace_back(state, driver.now() - since);
			state = game.m_state;
			since = driver.now();
		}
		rebase = game.m_lastUpdate.getTime64() == 0;
	}
	return walk;
}

TEST_F(UpdateStates, AScriptedLevelLastsExactlyItsStatesLengths) {
	game().m_settings.m_startLevel = 3;
	m_key(KC_RETURN, '\r');
	ASSERT_EQ(GS_LEVEL_INTRO, game().m_state);
	ASSERT_EQ(1000, game().m_animLength);
	EXPECT_EQ(3, game().m_levelIndex + 1);
	std::vector<std::pair<int, uint64_t>> walk = s_walk(m_driver, game(), GS_PLAYING);
	EXPECT_EQ((std::vector<std::pair<int, uint64_t>>{ { GS_LEVEL_INTRO, 1000 } }), walk);

	// Two bursts to go: the first one refills, the second ends the level.
	Grid grid;
	s_oneMoveFromARow(grid);
	s_setGrid(game().m_board, grid);
	s_quietReserves(game().m_board);
	game().m_burstsToGo = 2;
	m_click(0, 2);
	ASSERT_EQ(GS_SLIDING, game().m_state);
	walk = s_walk(m_driver, game(), GS_PLAYING);
	EXPECT_EQ(
			(std::vector<std::pair<int, uint64_t>>{ { GS_SLIDING, 64 }, { GS_BURSTING, 256 }, { GS_REFILLING, 128 } }),
			walk);
	EXPECT_EQ(1, game().m_burstsToGo);

	s_setGrid(game().m_board, grid);
	m_click(0, 2);
	walk = s_walk(m_driver, game(), GS_INFO_START + 100 /* never */, 9000);
	const std::vector<std::pair<int, uint64_t>> expected = { { GS_SLIDING, 64 },       { GS_BURSTING, 256 },
															 { GS_LEVEL_DONE, 512 },   { GS_TIME_BONUS, 2000 },
															 { GS_BONUS_SHOWN, 2000 }, { GS_LEVEL_INTRO, 3000 } };
	EXPECT_EQ(expected, walk);
	EXPECT_EQ(GS_PLAYING, game().m_state);
	EXPECT_EQ(4, game().m_levelIndex + 1);
}

// Where BONUS_SHOWN leads, by the level it starts.
struct NextScreenCase {
	int newIndex;
	int state;
	int animLength;
};

class UpdateNextScreen : public PlayTest, public ::testing::WithParamInterface<NextScreenCase> {};

TEST_P(UpdateNextScreen, IsTheLevelsInformationScreenOrItsIntro) {
	const NextScreenCase& c = GetParam();
	m_playLevel(c.newIndex); // level newIndex is index newIndex - 1
	m_enter(GS_BONUS_SHOWN, 1);
	m_driver.tick(m_driver.now() + 1);
	EXPECT_EQ(c.newIndex, game().m_levelIndex);
	EXPECT_EQ(c.state, game().m_state);
	EXPECT_EQ(c.animLength, game().m_animLength);
}

INSTANTIATE_TEST_SUITE_P(
		Table, UpdateNextScreen,
		::testing::Values(NextScreenCase{ 1, GS_INFO_HINT, 0 }, NextScreenCase{ 2, GS_INFO_BLACKJELLYBEAN, 0 },
						  NextScreenCase{ 3, GS_LEVEL_INTRO, 3000 }, NextScreenCase{ 5, GS_INFO_RED, 0 },
						  NextScreenCase{ 6, GS_INFO_WILDCARD, 0 }, NextScreenCase{ 9, GS_INFO_GREEN, 0 },
						  NextScreenCase{ 13, GS_INFO_BLUE, 0 }, NextScreenCase{ 14, GS_LEVEL_INTRO, 3000 }));

TEST_F(UpdateStates, EnterOnAnInformationScreenGivesAShortIntroWithoutANewGame) {
	m_playLevel(2);
	game().m_score = 777;
	game().m_state = GS_INFO_HINT;
	m_key(KC_RETURN, '\r');
	EXPECT_EQ(GS_LEVEL_INTRO, game().m_state);
	EXPECT_EQ(1000, game().m_animLength);
	EXPECT_EQ(777u, game().m_score);
	EXPECT_EQ(1, game().m_levelIndex);
}

// The alarm by the time left after this frame (t <= 0 is a game over).
struct AlarmCase {
	float timeLeft;
	bool  wasPlaying;
	bool  playing;
	int   volume;
};

class UpdateAlarm : public PlayTest, public ::testing::WithParamInterface<AlarmCase> {};

TEST_P(UpdateAlarm, FollowsTheTimer) {
	const AlarmCase& c = GetParam();
	m_playLevel(4);
	m_noHighScore();
	if (c.wasPlaying) {
		game().m_startAlarm(200);
	}
	game().m_timeLeft = c.timeLeft;
	// A frame with no time passed leaves t exactly as set.
	m_driver.handle(demo::timestamp(game().m_lastUpdate.getTime64()));
	EXPECT_EQ(c.playing, game().m_alarmPlaying);
	if (c.playing) {
		ASSERT_NE(-1, game().m_klaxonChannel);
		EXPECT_EQ(c.volume, game().m_mixer.getVoice(game().m_klaxonChannel).m_uVolume.load());
	}
}

INSTANTIATE_TEST_SUITE_P(Table, UpdateAlarm,
						 ::testing::Values(AlarmCase{ 12.0f, true, false, 0 }, AlarmCase{ 10.0f, true, true, 200 },
										   AlarmCase{ 10.0f, false, false, 0 }, AlarmCase{ 9.5f, false, true, 133 },
										   AlarmCase{ 9.5f, true, true, 133 }, AlarmCase{ 0.01f, false, true, 254 },
										   AlarmCase{ 10.5f, true, false, 0 }));

TEST_F(UpdateStates, ABurstInTheFrameTheTimerRunsOutIsNoGameOver) {
	m_playLevel(3);
	s_burstAsTheTimeRunsOut(m_driver, game());
	EXPECT_EQ(GS_BURSTING, game().m_state);
	EXPECT_NEAR(4.01 - 0.016, game().m_timeLeft, 1e-4);
}

TEST_F(UpdateStates, WithoutSecondsPerBurstTheGameEndsOnTheNextUpdateInPlay) {
	m_playLevel(33);
	m_noHighScore();
	s_burstAsTheTimeRunsOut(m_driver, game());
	ASSERT_EQ(GS_BURSTING, game().m_state);
	EXPECT_LT(game().m_timeLeft, 0.0f);
	while (game().m_state != GS_PLAYING && game().m_state != GS_INFO_START) {
		m_driver.tick(m_driver.now() + 1);
	}
	ASSERT_EQ(GS_PLAYING, game().m_state);
	m_driver.takeSounds();
	// The window is closed on the game-over screen.
	game().m_eventQueue.postEvent(demo::quit(0));
	m_driver.tick(m_driver.now() + 1);
	EXPECT_EQ(GS_INFO_START, game().m_state);
	EXPECT_EQ(1, m_driver.countSound("gameover.ogg", 128));
	EXPECT_FALSE(game().m_alarmPlaying);
}

// The bonus when a level's board has exploded.
struct BonusCase {
	const char* name;
	int         levelIndex;
	float       timeLeft;
	float       timeLimit;
	int         startLevelSetting;
	int         pending;
	int         state;
	int         bonus; // m_timeBonus in that state
};

class UpdateBonus : public PlayTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(UpdateBonus, IsWorkedOutFromTheTimeLeft) {
	const BonusCase& c = GetParam();
	m_playLevel(c.levelIndex + 1);
	game().m_settings.m_startLevel = c.startLevelSetting;
	game().m_pendingStartBonus = c.pending;
	game().m_timeLeft = c.timeLeft;
	game().m_timeLimit = c.timeLimit;
	game().m_timeBonus = -1;
	m_enter(GS_LEVEL_DONE, 1);
	m_driver.tick(m_driver.now() + 1);
	EXPECT_EQ(c.state, game().m_state);
	EXPECT_EQ(2000, game().m_animLength);
	if (c.state == GS_TIME_BONUS) {
		EXPECT_EQ(c.bonus, game().m_timeBonus);
	} else {
		EXPECT_EQ(c.pending, game().m_startBonusShown);
		m_driver.wait(2000, 1);
		EXPECT_EQ(GS_TIME_BONUS, game().m_state);
		EXPECT_EQ(c.bonus, game().m_timeBonus);
	}
}

INSTANTIATE_TEST_SUITE_P(
		Table, UpdateBonus,
		::testing::Values(BonusCase{ "LevelTwoHalfTime", 1, 300.0f, 600.0f, 1, 0, GS_TIME_BONUS, 1500 },
						  BonusCase{ "LevelFour", 3, 30.5f, 300.0f, 1, 0, GS_TIME_BONUS, 1220 },
						  BonusCase{ "Tutorial", 0, 30000.0f, 30000.0f, 1, 0, GS_TIME_BONUS, 3000 },
						  BonusCase{ "LevelThreeHalfTime", 2, 240.0f, 480.0f, 1, 0, GS_TIME_BONUS, 1500 },
						  BonusCase{ "LevelThreeTimeUp", 2, -0.5f, 480.0f, 1, 0, GS_TIME_BONUS, 0 },
						  BonusCase{ "LevelNineTimeUp", 8, -3.25f, 60.0f, 1, 0, GS_TIME_BONUS, 0 },
						  // Level 18 pays its start bonus, then counts its first candy, yellow (15).
						  BonusCase{ "StartLevelEighteen", 17, 20.0f, 60.0f, 18, 300000, GS_START_BONUS, 15 * 20 * 18 },
						  BonusCase{ "StartLevelSixNoLongerDue", 5, 20.0f, 60.0f, 6, 0, GS_TIME_BONUS, 10 * 20 * 6 },
						  BonusCase{ "NotTheStartLevel", 5, 20.0f, 60.0f, 10, 75000, GS_TIME_BONUS, 10 * 20 * 6 }),
		[](const ::testing::TestParamInfo<BonusCase>& info) { return std::string(info.param.name); });

TEST_F(UpdateStates, TheBonusIsPaidAndTicksAtMostOncePer60Ms) {
	m_playLevel(4);
	game().m_score = 1000;
	game().m_pendingStartBonus = 0;
	game().m_timeLeft = 30.5f;
	game().m_addScorePopup(5);
	m_enter(GS_LEVEL_DONE, 1);
	m_driver.tick(m_driver.now() + 1);
	ASSERT_EQ(GS_TIME_BONUS, game().m_state);
	std::vector<uint64_t> ticks;
	while (game().m_state == GS_TIME_BONUS) {
		m_driver.tick(m_driver.now() + 1);
		if (m_driver.countSound("click.wav", 128)) {
			ticks.push_back(m_driver.now());
		}
	}
	ASSERT_GE(ticks.size(), 30u);
	for (size_t i = 1; i < ticks.size(); ++i) {
		EXPECT_EQ(61u, ticks[i] - ticks[i - 1]);
	}
	EXPECT_EQ(GS_BONUS_SHOWN, game().m_state);
	EXPECT_EQ(1000u + 1220u, game().m_score);
	for (const ZBScorePopup& p : game().m_popups) {
		EXPECT_EQ(0, p.m_msLeft);
	}
}

TEST_F(UpdateStates, AStartBonusIsPaidOnceWithTheTimeBonus) {
	m_playLevel(18);
	game().m_settings.m_startLevel = 18;
	game().m_pendingStartBonus = 300000;
	game().m_timeLeft = 20.0f;
	game().m_score = 50;
	m_enter(GS_LEVEL_DONE, 1);
	m_driver.wait(1 + 2000 + 2000, 1);
	ASSERT_EQ(GS_BONUS_SHOWN, game().m_state);
	EXPECT_EQ(50u + 300000u + 15u * 20u * 18u, game().m_score);
	EXPECT_EQ(0, game().m_pendingStartBonus);
}

TEST_F(UpdateStates, AnIdleFrameSleepsOutFiveMsButAnAnimationNever) {
	m_playLevel(2);
	m_driver.clock().sleeps();
	const size_t before = m_driver.clock().sleeps().size();
	m_driver.tick(m_driver.now() + 2);
	ASSERT_EQ(before + 1, m_driver.clock().sleeps().size());
	EXPECT_EQ(3u, m_driver.clock().sleeps().back());
	m_driver.tick(m_driver.now() + 5);
	EXPECT_EQ(before + 1, m_driver.clock().sleeps().size());
	m_enter(GS_LEVEL_INTRO, 1000);
	m_driver.tick(m_driver.now() + 1);
	EXPECT_EQ(before + 1, m_driver.clock().sleeps().size());
}

TEST_F(UpdateStates, AClockJumpOfWeeksCountsAsOneMsWithoutASleep) {
	m_playLevel(2);
	game().m_timeLeft = 100.0f;
	const size_t before = m_driver.clock().sleeps().size();
	m_driver.handle(demo::timestamp(m_driver.now() + (uint64_t(1) << 31) + 5));
	EXPECT_EQ(before, m_driver.clock().sleeps().size());
	EXPECT_NEAR(99.999, game().m_timeLeft, 1e-4);
}

TEST_F(UpdateStates, APauseFreezesEveryClock) {
	m_playLevel(2);
	game().m_timeLeft = 100.0f;
	m_driver.wait(200);
	const float timeBefore = game().m_timeLeft;
	game().m_addScorePopup(5);
	m_enter(GS_LEVEL_INTRO, 3000);
	const uint64_t clockBefore = game().m_now.getTime64();
	game().m_setPaused(true);
	m_driver.wait(5000);
	EXPECT_EQ(timeBefore, game().m_timeLeft);
	EXPECT_EQ(3000, game().m_animLeft);
	EXPECT_EQ(2000, game().m_popups[0].m_msLeft);
	EXPECT_EQ(GS_LEVEL_INTRO, game().m_state);
	EXPECT_EQ(clockBefore, game().m_now.getTime64());
	game().m_setPaused(false);
	m_driver.tick(m_driver.now() + 16);
	// The clock goes on from where it stood.
	EXPECT_EQ(clockBefore + 16, game().m_now.getTime64());
	EXPECT_EQ(3000 - 16, game().m_animLeft);
}

TEST_F(UpdateStates, QuitEndsTheLoopFromAnyState) {
	for (int state : { GS_INFO_START, GS_PLAYING, GS_SLIDING, GS_TIME_BONUS, GS_INFO_BLUE, GS_START_BONUS }) {
		game().m_state = state;
		EXPECT_TRUE(m_driver.handle(demo::quit(m_driver.now() + 1))) << "state " << state;
		EXPECT_EQ(GS_QUIT, game().m_state);
		EXPECT_FALSE(game().m_update());
	}
}
}
