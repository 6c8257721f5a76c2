// The timer bar's bookkeeping, frame by frame: its visible extent, the bite
// at its end and what each change marks dirty, including the blink below
// ten seconds by the game clock's low word.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/DrawTestSupport.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RepaintOracle.h"

namespace {
// Test pictures: a 200 px bar and bites 6, 8 and 10 px wide, all 18 high.
const int BAR_W = 200;

// Worked with the bar formula: 30 of 60 s gives e = 0.5 and R = 43 + 100 = 143. The bite is 43 +
// trunc(240) mod 3 = 43. At 29.9 s, R = 43 + trunc(99.67) = 142 and the bite is 43 + 239 mod 3 =
// 45. At 9.9 s, R = 43 + 33 = 76 and the bite is 43 + 79 mod 3 = 44.
struct TimerCase {
	const char*        what;
	int                state;
	float              timeLeft, timeLimit;
	uint32_t           clockLow, clockHigh;
	int                animLeft, animLength;
	HRect              before; // m_timerRect before the update
	int                biteBefore;
	HRect              after;
	int                biteAfter;
	std::vector<HRect> dirty; // as the frame's list holds them, merged
};

// R = 43 + trunc(200 x e); bite 43 + |trunc(8 t) mod 3|.
const TimerCase s_timer[] = {
	{ "unchanged_marks_nothing",
	  GS_PLAYING,
	  30.0f,
	  60.0f,
	  1000,
	  0,
	  0,
	  0,
	  { 43, 402, 143, 420 },
	  43,
	  { 43, 402, 143, 420 },
	  43,
	  {} },
	{ "edge_moves_and_bite_turns",
	  GS_PLAYING,
	  29.9f,
	  60.0f,
	  1000,
	  0,
	  0,
	  0,
	  { 43, 402, 143, 420 },
	  43,
	  { 43, 402, 142, 420 },
	  45,
	  { { 43, 402, 153, 420 } } }, // bite span 141..143 + 10
	{ "bite_turns_in_place",
	  GS_PLAYING,
	  30.1f,
	  60.0f,
	  1000,
	  0,
	  0,
	  0,
	  { 43, 402, 143, 420 },
	  44,
	  { 43, 402, 143, 420 },
	  43,
	  { { 141, 402, 151, 420 } } }, // 143 - 2 .. 143 + 8
	{ "twelve_seconds_never_blink",
	  GS_PLAYING,
	  12.0f,
	  60.0f,
	  250,
	  0,
	  0,
	  0,
	  { 43, 402, 83, 420 },
	  43,
	  { 43, 402, 83, 420 },
	  43,
	  {} },
	{ "below_ten_hidden_at_250",
	  GS_PLAYING,
	  9.9f,
	  60.0f,
	  250,
	  0,
	  0,
	  0,
	  { 43, 402, 76, 420 },
	  44,
	  { 86, 402, 86, 420 },
	  44,
	  { { 43, 402, 86, 420 } } }, // the bar and 10 px for its bite
	{ "below_ten_shown_again_at_500",
	  GS_PLAYING,
	  9.9f,
	  60.0f,
	  500,
	  0,
	  0,
	  0,
	  { 86, 402, 86, 420 },
	  43,
	  { 43, 402, 76, 420 },
	  44,
	  { { 43, 402, 94, 420 } } }, // bar 43..76, bite 75..86 + 8
	{ "hidden_stays_hidden",
	  GS_PLAYING,
	  9.9f,
	  60.0f,
	  750,
	  0,
	  0,
	  0,
	  { 86, 402, 86, 420 },
	  44,
	  { 86, 402, 86, 420 },
	  44,
	  {} },
	{ "negative_low_word_odd_quarter",
	  GS_PLAYING,
	  9.9f,
	  60.0f,
	  0x800000FAu,
	  7,
	  0,
	  0,
	  { 43, 402, 76, 420 },
	  44,
	  { 86, 402, 86, 420 },
	  44,
	  { { 43, 402, 86, 420 } } }, // -2147483398 / 250 = -8589933
	{ "negative_low_word_even_quarter",
	  GS_PLAYING,
	  9.9f,
	  60.0f,
	  0x800001F4u,
	  7,
	  0,
	  0,
	  { 43, 402, 76, 420 },
	  44,
	  { 43, 402, 76, 420 },
	  44,
	  {} }, // -8589932
	{ "time_bonus_never_blinks_and_drains",
	  GS_TIME_BONUS,
	  9.9f,
	  60.0f,
	  250,
	  0,
	  1000,
	  2000,
	  { 43, 402, 76, 420 },
	  44,
	  { 43, 402, 59, 420 },
	  44,
	  { { 43, 402, 84, 420 } } }, // e = 0.5 x 0.165: R = 59; bite 58..76 + 8
	{ "bonus_shown_is_empty",
	  GS_BONUS_SHOWN,
	  30.0f,
	  60.0f,
	  1000,
	  0,
	  1000,
	  2000,
	  { 43, 402, 59, 420 },
	  43,
	  { 43, 402, 43, 420 },
	  43,
	  { { 42, 402, 65, 420 } } },
	{ "information_screen_empties_it_silently",
	  GS_INFO_HINT,
	  30.0f,
	  60.0f,
	  1000,
	  0,
	  0,
	  0,
	  { 43, 402, 143, 420 },
	  43,
	  { 143, 402, 143, 420 },
	  43,
	  {} },
	{ "back_from_an_information_screen",
	  GS_LEVEL_INTRO,
	  30.0f,
	  60.0f,
	  1000,
	  0,
	  0,
	  0,
	  { 143, 402, 143, 420 },
	  43,
	  { 43, 402, 143, 420 },
	  43,
	  { { 43, 402, 149, 420 } } }, // shown again though the edge did not move
	{ "no_time_limit_gives_an_empty_bar",
	  GS_PLAYING,
	  30.0f,
	  0.0f,
	  1000,
	  0,
	  0,
	  0,
	  { 43, 402, 143, 420 },
	  43,
	  { 43, 402, 43, 420 },
	  43,
	  { { 42, 402, 149, 420 } } },
	{ "no_bonus_length_drains_it",
	  GS_TIME_BONUS,
	  30.0f,
	  60.0f,
	  1000,
	  0,
	  0,
	  0,
	  { 43, 402, 143, 420 },
	  43,
	  { 43, 402, 43, 420 },
	  43,
	  { { 42, 402, 149, 420 } } },
	{ "more_time_than_the_limit_is_a_full_bar",
	  GS_PLAYING,
	  90.0f,
	  60.0f,
	  1000,
	  0,
	  0,
	  0,
	  { 43, 402, 143, 420 },
	  43,
	  { 43, 402, 243, 420 },
	  43,
	  { { 43, 402, 249, 420 } } },
};

class TimerUpdate : public ::testing::TestWithParam<TimerCase> {};

// The bar and the three bites each get a colour of their own, so a single pixel shows which
// picture covers it. Their widths are 200, 6, 8 and 10 px.
struct TestTimerArt {
	explicit TestTimerArt(Zorbin& game) {
		swaps.emplace_back(new DrawSpriteSwap(game, SPR_TIMER, BAR_W, 18, 200, 40, 90));
		swaps.emplace_back(new DrawSpriteSwap(game, SPR_BITES + 0, 6, 18, 250, 200, 200));
		swaps.emplace_back(new DrawSpriteSwap(game, SPR_BITES + 1, 8, 18, 200, 250, 200));
		swaps.emplace_back(new DrawSpriteSwap(game, SPR_BITES + 2, 10, 18, 200, 200, 250));
	}
	std::vector<std::unique_ptr<DrawSpriteSwap>> swaps;
};

// Rectangles are compared as text so a mismatch prints the whole rectangle.
std::string s_str(const HRect& r) {
	return "(" + std::to_string(r.x1) + ", " + std::to_string(r.y1) + ")-(" + std::to_string(r.x2) + ", " +
			std::to_string(r.y2) + ")";
}

std::string s_str(const std::vector<HRect>& rects) {
	std::string s;
	for (const HRect& r : rects) {
		s += s_str(r) + " ";
	}
	return s.empty() ? "nothing" : s;
}
} // namespace

