// Score pop-ups: the box each one marks dirty as it rises, the repaint of its
// last two places when it expires, and frames of several at once.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/DrawTestSupport.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RepaintOracle.h"

namespace {
// The memset zeroes every field not set here, so m_vx and m_ax start at 0. The previous place
// equals the current one, so the first dirty box covers one place only. A negative m_ay means the
// speed grows upward, towards smaller y.
ZBScorePopup s_popup(int value, float x, float y, float vy, int msLeft) {
	ZBScorePopup p;
	std::memset(&p, 0, sizeof p);
	p.m_value = value;
	p.m_x = x;
	p.m_y = y;
	p.m_prevX = x;
	p.m_prevY = y;
	p.m_vy = vy;
	p.m_ay = -200.0f;
	p.m_msLeft = msLeft;
	return p;
}

// The rectangles are turned into text so that a failed EXPECT_EQ prints both lists. An empty list
// prints as "nothing".
std::string s_str(const std::vector<HRect>& rects) {
	std::string s;
	for (const HRect& r : rects) {
		s += "(" + std::to_string(r.x1) + ", " + std::to_string(r.y1) + ")-(" + std::to_string(r.x2) + ", " +
				std::to_string(r.y2) + ") ";
	}
	return s.empty() ? "nothing" : s;
}

struct PopupBox {
	const char* what;
	int         value;
	int         left; // how far the box reaches left of the right-most digit's cell
};

// The right edge of each box is always x + 18 and its bottom y + 23. Only the left reach changes
// with the digit count, jumping where a comma comes in: 3 digits reach 36, 4 reach 72.
const PopupBox s_boxes[] = {
	{ "one_digit", 7, 0 },
	{ "two_digits", 42, 18 },
	{ "three_digits", 999, 36 },
	{ "four_digits", 1500, 72 },
	{ "five_digits", 99999, 90 },
	{ "six_digits", 100000, 126 },
	{ "seven_digits", 9999999, 126 },
	{ "eight_digits_reach_past_the_box", 12345678, 144 }, // '1' drawn 144 px left of '8'
	{ "ten_digits", 2000000000, 189 },
};

class PopupBoxWidth : public ::testing::TestWithParam<PopupBox> {};
} // namespace

TEST_P(PopupBoxWidth, RisingPopupMarksItsBoxAtBothPlaces) {
	DRAW_GAME_OR_SKIP(game);
	FakeClock clock(5000);
	drawResetToPlay(game);
	game.m_popups[0] = s_popup(GetParam().value, 400.0f, 300.0f, -100.0f, 2000);
	game.m_dirtyRects.clear();

	// 20 ms at -100 px/s moves the pop-up up by 2 px. The marked box runs from the new top at 298
	// to the old place's bottom at 300 + 23.
	game.m_updateScorePopups(20); // 2 px up: y 298
	EXPECT_EQ(s_str(drawDirty(game)), s_str({ HRect(400 - GetParam().left, 298, 400 + 18, 300 + 23) }));

	// Whatever the width, nothing of the number is left behind when it goes.
	RepaintOracle oracle(game);
	drawPaintFrame(game);
	ASSERT_TRUE(oracle.matchesFullRepaint());
	// Setting m_msLeft equal to the step makes it reach exactly 0 in this update, so the next
	// frame is the one after expiry.
	game.m_popups[0].m_msLeft = 20;
	game.m_updateScorePopups(20);
	EXPECT_EQ(game.m_popups[0].m_msLeft, 0);
	drawPaintFrame(game);
	EXPECT_TRUE(oracle.matchesFullRepaint());
}

INSTANTIATE_TEST_SUITE_P(Values, PopupBoxWidth, ::testing::ValuesIn(s_boxes),
						 [](const ::testing::TestParamInfo<PopupBox>& info) { return std::string(info.param.what); });

TEST(ScorePopup, ExpiryRepaintsItsLastTwoPlaces) {
	DRAW_GAME_OR_SKIP(game);
	FakeClock clock(5000);
	drawResetToPlay(game);
	// With 15 ms left and a 20 ms step, the time clamps to 0. The box then spans the last place at
	// 250 down to trunc(254.6) = 254 + 23.
	ZBScorePopup p = s_popup(1500, 300.0f, 250.0f, -150.0f, 15);
	p.m_prevY = 254.6f; // it moved from 254 to 250 in the last step
	game.m_popups[3] = p;
	game.m_dirtyRects.clear();

	game.m_updateScorePopups(20);
	EXPECT_EQ(game.m_popups[3].m_msLeft, 0);
	EXPECT_EQ(s_str(drawDirty(game)), s_str({ HRect(300 - 72, 250, 300 + 18, 254 + 23) }));
	EXPECT_EQ(game.m_popups[3].m_y, 250.0f) << "an expiring pop-up does not move";
}

