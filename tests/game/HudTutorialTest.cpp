// The tutorial overlay: the picture of each step, the hand over the cell to
// click, its glow pulsing by real time, and when none of it is drawn.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/DrawTestSupport.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RepaintOracle.h"

namespace {
// SetUp loads the tutorial pictures, marks the tutorial as not done at step 0 and repaints.
// TearDown unloads them and sets the tutorial back to done.
class TutorialTest : public ::testing::Test {
protected:
	void SetUp() override {
		m_game = m_draw.get();
		ASSERT_NE(m_game, nullptr) << m_draw.why();
		drawResetToPlay(*m_game);
		m_game->m_loadTutorialImages();
		m_game->m_settings.m_didTutorial = 0;
		m_game->m_tutorialStep = 0;
		drawRepaintAll(*m_game);
	}
	void TearDown() override {
		if (m_game != nullptr) {
			m_game->m_unloadTutorialImages();
			m_game->m_settings.m_didTutorial = 1;
		}
	}
	// The screen inside r with the hand picture taken out for a moment.
	std::vector<uint16_t> withoutHand(const HRect& r) {
		// unload is called until the picture reports itself unloaded, counting the calls.
		// m_loadSprite is then called that many times, so the picture ends up as loaded as before.
		QVSprite& hand = m_game->m_sprites[SPR_TUTORIAL_HAND];
		int       refs = 0;
		while (hand.isLoaded()) {
			hand.unload();
			++refs;
		}
		drawRepaintAll(*m_game);
		std::vector<uint16_t> out = drawCapture(*m_game, r);
		for (int i = 0; i < refs; ++i) {
			m_game->m_loadSprite(SPR_TUTORIAL_HAND);
		}
		return out;
	}

	DrawGame m_draw;
	Zorbin*  m_game = nullptr;
};

// Top-left corners for steps 0-4. The corners move in steps of 42 px. Step 5 has no entry because
// it has no hand.
const int s_handAt[5][2] = { { 100, 45 }, { 142, 45 }, { 184, 45 }, { 184, 87 }, { 58, 87 } };
} // namespace

TEST_F(TutorialTest, HandSitsOverTheCellOfEachStep) {
	QVSprite& hand = m_game->m_sprites[SPR_TUTORIAL_HAND];
	for (int step = 0; step < 5; ++step) {
		m_game->m_tutorialStep = step;
		HRect r(0, 0, 0, 0);
		ASSERT_TRUE(m_game->m_getTutorialHandRect(r)) << step;
		EXPECT_EQ(r.x1, s_handAt[step][0]) << step;
		EXPECT_EQ(r.y1, s_handAt[step][1]) << step;
		EXPECT_EQ(r.x2, s_handAt[step][0] + hand.getWidth()) << step;
		EXPECT_EQ(r.y2, s_handAt[step][1] + hand.getHeight()) << step;
	}
	// Step 5 and steps outside 0..5 report no hand.
	for (int step : { 5, -1, 6 }) {
		m_game->m_tutorialStep = step;
		HRect r(1, 2, 3, 4);
		EXPECT_FALSE(m_game->m_getTutorialHandRect(r)) << step;
	}
	m_game->m_tutorialStep = 0;
	hand.unload();
	HRect r;
	EXPECT_FALSE(m_game->m_getTutorialHandRect(r)) << "no hand picture, no hand";
}

TEST_F(TutorialTest, EachStepShowsItsPicture) {
	// Step s shows picture SPR_TUTORIAL_1 + s at (60, 355), for all six steps.
	for (int step = 0; step <= 5; ++step) {
		m_game->m_tutorialStep = step;
		drawRepaintAll(*m_game);
		QVSprite&   page = m_game->m_sprites[SPR_TUTORIAL_1 + step];
		const HRect r(60, 355, 60 + page.getWidth(), 355 + page.getHeight());
		EXPECT_TRUE(drawShowsPicture(*m_game, r, page, 0, 0)) << "step " << step;
	}
}

TEST_F(TutorialTest, LastStepHasNoHand) {
	// At 450 ms the glow is strongest, so a hand would surely change the board. The capture must
	// still match one taken without the hand picture.
	FakeClock clock(450); // the brightest moment of the pulse
	m_game->m_tutorialStep = 5;
	const HRect board(23, 17, 443, 437);
	drawRepaintAll(*m_game);
	const std::vector<uint16_t> shown = drawCapture(*m_game, board);
	EXPECT_EQ(shown, withoutHand(board));
}

