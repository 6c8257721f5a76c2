// Scripted frames of play, each painted only where it was marked dirty and
// compared with a repaint of the whole screen: a slide, a row and a column
// bursting together and refilling, pop-ups rising and expiring, the score
// passing 999, the timer blinking below ten seconds with its bite turning,
// the level's end with both bonuses, the level intro, the tutorial hand and
// a pause. Any difference names a missed invalidation.
//
// The frames follow the per-frame update's order (pop-ups, explosions,
// timer, then the state's step with the invalidations it makes); the states
// are entered by the script as the moves and the state machine enter them.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ZBTileTypes.h"
#include "tests/game/DrawTestSupport.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RepaintOracle.h"

namespace {
class RepaintScript : public ::testing::Test {
protected:
	void SetUp() override {
		m_game = m_draw.get();
		ASSERT_NE(m_game, nullptr) << m_draw.why();
		m_clock.set(10000);
		drawResetToPlay(*m_game);
		m_oracle = new RepaintOracle(*m_game);
	}
	void TearDown() override {
		delete m_oracle;
		if (m_game != nullptr) {
			m_game->m_setPaused(false);
			m_game->m_settings.m_didTutorial = 1;
			m_game->m_state = GS_PLAYING;
		}
	}

	void enter(int state, int ms) {
		m_game->m_state = state;
		m_game->m_animLeft = ms;
		m_game->m_animLength = ms;
	}

	// The game's own resolution, with the repaints it marks.
	void resolve() {
		bool wild = false;
		m_game->m_resolveBoard(wild);
	}

	// One frame of h ms, then its paint and the comparison.
	void frame(int h, const char* what) {
		Zorbin& g = *m_game;
		m_clock.advance(h);
		m_now += h;
		g.m_now = KyTime::fromTime64(m_now);
		bool bonusTick = false;
		bool countingBonus = false;
		if (!g.m_isPaused()) {
			g.m_animLeft -= h;
			g.m_updateScorePopups(h);
			drawTick(g, h);
			g.m_updateTimer();
			const bool done = g.m_animLeft <= 0;
			if (done) {
				g.m_animLeft = g.m_animLength = 0;
			}
			switch (g.m_state) {
				case GS_PLAYING:
					if (g.m_settings.m_didTutorial != 0) {
						g.m_timeLeft -= h * 0.001f;
					}
					break;
				case GS_SLIDING:
					g.m_invalidateSlide();
					if (done) {
						resolve();
					}
					break;
				case GS_BURSTING:
					if (done) {
						if (g.m_burstsToGo > 0) {
							resolve();
						} else {
							enter(GS_LEVEL_DONE, 512);
							g.m_board.m_explodeAll();
							g.m_invalidateArena();
						}
					}
					break;
				case GS_REFILLING:
					g.m_invalidateArena();
					if (done) {
						resolve();
					}
					break;
				case GS_LEVEL_DONE:
					if (done) {
						enter(GS_START_BONUS, 2000);
						g.m_startBonusShown = 25000;
						g.m_invalidateArena();
					}
					break;
				case GS_START_BONUS:
					if (done) {
						g.m_timeBonus = 1500;
						enter(GS_TIME_BONUS, 2000);
						g.m_invalidateArena();
					}
					break;
				case GS_TIME_BONUS:
					if (!done) {
						countingBonus = true;
						if (m_now - m_lastBonusTick > 60) {
							g.m_invalidateRect(Zorbin::s_bonusRect);
							m_lastBonusTick = m_now;
							bonusTick = true;
						}
					} else {
						g.m_score += g.m_timeBonus;
						for (ZBScorePopup& p : g.m_popups) {
							p = ZBScorePopup();
						}
						enter(GS_BONUS_SHOWN, 2000);
						g.m_invalidateRect(Zorbin::s_bonusRect);
						g.m_invalidateRect(Zorbin::s_scoreRect);
						g.m_invalidateRect(Zorbin::s_toGoRect);
					}
					break;
				case GS_BONUS_SHOWN:
					if (done) {
						// The next level: a new board and the whole screen.
						g.m_levelIndex += 1;
						g.m_timeLeft = g.m_timeLimit = 45.0f;
						g.m_burstsToGo = 6;
						enter(GS_LEVEL_INTRO, 3000);
						g.m_invalidateAll();
					}
					break;
				case GS_LEVEL_INTRO:
					if (done) {
						enter(GS_PLAYING, 0);
						g.m_invalidateArena();
					}
					break;
				default: break;
			}
		}
		if (g.m_settings.m_didTutorial == 0) {
			HRect hand;
			if (g.m_getTutorialHandRect(hand)) {
				g.m_invalidateRect(hand); // every time-stamp event of the tutorial
			}
		}
		drawPaintFrame(g);
		// The count-up number is brought up to date only at each tick.
		std::vector<HRect> exempt;
		if (countingBonus && !bonusTick) {
			exempt.push_back(Zorbin::s_bonusRect);
		}
		ASSERT_TRUE(m_oracle->matchesFullRepaint(exempt))
				<< what << ", frame at " << m_now << " ms, state " << g.m_state;
	}

	void frames(int count, int h, const char* what) {
		for (int i = 0; i < count && !HasFatalFailure(); ++i) {
			frame(h, what);
		}
	}