// Each row sets every input the update reads and clears the dirty list. It then runs one
// m_updateTimer and compares the extent, the bite and the list.
TEST_P(TimerUpdate, SetsTheBarTheBiteAndWhatIsDirty) {
	DRAW_GAME_OR_SKIP(game);
	FakeClock clock(5000);
	drawResetToPlay(game);
	TestTimerArt     art(game);
	const TimerCase& c = GetParam();
	game.m_state = c.state;
	game.m_timeLeft = c.timeLeft;
	game.m_timeLimit = c.timeLimit;
	// The blink reads the low word as a signed count of quarter seconds: 250 gives 1, odd, hidden;
	// 500 gives 2, shown; 750 gives 3, hidden. The rows with a high word of 7 show the high word
	// plays no part.
	game.m_now = KyTime(c.clockLow, c.clockHigh);
	game.m_animLeft = c.animLeft;
	game.m_animLength = c.animLength;
	game.m_timerRect = c.before;
	game.m_bitesSprite = c.biteBefore;
	game.m_dirtyRects.clear();

	game.m_updateTimer();

	EXPECT_EQ(s_str(game.m_timerRect), s_str(c.after));
	EXPECT_EQ(game.m_bitesSprite, c.biteAfter);
	EXPECT_EQ(s_str(drawDirty(game)), s_str(c.dirty));
}