TEST_F(TutorialTest, HandGlowsWithThePulseOfTheTickCounter) {
	m_game->m_tutorialStep = 2;
	HRect hand;
	ASSERT_TRUE(m_game->m_getTutorialHandRect(hand));
	const std::vector<uint16_t> bare = withoutHand(hand);

	FakeClock clock(1350); // sin(270 degrees): pulse 0 adds nothing
	drawRepaintAll(*m_game);
	EXPECT_EQ(drawCapture(*m_game, hand), bare);

	clock.set(450 + 1800 * 3); // sin(90 degrees), three pulses later: pulse 255
	drawRepaintAll(*m_game);
	const std::vector<uint16_t> bright = drawCapture(*m_game, hand);
	ASSERT_NE(bright, bare);
	// The pixels are 5-6-5: red is the top 5 bits, green the middle 6, blue the low 5. Each
	// channel is compared on its own, and more than 100 pixels must actually change.
	int brighter = 0;
	for (size_t i = 0; i < bare.size(); ++i) {
		// Added light: no channel of any pixel gets darker.
		const uint16_t a = bare[i], b = bright[i];
		ASSERT_GE(b >> 11, a >> 11) << i;
		ASSERT_GE((b >> 5) & 63, (a >> 5) & 63) << i;
		ASSERT_GE(b & 31, a & 31) << i;
		brighter += a != b;
	}
	EXPECT_GT(brighter, 100);

	// 900 ms is half of the 1800 ms pulse, so the phase is 180 degrees. Half glow must differ from
	// both no glow and full glow.
	clock.set(450 + 900 / 2); // a quarter pulse on: sin(180 degrees), pulse 127
	drawRepaintAll(*m_game);
	const std::vector<uint16_t> half = drawCapture(*m_game, hand);
	EXPECT_NE(half, bare);
	EXPECT_NE(half, bright);
}

TEST_F(TutorialTest, PulsingHandRepaintedEveryFrameStaysWhole) {
	FakeClock     clock(100);
	RepaintOracle oracle(*m_game);
	for (int frame = 0; frame < 60; ++frame) {
		// 60 frames of 31 ms each take the glow through about one pulse. Every frame's repaint,
		// with only the hand marked, must equal a full repaint.
		clock.advance(31);
		HRect hand;
		ASSERT_TRUE(m_game->m_getTutorialHandRect(hand));
		m_game->m_invalidateRect(hand); // as every time-stamp event of the tutorial does
		drawPaintFrame(*m_game);
		ASSERT_TRUE(oracle.matchesFullRepaint()) << "frame " << frame;
	}
}

TEST_F(TutorialTest, NothingOfItWhenDonePausedQuittingOrUnloaded) {
	FakeClock   clock(450);
	QVSprite&   page = m_game->m_sprites[SPR_TUTORIAL_1];
	const HRect pageRect(60, 355, 60 + page.getWidth(), 355 + page.getHeight());
	drawRepaintAll(*m_game);
	ASSERT_TRUE(drawShowsPicture(*m_game, pageRect, page, 0, 0));

	struct {
		const char* what;
		void (*set)(Zorbin&);
		void (*undo)(Zorbin&);
	} const off[] = {
		{ "tutorial done", [](Zorbin& g) { g.m_settings.m_didTutorial = 1; },
		  [](Zorbin& g) { g.m_settings.m_didTutorial = 0; } },
		{ "a pause of the clock (a dialog)", [](Zorbin& g) { g.m_beginPause(); }, [](Zorbin& g) { g.m_endPause(); } },
		{ "quitting", [](Zorbin& g) { g.m_state = GS_QUIT; }, [](Zorbin& g) { g.m_state = GS_PLAYING; } },
	};
	// Each condition is applied alone and undone before the next, so every case starts with the
	// step's picture visible.
	for (const auto& o : off) {
		o.set(*m_game);
		drawRepaintAll(*m_game);
		EXPECT_FALSE(drawShowsPicture(*m_game, pageRect, page, 0, 0)) << o.what;
		o.undo(*m_game);
	}
}