	void until(int state, int h, const char* what, int limit = 1000) {
		for (int i = 0; i < limit && m_game->m_state != state && !HasFatalFailure(); ++i) {
			frame(h, what);
		}
		ASSERT_EQ(m_game->m_state, state) << what;
	}

	DrawGame       m_draw;
	FakeClock      m_clock; // made after the game's, so the one the paint reads
	Zorbin*        m_game = nullptr;
	RepaintOracle* m_oracle = nullptr;
	uint64_t       m_now = 1000;
	uint64_t       m_lastBonusTick = 0;
};

// Column 4 red, and row 2 red but for its blank at (5, 2); the red below
// the blank slides up into it and both lines are full.
const int s_board[6][6] = {
	{ 1, 2, 3, 1, 4, 2 }, { 2, 3, 1, 2, 4, 1 }, { 4, 4, 4, 4, 4, 0 },
	{ 1, 2, 3, 1, 4, 4 }, { 2, 3, 1, 2, 4, 1 }, { 3, 1, 2, 3, 4, 2 },
};
} // namespace

TEST_F(RepaintScript, SlideBurstRefillPopupsScoreAndTimer) {
	Zorbin& g = *m_game;
	g.m_board.m_colours = 6; // refills of six kinds seldom match again
	g.m_board.m_fillReserves(false);
	drawSetBoard(g, s_board);
	g.m_score = 700; // the burst brings it to 1,000
	g.m_burstsToGo = 20;
	g.m_timeLeft = 10.6f;
	g.m_timeLimit = 10.6f; // the bursts add no time past it
	drawTick(g, 0);
	drawRepaintAll(g);

	int oldX = 0, oldY = 0;
	ASSERT_EQ(g.m_board.m_moveTile(5, 3, oldX, oldY), ZBBoard::MOVE_OK);
	g.m_lastBlank = { oldX, oldY };
	g.m_clickPos = { 107 + 42 * 5 + 20, 101 + 42 * 3 + 20 };
	enter(GS_SLIDING, 64);
	until(GS_BURSTING, 16, "slide");
	ASSERT_FALSE(HasFatalFailure());
	EXPECT_EQ(g.m_score, 1000u);
	EXPECT_EQ(g.m_board.m_matchedRows[0], 2);
	EXPECT_EQ(g.m_board.m_matchedColumns[0], 4);

	// More pop-ups, of other widths, rising beside the first.
	const int values[3] = { 25, 12345, 999 };
	for (int i = 0; i < 3; ++i) {
		g.m_clickPos = { 140 + 90 * i, 380 - 30 * i };
		g.m_addScorePopup(values[i]);
	}
	until(GS_REFILLING, 16, "burst");
	until(GS_PLAYING, 16, "refill");
	ASSERT_EQ(g.m_levelIndex, 0) << "the refills went on to the level's end";
	// The pop-ups rise and expire; the timer passes ten seconds and blinks.
	frames(170, 17, "pop-ups and timer");
	ASSERT_FALSE(HasFatalFailure());
	for (const ZBScorePopup& p : g.m_popups) {
		EXPECT_EQ(p.m_msLeft, 0);
	}
	EXPECT_LT(g.m_timeLeft, 10.0f);
}

TEST_F(RepaintScript, LevelEndBonusesAndTheNextLevelIntro) {
	Zorbin& g = *m_game;
	g.m_score = 9500;
	g.m_burstsToGo = 0;
	g.m_timeLeft = 30.0f;
	g.m_clickPos = { 300, 200 };
	g.m_addScorePopup(450);
	g.m_invalidateAll();
	enter(GS_BURSTING, 16);
	until(GS_LEVEL_DONE, 16, "last burst");
	until(GS_START_BONUS, 16, "whole board explodes");
	until(GS_TIME_BONUS, 16, "start bonus");
	until(GS_BONUS_SHOWN, 16, "time bonus counts up");
	EXPECT_EQ(g.m_score, 11000u);
	until(GS_LEVEL_INTRO, 16, "bonus shown");
	frames(5, 16, "level intro");
	until(GS_PLAYING, 40, "level intro");
	frames(5, 16, "playing");
}

TEST_F(RepaintScript, PauseAndResume) {
	Zorbin& g = *m_game;
	g.m_timeLeft = 9.0f; // blinking
	g.m_clickPos = { 250, 300 };
	g.m_addScorePopup(1500);
	frames(10, 16, "before the pause");
	g.m_setPaused(true);
	g.m_invalidateAll(); // as the pause control does
	frames(20, 16, "paused");
	g.m_setPaused(false);
	g.m_invalidateAll();
	frames(20, 16, "resumed");

	// The start bonus stays on screen over the pause picture.
	enter(GS_START_BONUS, 2000);
	g.m_startBonusShown = 300000;
	g.m_invalidateArena();
	frames(3, 16, "start bonus");
	g.m_setPaused(true);
	g.m_invalidateAll();
	frames(3, 16, "start bonus paused");
}

TEST_F(RepaintScript, TutorialHandPulses) {
	Zorbin& g = *m_game;
	g.m_loadTutorialImages();
	g.m_settings.m_didTutorial = 0;
	g.m_tutorialStep = 0;
	g.m_invalidateAll(); // as the tutorial's start does
	frames(40, 23, "tutorial step 0");
	for (int step = 1; step <= 5; ++step) {
		g.m_tutorialStep = step;
		g.m_invalidateAll(); // as each step's move does
		frames(15, 29, "tutorial steps");
	}
	g.m_unloadTutorialImages();
}
