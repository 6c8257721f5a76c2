// The game object's start-up, pause, focus and quit: where start-up leaves
// the game and the settings file, and what pausing and quitting change.
#include <gtest/gtest.h>

#include "engine/audio/SoundManager.h"
#include "tests/game/StartupFixture.h"

namespace {

class StartupTest : public GameTest {};

TEST_F(StartupTest, ReachesTheStartScreenAndWritesEverySettingAsFourBytes) {
	ProbeGame game;
	int       state = -1;
	bool      music = false;
	game.onFirstEvent = [&](ProbeGame& g) {
		state = g.m_state;
		music = g.m_bThemeMusicPlaying;
	};
	runGame(game, { makeEvent(ET_QUIT, 1000) }, resourcesWithArchive());
	EXPECT_EQ(state, GS_INFO_START);
	EXPECT_TRUE(music);
	EXPECT_EQ(game.m_state, GS_QUIT);

	const std::map<std::string, std::string> store = readStore(storePath());
	const std::map<std::string, std::string> expected = {
		{ "Did Tutorial", int32Bytes(0) },         { "Start Level", int32Bytes(1) },
		{ "Keyboard Moves Space", int32Bytes(1) }, { "Alarm Enabled", int32Bytes(1) },
		{ "Sound Enabled", int32Bytes(1) },        { "Music Enabled", int32Bytes(1) },
		{ "Fullscreen", int32Bytes(0) },
	};
	// No high-score record until a score is entered or the table cleared.
	EXPECT_EQ(store, expected);
}

TEST_F(StartupTest, BenchmarkWordReportsItsFigures) {
	ProbeGame game;
	::testing::internal::CaptureStdout();
	runGame(game, { makeEvent(ET_QUIT, 1000) }, resourcesWithArchive(), "-benchmark");
	const std::string out = ::testing::internal::GetCapturedStdout();
	EXPECT_NE(out.find("Benchmark = 100 iterations in "), std::string::npos) << out;
	EXPECT_EQ(out.find("inf FPS"), std::string::npos) << out;
}

TEST_F(StartupTest, PausingTwiceOrResumingWhileRunningChangesNothing) {
	ProbeGame game;
	game.HPuzzleGame::m_now = KyTime(5000, 0);
	game.m_setPaused(false);
	EXPECT_FALSE(game.m_bPaused);
	EXPECT_EQ(game.m_getPauseCount(), 0);
	EXPECT_EQ(game.m_endPauseTime.getTime64(), 0u); // no pause was ended

	game.m_setPaused(true);
	game.m_setPaused(true);
	EXPECT_TRUE(game.m_bPaused);
	EXPECT_EQ(game.m_getPauseCount(), 1);
	EXPECT_EQ(game.m_beginPauseTime.getTime64(), 5000u);

	game.HPuzzleGame::m_now = KyTime(7000, 0);
	game.m_setPaused(false);
	game.m_setPaused(false);
	EXPECT_FALSE(game.m_bPaused);
	EXPECT_EQ(game.m_getPauseCount(), 0);
	EXPECT_EQ(game.m_getPausedTime().getTime64(), 2000u);
}

TEST_F(StartupTest, LosingTheFocusPausesAndDropsADragExceptOnTheStartScreen) {
	for (int state = GS_PLAYING; state <= GS_QUIT; ++state) {
		SCOPED_TRACE(state);
		ProbeGame game;
		game.m_state = state;
		game.m_dragging = true;
		game.m_setActive(true);
		EXPECT_FALSE(game.m_bPaused);
		game.m_setActive(false);
		EXPECT_FALSE(game.m_bActive);
		EXPECT_EQ(game.m_bPaused, state != GS_INFO_START);
		EXPECT_EQ(game.m_dragging, state == GS_INFO_START);
		EXPECT_EQ(game.m_getPauseCount(), state != GS_INFO_START ? 1 : 0);
	}
}

TEST_F(StartupTest, QuitFromEveryStateStopsMusicAndAlarm) {
	ProbeGame game;
	bool      ran = false;
	game.onFirstEvent = [&](ProbeGame& g) {
		ran = true;
		for (int state = GS_PLAYING; state <= GS_QUIT; ++state) {
			SCOPED_TRACE(state);
			g.m_state = state;
			g.m_animLeft = 100;
			g.m_animLength = 200;
			g.m_playThemeMusic(true);
			g.m_startAlarm(200);
			ASSERT_TRUE(g.m_bThemeMusicPlaying);
			ASSERT_NE(g.m_klaxonChannel, -1);
			EXPECT_TRUE(g.m_quit());
			EXPECT_EQ(g.m_state, GS_QUIT);
			EXPECT_FALSE(g.m_bThemeMusicPlaying);
			EXPECT_EQ(g.m_mixer.getMusicStream(), nullptr);
			EXPECT_FALSE(g.m_alarmPlaying);
			EXPECT_EQ(g.m_mixer.getVoice(g.m_klaxonChannel).m_bPaused.load(), 1);
			EXPECT_EQ(g.m_animLeft, 0);
			EXPECT_EQ(g.m_animLength, 0);
		}
	};
	runGame(game, { makeEvent(ET_PAINT, 1000), makeEvent(ET_QUIT, 1100) }, resourcesWithArchive());
	EXPECT_TRUE(ran);
}

} // namespace
