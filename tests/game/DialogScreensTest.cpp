// Pictures of the real window with each of the game's dialogs open, for a
// person to look at. Runs only when asked for, on an X server:
//   TX_SCREENSHOT_DIR=/tmp/shots TX_GAME_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 640x480x24" test_game --gtest_filter='DialogScreens*'
// Each dialog is opened on the started game, and while it is up the X
// server's screen is saved with ImageMagick's import as <dir>/<name>.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/input/KeyCodes.h"
#include "tests/game/DialogTestSupport.h"
#include "tests/support/FrameworkHarness.h"

namespace {

const char* s_dir() {
	return getenv("TX_SCREENSHOT_DIR");
}

// A demo that keeps the dialog up long enough to be drawn, saves the screen
// once, then closes the dialog with the given events.
void s_shoot(Zorbin& game, const std::string& name, std::vector<HEvent> demo, const std::function<void()>& show,
			 int shootAt) {
	bool taken = false;
	game.HPuzzleGame::m_now = KyTime(DEMO_BASE_MS, 0);
	{
		DemoPlayer player(game, demo);
		player.onPoll = [&](Zorbin&, int now) {
			if (!taken && now == shootAt && !runningDialogs().empty()) {
				taken = true;
				const std::string command =
						std::string("import -window root '") + s_dir() + "/" + name + ".png' 2>/dev/null";
				EXPECT_EQ(system(command.c_str()), 0) << command;
			}
		};
		show();
	}
	EXPECT_TRUE(taken) << name;
}

std::vector<HEvent> s_hold(int until, std::vector<HEvent> close) {
	std::vector<HEvent> demo;
	for (int t = 100; t <= until; t += 100) {
		demo.push_back(demoStamp(t));
	}
	demo.insert(demo.end(), close.begin(), close.end());
	demo.push_back(demoQuit(until + 1000));
	demo.push_back(demoQuit(until + 1100));
	return demo;
}

} // namespace

TEST(DialogScreens, EachDialogOnTheRealWindow) {
	if (s_dir() == nullptr) {
		GTEST_SKIP() << "TX_SCREENSHOT_DIR not set";
	}
	DRAW_GAME_OR_SKIP(game);
	dialogReset(game);
	for (int i = 0; i < 5; ++i) {
		const char* names[] = { "Mirabel", "Quentin", "Ada", "Bo", "Nessa" };
		game.m_highScores[i] = game.m_highScores[0];
		snprintf(game.m_highScores[i].m_name, sizeof game.m_highScores[i].m_name, "%s", names[i]);
		game.m_highScores[i].m_score = uint32_t(48210 / (i + 1));
		game.m_highScores[i].m_level = 9 - i;
	}
	game.m_state = GS_PLAYING;
	game.m_timeLeft = 10;
	game.m_score = 52340;
	drawRepaintAll(game);

	// game over, after Continue has come up
	s_shoot(
			game, "game_over", s_hold(2500, { demoKey(2600, 13, KC_RETURN) }), [&] { game.m_showGameOver(); }, 2500);
	// enter name: the login name is replaced by a typed one
	s_shoot(
			game, "enter_name",
			{ demoKey(100, 8, KC_BACK), demoKey(110, 8, KC_BACK), demoKey(120, 8, KC_BACK), demoKey(130, 8, KC_BACK),
			  demoKey(140, 8, KC_BACK), demoKey(150, 8, KC_BACK), demoKey(160, 8, KC_BACK), demoKey(170, 8, KC_BACK),
			  demoKey(200, 'Z', 0), demoKey(210, 'o', 0), demoKey(220, 'e', 0), demoStamp(300), demoStamp(400),
			  demoKey(500, 13, KC_RETURN), demoStamp(600), demoStamp(700), demoQuit(800) },
			[&] { game.m_enterName(); }, 400);
	// the table that the new entry came into
	s_shoot(
			game, "high_scores", s_hold(300, { demoClick(400, 23 + 290 + 20, 17 + 378 + 10) }),
			[&] { game.m_showHighScores(); }, 300);
	// its Clear All question, answered No
	s_shoot(
			game, "clear_all_question",
			{ demoStamp(100), demoClick(200, 23 + 60 + 20, 17 + 378 + 10), demoStamp(300), demoStamp(400),
			  demoClick(500, 160 + 165 + 20, 140 + 146 + 10), demoStamp(600),
			  demoClick(700, 23 + 290 + 20, 17 + 378 + 10), demoQuit(800) },
			[&] { game.m_showHighScores(); }, 400);
	// the options, the pointer over level 14
	s_shoot(
			game, "options",
			s_hold(300,
				   { demoAt(350, mouseMove(100 + 135 + 20, 30 + 291 + 13)), demoStamp(360), demoStamp(370),
					 demoClick(400, 100 + 188 + 30, 30 + 384 + 15) }),
			[&] { game.m_showOptions(); }, 370);
	// the restart question during a level
	game.m_state = GS_PLAYING;
	game.m_settings.m_didTutorial = 1;
	s_shoot(
			game, "restart_question", s_hold(300, { demoKey(400, 13, KC_RETURN) }), [&] { game.m_restartGame(); }, 300);
	dialogReset(game);
}
