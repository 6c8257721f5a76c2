// The game-over screen: Continue is hidden and dead for the first 2000 ms of
// event time, then shows and closes the screen with a click or Enter.
#include <gtest/gtest.h>

#include "engine/input/EventQueue.h"
#include "engine/input/KeyCodes.h"
#include "tests/game/DialogTestSupport.h"

namespace {

// Continue sits at (101, 293) of the dialog at (23, 17).
const int kContinueX = 23 + 101;
const int kContinueY = 17 + 293;

} // namespace

TEST(DialogGameOver, ContinueAnswersOnlyAfterTwoSecondsThenClosesAndRequeuesThePointer) {
	DRAW_GAME_OR_SKIP(game);
	dialogReset(game);
	const int x = kContinueX + 40, y = kContinueY + 15;
	QVSprite  button;
	button.load(game.m_pDisplayDevice, game.m_pFileSystem, "icon_continue.tga");
	ASSERT_TRUE(button.isLoaded());
	bool shownAt1000 = true, shownAt2002 = false;
	{
		DemoPlayer player(game,
						  { demoClick(1000, x, y), demoKey(1000, 13, KC_RETURN), demoStamp(2001), demoStamp(2002),
							demoStamp(2003), demoClick(2004, x, y), demoQuit(2100) });
		player.onPoll = [&](Zorbin& g, int now) {
			const bool shown = drawShowsSpriteAt(g, button, kContinueX, kContinueY, HRect(0, 0, 640, 480));
			if (now == 1000) {
				shownAt1000 = shown;
			}
			if (now == 2002) {
				shownAt2002 = shown;
			}
		};
		game.m_showGameOver();

		// Closed by the click at +2004, not by the early click, Enter or the quit.
		EXPECT_EQ(game.HPuzzleGame::m_now.getTime64(), uint64_t(DEMO_BASE_MS + 2004));
		EXPECT_EQ(player.fallbackQuits(), 0);
		// Two moves make controls and game look again at what is under the
		// pointer: one beside it, then the pointer's own place.
		player.detach();
		HEvent       first, second;
		HEventQueue& queue = game.m_eventQueue;
		ASSERT_TRUE(queue.getNextEvent(first, false));
		EXPECT_EQ(first.type, ET_MOUSEMOVE);
		EXPECT_EQ(first.x, x + 1);
		EXPECT_EQ(first.y, y + 1);
		ASSERT_TRUE(queue.getNextEvent(second, false));
		EXPECT_EQ(second.type, ET_MOUSEMOVE);
		EXPECT_EQ(second.x, x);
		EXPECT_EQ(second.y, y);
	}
	EXPECT_FALSE(shownAt1000) << "Continue drawn before its time";
	EXPECT_TRUE(shownAt2002) << "Continue not drawn after the time-out";
	button.unload();
}

TEST(DialogGameOver, EnterClosesOnceContinueShows) {
	DRAW_GAME_OR_SKIP(game);
	dialogReset(game);
	DemoPlayer player(game, { demoStamp(2001), demoStamp(2002), demoKey(2003, 13, KC_RETURN), demoQuit(2100) });
	game.m_showGameOver();
	EXPECT_EQ(game.HPuzzleGame::m_now.getTime64(), uint64_t(DEMO_BASE_MS + 2003));
	EXPECT_EQ(player.fallbackQuits(), 0);
}

// The window's close ends the screen; the quit is the dialog's, so the
// game goes on.
TEST(DialogGameOver, WindowCloseEndsTheScreenWithoutQuittingTheGame) {
	DRAW_GAME_OR_SKIP(game);
	dialogReset(game);
	DemoPlayer player(game, { demoStamp(500), demoQuit(600), demoStamp(700) });
	game.m_showGameOver();
	EXPECT_EQ(game.HPuzzleGame::m_now.getTime64(), uint64_t(DEMO_BASE_MS + 600));
	EXPECT_NE(game.m_state, GS_QUIT);
	EXPECT_FALSE(player.finished());
}
