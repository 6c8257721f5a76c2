// The full-screen switch: in place when the display can, otherwise by a
// restart of every device that must bring back every picture and leave no
// stale alarm voice, and a clean quit when no device can be made again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/video/DisplayDevice.h"
#include "tests/game/StartupFixture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/SharedXServer.h"

namespace {

struct AfterSwitch {
	std::vector<int>         counts;
	std::vector<const void*> surfaces;
	int                      klaxon = -2;
	bool                     alarm = true;
	bool                     font = false;
	bool                     display = false;
	bool                     music = false;
	int                      fullscreen = -1;
	int                      state = -1;
};

AfterSwitch s_look(ProbeGame& g) {
	AfterSwitch a;
	for (QVSprite& s : g.m_sprites) {
		a.counts.push_back(s.isLoaded() ? s.getRefCount() : 0);
		a.surfaces.push_back(s.getSurface());
	}
	a.klaxon = g.m_klaxonChannel;
	a.alarm = g.m_alarmPlaying;
	a.font = g.m_font != nullptr;
	a.display = g.m_pDisplayDevice != nullptr;
	a.music = g.m_bThemeMusicPlaying;
	a.fullscreen = g.m_settings.m_fullscreen;
	a.state = g.m_state;
	return a;
}

class FullscreenTest : public GameTest {
protected:
	// Starts the game, shows the tutorial and sounds the alarm, switches, and
	// looks at the game right after the switch.
	AfterSwitch switchOnce(ProbeGame& game, std::string* output = nullptr) {
		AfterSwitch before;
		AfterSwitch after;
		game.onFirstEvent = [&](ProbeGame& g) {
			g.m_loadTutorialImages();
			g.m_startAlarm(200);
			before = s_look(g);
			g.toggleFullscreen();
			after = s_look(g);
			HEvent marker = makeEvent(ET_PAINT, 0, 4242);
			g.m_eventQueue.postEvent(marker);
		};
		if (output != nullptr) {
			::testing::internal::CaptureStdout();
		}
		runGame(game, { makeEvent(ET_PAINT, 1000), makeEvent(ET_QUIT, 2000) }, resourcesWithArchive(),
				"+set qv_journal 1");
		if (output != nullptr) {
			*output = ::testing::internal::GetCapturedStdout();
		}
		m_before = before;
		return after;
	}

	AfterSwitch m_before;
};

TEST_F(FullscreenTest, RestartReloadsEveryPictureOnceAndForgetsTheAlarmVoice) {
	ProbeGame game;
	game.inPlaceFails = true;
	const AfterSwitch after = switchOnce(game);
	ASSERT_NE(m_before.klaxon, -1);
	ASSERT_EQ(m_before.counts[SPR_TUTORIAL_1], 1);
	for (int i = 0; i < SPR_COUNT; ++i) {
		SCOPED_TRACE(i);
		// Everything start-up and the tutorial held, once each; nothing more.
		EXPECT_EQ(after.counts[i], m_before.counts[i]);
	}
	EXPECT_EQ(after.counts[SPR_TUTORIAL_HAND], 1);
	EXPECT_EQ(after.klaxon, -1);
	EXPECT_FALSE(after.alarm);
	EXPECT_TRUE(after.font);
	EXPECT_TRUE(after.display);
	EXPECT_TRUE(after.music);
	EXPECT_EQ(after.fullscreen, 1);
	EXPECT_EQ(game.fullscreenAsked, (std::vector<bool>{ false, true }));
	EXPECT_EQ(readStore(storePath()).at("Fullscreen"), int32Bytes(1));

	// The journal went on recording through the restart.
	const std::string journal = readWholeFile(workDir() + "/journal.bin");
	bool              marked = false;
	for (size_t at = 0; at + HEvent::RECORD_SIZE <= journal.size(); at += HEvent::RECORD_SIZE) {
		HEvent e;
		e.fromRecord(reinterpret_cast<const uint8_t*>(journal.data() + at));
		marked = marked || (e.type == ET_PAINT && e.data == 4242);
	}
	EXPECT_TRUE(marked);
}

TEST_F(FullscreenTest, FailedRestartFallsBackToThePreviousMode) {
	ProbeGame game;
	game.inPlaceFails = true;
	game.failingCreates = { 2 };
	const AfterSwitch after = switchOnce(game);
	EXPECT_EQ(game.fullscreenAsked, (std::vector<bool>{ false, true, false }));
	EXPECT_EQ(after.fullscreen, 0);
	EXPECT_TRUE(after.display);
	EXPECT_EQ(after.counts[SPR_BACKGROUND], 1);
	EXPECT_EQ(after.counts[SPR_TUTORIAL_1], 1);
	EXPECT_NE(after.state, GS_QUIT);
	EXPECT_EQ(readStore(storePath()).at("Fullscreen"), int32Bytes(0));
}

TEST_F(FullscreenTest, NoDeviceAtAllEndsInACleanQuit) {
	ProbeGame game;
	game.inPlaceFails = true;
	game.failingCreates = { 2, 3 };
	std::string       out;
	const AfterSwitch after = switchOnce(game, &out);
	EXPECT_NE(out.find("toggleFullscreen - could not restart subsystems!"), std::string::npos) << out;
	EXPECT_EQ(after.state, GS_QUIT);
	EXPECT_FALSE(after.display);
	EXPECT_EQ(after.counts[SPR_BACKGROUND], 0);
	EXPECT_EQ(game.eventsHandled, 2); // the loop went on to the quit
}

// Under a real X server the display switches in place: nothing is reloaded.
TEST_F(FullscreenTest, InPlaceSwitchKeepsEverySpriteAndSound) {
	if (getenv("DISPLAY") == nullptr) {
		GTEST_SKIP() << "needs an X display (run under xvfb-run)";
	}
	SharedXServer server; // the switch moves the pointer of the server other tests share
	std::string   error;
	ASSERT_TRUE(server.take(error)) << error;
	ScopedEnv x11;
	x11.set("SDL_VIDEODRIVER", "x11");
	ProbeGame         game;
	const AfterSwitch after = switchOnce(game);
	x11.restore();
	EXPECT_EQ(game.createCalls, 1);
	EXPECT_EQ(game.shutdowns, 1); // only the one at the end
	EXPECT_EQ(after.surfaces, m_before.surfaces);
	EXPECT_EQ(after.counts, m_before.counts);
	EXPECT_EQ(after.klaxon, m_before.klaxon);
	EXPECT_EQ(after.fullscreen, 1);
	EXPECT_EQ(readStore(storePath()).at("Fullscreen"), int32Bytes(1));
}

} // namespace
