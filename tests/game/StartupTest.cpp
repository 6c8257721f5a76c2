// The game object's start-up, pause, focus and quit: where start-up leaves
// the game and the settings file, and what pausing and quitting change.
#include <gtest/gtest.h>

#include <sys/stat.h>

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

// A pipe where the settings file belongs, or as the archive "resourceFile"
// names, holds nothing up: the game starts on its defaults after saying the
// settings cannot be opened, or shows the "Missing Resource File" box, at
// once. Each start is a child, killed if it waits.
TEST_F(StartupTest, APipeAsTheSettingsOrTheArchiveIsRefusedAtOnce) {
	const std::string resources = resourcesWithArchive();
	mkdir((home() + "/.orvalis").c_str(), 0700);
	struct Case {
		const char* what;
		bool        settingsArePipe;
		bool        starts;
		std::string message;
	} cases[] = {
		{ "settings file", true, true, "failed to open registry: not a regular file" },
		{ "archive", false, false, "Could not load the resource file '" + resources + "pipe.orz'" },
	};
	ASSERT_EQ(mkfifo((resources + "pipe.orz").c_str(), 0600), 0);
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		unlink(storePath().c_str());
		if (c.settingsArePipe) {
			ASSERT_EQ(mkfifo(storePath().c_str(), 0600), 0);
		} else {
			writeWholeFile(storePath(), storeEntry("resourceFile", "pipe.orz"));
		}
		const ChildResult r = runInChild(
				[&] {
					ProbeGame game;
					int       state = -1;
					game.onFirstEvent = [&](ProbeGame& g) { state = g.m_state; };
					runGame(game, { makeEvent(ET_QUIT, 1000) }, resources);
					printf("state=%d\n", state);
				},
				60000);
		if (r.timedOut) {
			ADD_FAILURE() << "start-up waited on the pipe for 60 s";
			continue;
		}
		EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
		EXPECT_NE(r.output.find("state=" + std::to_string(c.starts ? GS_INFO_START : -1)), std::string::npos)
				<< r.output;
		struct stat st;
		ASSERT_EQ(lstat(storePath().c_str(), &st), 0);
		EXPECT_EQ(S_ISFIFO(st.st_mode), c.settingsArePipe); // nothing was written over it
	}
}

// "resourceFile" is a path under the resource folder of up to 255
// characters: one that long still mounts; a longer one, or one that makes
// the whole path too long, is refused by its name rather than cut into
// another path that fails later for another reason.
TEST_F(StartupTest, AResourceFileTooLongIsRefusedByName) {
	const std::string resources = resourcesWithArchive();
	const std::string farAway = "/nowhere/" + std::string(1010, 'd') + "/";
	struct Case {
		const char* what;
		std::string value;
		std::string resourceDir;
		bool        starts;
	} cases[] = {
		{ "255 characters", std::string(245, '/') + "kerbon.orz", resources, true },
		{ "256 characters", std::string(246, '/') + "kerbon.orz", resources, false },
		{ "300 characters", std::string(290, '/') + "kerbon.orz", resources, false },
		{ "whole path beyond 1023 characters", "kerbon.orz", farAway, false },
	};
	mkdir((home() + "/.orvalis").c_str(), 0700);
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		writeWholeFile(storePath(), storeEntry("resourceFile", c.value));
		ProbeGame game;
		int       state = -1;
		game.onFirstEvent = [&](ProbeGame& g) { state = g.m_state; };
		::testing::internal::CaptureStdout();
		runGame(game, { makeEvent(ET_QUIT, 1000) }, c.resourceDir);
		const std::string out = ::testing::internal::GetCapturedStdout();
		EXPECT_EQ(state, c.starts ? GS_INFO_START : -1);
		if (!c.starts) {
			EXPECT_NE(out.find("Missing Resource File"), std::string::npos) << out;
			EXPECT_NE(out.find("Could not load the resource file '" + c.value + "'"), std::string::npos) << out;
			EXPECT_EQ(out.find("could not load its bitmaps"), std::string::npos) << out;
		}
	}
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