TEST(ScorePopup, NewPopupIsPaintedWholeBeforeItMoves) {
	DRAW_GAME_OR_SKIP(game);
	FakeClock clock(5000);
	drawResetToPlay(game);
	RepaintOracle oracle(game);
	// As a burst leaves it: at the click, no speed yet, rising ever faster.
	game.m_popups[0] = s_popup(1500, 320.0f, 220.0f, 0.0f, 2000);
	game.m_dirtyRects.clear();
	game.m_updateScorePopups(16);
	EXPECT_EQ(s_str(drawDirty(game)), s_str({ HRect(320 - 72, 220, 320 + 18, 220 + 23) }));
	drawPaintFrame(game);
	EXPECT_TRUE(oracle.matchesFullRepaint()) << "all four digits and the comma, not only the last digit";
}

TEST(ScorePopup, MovesByOneEulerStep) {
	DRAW_GAME_OR_SKIP(game);
	drawResetToPlay(game);
	// A 500 ms step is 0.5 s. The place uses the old speeds: x = 100 + 10 × 0.5 = 105 and y = 200
	// - 40 × 0.5 = 180. Then the speeds change: vx = 10 + 5 × 0.5 = 12.5 and vy = -40 - 200 × 0.5
	// = -140.
	ZBScorePopup p = s_popup(50, 100.0f, 200.0f, -40.0f, 1000);
	p.m_vx = 10.0f;
	p.m_ax = 5.0f;
	game.m_popups[1] = p;
	game.m_updateScorePopups(500);
	const ZBScorePopup& q = game.m_popups[1];
	EXPECT_EQ(q.m_msLeft, 500);
	EXPECT_FLOAT_EQ(q.m_prevX, 100.0f);
	EXPECT_FLOAT_EQ(q.m_prevY, 200.0f);
	EXPECT_FLOAT_EQ(q.m_x, 105.0f); // the old speeds move it
	EXPECT_FLOAT_EQ(q.m_y, 180.0f);
	EXPECT_FLOAT_EQ(q.m_vx, 12.5f); // then the speeds change
	EXPECT_FLOAT_EQ(q.m_vy, -140.0f);
}

TEST(ScorePopup, SeveralRisingAndExpiringLeaveNoDigitBehind) {
	DRAW_GAME_OR_SKIP(game);
	FakeClock clock(5000);
	drawResetToPlay(game);
	RepaintOracle oracle(game);
	// The lifetimes run from 400 to 1450 ms, and 120 frames of 17 ms make 2040 ms. So every pop-up
	// rises and expires inside the loop, with each frame checked against a full repaint.
	const int     values[8] = { 150, 1500, 25, 999, 1000, 12345, 7, 300000 };
	for (int i = 0; i < 8; ++i) {
		game.m_popups[i] = s_popup(values[i], 150.0f + 40 * i, 330.0f - 10 * i, 0.0f, 400 + 150 * i);
	}
	for (int frame = 0; frame < 120; ++frame) {
		game.m_updateScorePopups(17);
		drawPaintFrame(game);
		ASSERT_TRUE(oracle.matchesFullRepaint()) << "frame " << frame;
	}
	for (const ZBScorePopup& p : game.m_popups) {
		EXPECT_EQ(p.m_msLeft, 0);
	}
}

TEST(ScorePopup, NoneIsDrawnWhilePaused) {
	DRAW_GAME_OR_SKIP(game);
	FakeClock clock(5000);
	drawResetToPlay(game);
	// The value 8 has a single digit, so finding the '8' picture at (300, 250) is enough to tell
	// whether the pop-up is drawn.
	game.m_popups[0] = s_popup(8, 300.0f, 250.0f, 0.0f, 2000);
	drawRepaintAll(game);
	QVSprite& eight = game.m_sprites[SPR_FONT_ZERO + 8];
	ASSERT_TRUE(drawShowsSpriteAt(game, eight, 300, 250, HRect(0, 0, 640, 480)));
	game.m_setPaused(true);
	drawRepaintAll(game);
	EXPECT_FALSE(drawShowsSpriteAt(game, eight, 300, 250, HRect(0, 0, 640, 480)));
	game.m_setPaused(false);
}