INSTANTIATE_TEST_SUITE_P(Frames, TimerUpdate, ::testing::ValuesIn(s_timer),
						 [](const ::testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.what); });

// Ten seconds of a draining timer, blinking at the end, with the real art:
// every frame's repaint equals a repaint of the whole screen.
TEST(TimerBar, DrainingAndBlinkingLeavesNoStalePixels) {
	// 12 of 20 s starts the bar at R = 43 + 120 = 163. At 0.037 s a frame, the count falls below
	// ten seconds after about 55 frames, and 200 frames stop at 4.6 s left. So both the draining
	// and the blinking are covered.
	DRAW_GAME_OR_SKIP(game);
	FakeClock clock(5000);
	drawResetToPlay(game);
	game.m_timeLimit = 20.0f;
	game.m_timeLeft = 12.0f;
	game.m_updateTimer();
	// The full repaint before the oracle is set up makes the first compared frame start from a
	// whole screen.
	drawRepaintAll(game);

	RepaintOracle oracle(game);
	uint64_t      now = 1000;
	for (int frame = 0; frame < 200 && game.m_timeLeft > 0.0f; ++frame) {
		now += 37;
		// Each frame moves the clock by 37 ms, so the quarter-second count the blink uses changes
		// every few frames.
		game.m_now = KyTime::fromTime64(now);
		game.m_timeLeft -= 0.037f;
		game.m_updateTimer();
		drawPaintFrame(game);
		ASSERT_TRUE(oracle.matchesFullRepaint()) << "frame " << frame << ", " << game.m_timeLeft << " s left";
	}
}

TEST(TimerBar, IsNotDrawnPausedInTheTutorialOrOnInformationScreens) {
	DRAW_GAME_OR_SKIP(game);
	FakeClock clock(5000);
	drawResetToPlay(game);
	TestTimerArt art(game);
	game.m_timerRect = HRect(43, 402, 143, 420);
	const HRect bar(43, 402, 143, 420);
	drawRepaintAll(game);
	// (60, 410) lies inside the bar 43..143, so this checks the bar is visible before any hiding
	// condition is tried.
	ASSERT_EQ(drawPixel(game, 60, 410), art.swaps[0]->pixel());

	struct {
		const char* what;
		void (*set)(Zorbin&);
		void (*undo)(Zorbin&);
	} const hidden[] = {
		{ "paused", [](Zorbin& g) { g.m_setPaused(true); }, [](Zorbin& g) { g.m_setPaused(false); } },
		{ "tutorial", [](Zorbin& g) { g.m_settings.m_didTutorial = 0; },
		  [](Zorbin& g) { g.m_settings.m_didTutorial = 1; } },
		{ "information screen", [](Zorbin& g) { g.m_state = GS_INFO_RED; }, [](Zorbin& g) { g.m_state = GS_PLAYING; } },
	};
	// Each condition is applied alone and undone before the next, so each case starts from a
	// visible bar.
	for (const auto& h : hidden) {
		h.set(game);
		drawRepaintAll(game);
		EXPECT_NE(drawPixel(game, 60, 410), art.swaps[0]->pixel()) << h.what;
		// x = 145 lies just right of the bar's end at 143, where the bite is drawn.
		EXPECT_NE(drawPixel(game, 145, 410), art.swaps[1]->pixel()) << h.what << ": the bite";
		h.undo(game);
	}
	drawRepaintAll(game);
	EXPECT_EQ(drawPixel(game, 145, 410), art.swaps[1]->pixel()) << "the bite sits at the bar's end";
}
