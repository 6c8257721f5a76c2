// The game's event handler: what each event type does in each state, the
// click guard after the focus returns, the game clock, and the keys with the
// typed level jump and the hidden debug keys.
#include "tests/game/PlayTestSupport.h"

#include "engine/input/KeyCodes.h"

#include <climits>
#include <string>

namespace {
using InputDispatch = PlayTest;

// A board waiting in level 2 with the blank at (0, 0) and nothing matched.
void s_quietLevel(PlayTest& test, GameDriver& driver, Zorbin& game) {
	(void)test;
	Grid grid;
	s_quietGrid(grid);
	s_setGrid(game.m_board, grid);
	driver.tick(driver.now() + 1);
}

// A press on a cell the blank can take reaches the board only while playing.
class InputPressByState : public PlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(InputPressByState, MovesOnlyWhilePlaying) {
	m_playLevel(2);
	s_quietLevel(*this, m_driver, game());
	game().m_state = GetParam();
	const GameSnapshot before = m_driver.snapshot();
	EXPECT_FALSE(m_driver.handle(demo::press(m_driver.now(), s_cellX(2), s_cellY(0))));
	if (GetParam() == GS_PLAYING) {
		EXPECT_EQ(GS_SLIDING, game().m_state);
		EXPECT_FALSE(before.sameBoard(m_driver.snapshot()));
	} else {
		EXPECT_EQ(GetParam(), game().m_state);
		EXPECT_TRUE(before.sameBoard(m_driver.snapshot()));
	}
	// A press anywhere inside the arena starts a drag, except after quitting.
	EXPECT_EQ(GetParam() != GS_QUIT, game().m_dragging);
}

INSTANTIATE_TEST_SUITE_P(States, InputPressByState, ::testing::Range(int(GS_PLAYING), int(GS_QUIT) + 1));

// Releasing the left button ends a drag in every state.
class InputReleaseByState : public PlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(InputReleaseByState, EndsTheDrag) {
	m_playLevel(2);
	game().m_state = GetParam();
	game().m_dragging = true;
	m_driver.handle(demo::release(m_driver.now(), 5, 5));
	EXPECT_FALSE(game().m_dragging);
}

INSTANTIATE_TEST_SUITE_P(States, InputReleaseByState, ::testing::Range(int(GS_PLAYING), int(GS_QUIT) + 1));

TEST_F(InputDispatch, EventsWithoutAGameMeaningChangeNothingAndKeepTheLoopRunning) {
	m_playLevel(2);
	s_quietLevel(*this, m_driver, game());
	for (int type : { 0, 2, 6, 9, 11, 13, 99, -3 }) // none, paste, minimised, d-pad, network, wheel, unknown
	{
		const GameSnapshot before = m_driver.snapshot();
		const uint64_t     lastUpdate = game().m_lastUpdate.getTime64();
		HEvent             e = demo::timestamp(m_driver.now() + 50);
		e.type = type;
		e.x = s_cellX(2);
		e.y = s_cellY(0);
		EXPECT_FALSE(m_driver.handle(e)) << "type " << type;
		EXPECT_EQ(before, m_driver.snapshot()) << "type " << type;
		// Only time stamps and quits run the update.
		EXPECT_EQ(lastUpdate, game().m_lastUpdate.getTime64()) << "type " << type;
	}
	EXPECT_TRUE(m_driver.takeSounds().empty());
}

TEST_F(InputDispatch, ATimeStampRunsTheUpdateAndAQuitLeavesAtOnce) {
	m_playLevel(2);
	const float before = game().m_timeLeft;
	EXPECT_FALSE(m_driver.handle(demo::timestamp(m_driver.now() + 100)));
	EXPECT_EQ(m_driver.now(), game().m_lastUpdate.getTime64());
	EXPECT_NEAR(before - 0.1, game().m_timeLeft, 1e-4);
	EXPECT_TRUE(m_driver.handle(demo::quit(m_driver.now() + 10)));
	EXPECT_EQ(GS_QUIT, game().m_state);
	EXPECT_EQ(m_driver.now(), game().m_now.getTime64());
}

TEST_F(InputDispatch, CommandsOutsideTheTableDoNothing) {
	m_playLevel(2);
	s_quietLevel(*this, m_driver, game());
	const GameSnapshot before = m_driver.snapshot();
	for (int data : { 3, -1, 1000 }) {
		EXPECT_FALSE(m_driver.handle(demo::command(m_driver.now(), data)));
	}
	EXPECT_EQ(before, m_driver.snapshot());
	EXPECT_EQ(0, game().m_getPauseCount());
}

TEST_F(InputDispatch, CommandTwoAsksToRestart) {
	m_playLevel(2);
	game().m_eventQueue.postEvent(demo::quit(0));
	m_driver.handle(demo::command(m_driver.now(), 2));
	EXPECT_EQ(GS_INFO_START, game().m_state);
}

// A press within 32 ms of the focus coming back is the click that brought it.
struct GuardCase {
	uint64_t afterMs;
	bool     moves;
};

class InputClickGuard : public PlayTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(InputClickGuard, IgnoresTheFocusingClick) {
	m_playLevel(2);
	s_quietLevel(*this, m_driver, game());
	const uint64_t focus = m_driver.now();
	m_driver.handle(demo::activate(focus, true));
	m_driver.handle(demo::press(focus + GetParam().afterMs, s_cellX(2), s_cellY(0)));
	EXPECT_EQ(GetParam().moves ? GS_SLIDING : GS_PLAYING, game().m_state);
}

INSTANTIATE_TEST_SUITE_P(Table, InputClickGuard,
						 ::testing::Values(GuardCase{ 0, false }, GuardCase{ 32, false }, GuardCase{ 33, true },
										   GuardCase{ 500, true }));

TEST_F(InputDispatch, TheGameClockLeavesOutThePausedTime) {
	m_playLevel(2);
	m_driver.wait(100);
	const uint64_t start = game().m_now.getTime64();
	game().m_setPaused(true);
	m_driver.wait(1000);
	EXPECT_EQ(start, game().m_now.getTime64());
	game().m_setPaused(false);
	m_driver.wait(40);
	EXPECT_EQ(start + 40, game().m_now.getTime64());
	EXPECT_EQ(m_driver.now() - 1000, game().m_now.getTime64());
}

// The hidden debug switch: Backspace, "q", Backspace, with any keys between.
void s_type(PlayTest& test, GameDriver& driver, const std::string& text) {
	(void)test;
	for (char c : text) {
		driver.handle(demo::keyDown(driver.now(), 0, static_cast<uint8_t>(c)));
		driver.handle(demo::keyUp(driver.now(), 0, static_cast<uint8_t>(c)));
	}
}

TEST_F(InputDispatch, BackspaceQBackspaceTogglesTheDebugKeys) {
	m_playLevel(2);
	game().m_timeLeft = 100.0f;
	s_type(*this, m_driver, "-=");
	EXPECT_EQ(100.0f, game().m_timeLeft);
	s_type(*this, m_driver, "\bq\b");
	EXPECT_TRUE(game().m_debugMode);
	s_type(*this, m_driver, "--=");
	EXPECT_EQ(90.0f, game().m_timeLeft);
	s_type(*this, m_driver, "\bxqy\b");
	EXPECT_FALSE(game().m_debugMode);
	s_type(*this, m_driver, "-");
	EXPECT_EQ(90.0f, game().m_timeLeft);
	// "q" without the Backspace before it starts nothing.
	s_type(*this, m_driver, "q\b");
	EXPECT_FALSE(game().m_debugMode);
}

TEST_F(InputDispatch, TheDebugSoundKeyRestartsTheAudio) {
	m_playLevel(2);
	s_type(*this, m_driver, "\bq\bs");
	EXPECT_NE(nullptr, game().m_pAudioDevice);
	game().m_playSound("burst.wav", 128, 0, 0);
	EXPECT_EQ(1, m_driver.countSound("burst.wav"));
}

// The typed level jump: shifted digits collected in any state, used at the
// first Shift release during play.
TEST_F(InputDispatch, ShiftedDigitsJumpToALevelInDebugMode) {
	m_playLevel(2);
	s_type(*this, m_driver, "\bq\b");
	game().m_state = GS_LEVEL_INTRO;
	s_type(*this, m_driver, "!)");
	// Not during the intro: the digits wait.
	m_driver.handle(demo::keyUp(m_driver.now(), KC_SHIFT));
	EXPECT_EQ(2, game().m_levelDigitCount);
	game().m_state = GS_PLAYING;
	s_type(*this, m_driver, "&");
	m_driver.handle(demo::keyUp(m_driver.now(), KC_SHIFT));
	EXPECT_EQ(107, game().m_levelIndex + 1);
	EXPECT_EQ(0, game().m_levelDigitCount);
	EXPECT_STREQ("", game().m_levelDigits);
	// A start-level bonus is not given by a jump.
	EXPECT_EQ(0u, game().m_score);
}

TEST_F(InputDispatch, WithoutDebugModeShiftOnlyClearsTheDigits) {
	m_playLevel(2);
	s_type(*this, m_driver, "#$");
	EXPECT_STREQ("34", game().m_levelDigits);
	m_driver.handle(demo::keyUp(m_driver.now(), KC_SHIFT));
	EXPECT_EQ(2, game().m_levelIndex + 1);
	EXPECT_EQ(0, game().m_levelDigitCount);
}

TEST_F(InputDispatch, TheSixteenthDigitIsIgnoredAndAHugeNumberIsTheLargestLevel) {
	m_playLevel(2);
	s_type(*this, m_driver, "\bq\b");
	s_type(*this, m_driver, "(((((((((((((((!");
	EXPECT_EQ(15, game().m_levelDigitCount);
	EXPECT_STREQ("999999999999999", game().m_levelDigits);
	m_driver.handle(demo::keyUp(m_driver.now(), KC_SHIFT));
	EXPECT_EQ(INT_MAX - 1, game().m_levelIndex);
	// The table's last row, and the game goes on from there.
	EXPECT_EQ(36.0f, game().m_timeLimit);
	m_enter(GS_BONUS_SHOWN, 1);
	m_driver.wait(2, 1);
	EXPECT_EQ(INT_MAX, game().m_levelIndex);
}

TEST_F(InputDispatch, AJumpToLevelZeroStartsTheFirstLevel) {
	m_playLevel(5);
	s_type(*this, m_driver, "\bq\b)");
	m_driver.handle(demo::keyUp(m_driver.now(), KC_SHIFT));
	EXPECT_EQ(0, game().m_levelIndex);
}

TEST_F(InputDispatch, EnterOnTheStartScreenStartsAGameAtTheStartLevel) {
	ASSERT_EQ(GS_INFO_START, game().m_state);
	game().m_settings.m_startLevel = 6;
	game().m_score = 99;
	m_key(KC_RETURN, '\r');
	EXPECT_EQ(GS_LEVEL_INTRO, game().m_state);
	EXPECT_EQ(1000, game().m_animLength);
	EXPECT_EQ(6, game().m_levelIndex + 1);
	EXPECT_EQ(0u, game().m_score);
	EXPECT_EQ(25000, game().m_pendingStartBonus);
	// Enter during play is no key of the game.
	game().m_state = GS_PLAYING;
	m_key(KC_RETURN, '\r');
	EXPECT_EQ(GS_PLAYING, game().m_state);
}

// During the tutorial every time stamp repaints the pulsing hand.
class InputTutorialHand : public PlayTest {
protected:
	static GameDriver::Options s_tutorial() {
		GameDriver::Options o;
		o.didTutorial = 0;
		return o;
	}
	InputTutorialHand() : PlayTest(s_tutorial()) {}
};

TEST_F(InputTutorialHand, IsRepaintedOnEveryTimeStamp) {
	m_playLevel(1);
	HRect hand;
	if (!game().m_getTutorialHandRect(hand)) {
		GTEST_SKIP() << "the tutorial hand is not drawn yet";
	}
	for (int i = 0; i < 3; ++i) {
		game().m_dirtyRects.clear();
		m_driver.handle(demo::timestamp(m_driver.now() + 1));
		bool covered = false;
		for (int r = 0; r < game().m_dirtyRects.getCount(); ++r) {
			covered = covered || game().m_dirtyRects.getRect(r)->containsRect(hand);
		}
		EXPECT_TRUE(covered) << "time stamp " << i;
	}
}
}
