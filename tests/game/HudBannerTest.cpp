// The state banners over the arena and their numbers: the level read-out,
// the time bonus counting up and the start-level bonus, where each sits and
// which of them a pause hides.
#include <string>

#include <gtest/gtest.h>

#include "tests/game/DrawTestSupport.h"
#include "tests/support/FakeClock.h"

namespace {
class BannerTest : public ::testing::Test {
protected:
	void SetUp() override {
		m_game = m_draw.get();
		ASSERT_NE(m_game, nullptr) << m_draw.why();
		drawResetToPlay(*m_game);
	}
	void TearDown() override {
		if (m_game != nullptr) {
			m_game->m_setPaused(false);
			m_game->m_state = GS_PLAYING;
		}
	}
	// Digit d (or the comma) drawn with its top-left at (x, y).
	::testing::AssertionResult digitAt(char d, int x, int y) {
		QVSprite& s = m_game->m_sprites[d == ',' ? SPR_FONT_COMMA : SPR_FONT_ZERO + (d - '0')];
		return drawShowsSpriteAt(*m_game, s, x, y, HRect(0, 0, 640, 480));
	}

	DrawGame m_draw;
	Zorbin*  m_game = nullptr;
};
} // namespace

TEST_F(BannerTest, LevelIntroShowsTheBannerAndTheNumberAfterIt) {
	m_game->m_state = GS_LEVEL_INTRO;
	m_game->m_levelIndex = 11;
	m_game->m_animLength = 3000;
	m_game->m_animLeft = 2000;
	drawRepaintAll(*m_game);
	QVSprite& banner = m_game->m_sprites[SPR_LEVEL];
	EXPECT_TRUE(drawShowsSpriteAt(*m_game, banner, 181, 172, HRect(0, 0, 640, 480)));
	// "12" starts 18 px right of the banner.
	const int x = 181 + banner.getWidth() + 18 * 2;
	EXPECT_TRUE(digitAt('2', x, 172));
	EXPECT_TRUE(digitAt('1', x - 18, 172));

	m_game->m_setPaused(true);
	drawRepaintAll(*m_game);
	EXPECT_FALSE(drawShowsSpriteAt(*m_game, banner, 181, 172, HRect(0, 0, 640, 480))) << "hidden while paused";
	EXPECT_FALSE(digitAt('2', x, 172));
}

TEST_F(BannerTest, TimeBonusCountsUpByTheFractionOfItsAnimation) {
	m_game->m_state = GS_TIME_BONUS;
	m_game->m_timeBonus = 1500;
	m_game->m_animLength = 2000;
	m_game->m_animLeft = 500; // three quarters done: 1125
	drawRepaintAll(*m_game);
	EXPECT_TRUE(drawShowsSpriteAt(*m_game, m_game->m_sprites[SPR_TIME_BONUS], 151, 172, HRect(0, 0, 640, 480)));
	// Four characters: x = 23 + (420 + 18 x 2) / 2 = 251, y = 420 / 2.
	EXPECT_TRUE(digitAt('5', 251, 210));
	EXPECT_TRUE(digitAt('2', 233, 210));
	EXPECT_TRUE(digitAt('1', 215, 210));
	EXPECT_TRUE(digitAt(',', 201, 213));
	EXPECT_TRUE(digitAt('1', 188, 210));

	m_game->m_animLeft = 2000; // just started: 0
	drawRepaintAll(*m_game);
	EXPECT_TRUE(digitAt('0', 23 + 420 / 2, 210));

	m_game->m_state = GS_BONUS_SHOWN; // the whole bonus stays
	drawRepaintAll(*m_game);
	EXPECT_TRUE(digitAt('0', 251, 210));
	EXPECT_TRUE(digitAt('5', 215, 210));

	m_game->m_setPaused(true);
	drawRepaintAll(*m_game);
	EXPECT_FALSE(digitAt('0', 251, 210)) << "hidden while paused";
}

TEST_F(BannerTest, StartBonusStandsWhereTheTimeBonusFormulaWouldNot) {
	m_game->m_state = GS_START_BONUS;
	m_game->m_startBonusShown = 300000;
	m_game->m_animLength = 2000;
	m_game->m_animLeft = 1000;
	drawRepaintAll(*m_game);
	EXPECT_TRUE(drawShowsSpriteAt(*m_game, m_game->m_sprites[SPR_STARTLEVEL_BONUS], 143, 172, HRect(0, 0, 640, 480)));
	// Six characters: x = 23 + (420 + 18 x 6) / 2 = 287 (the time bonus would put them at 260).
	EXPECT_TRUE(digitAt('0', 287, 210));
	EXPECT_TRUE(digitAt('3', 287 - 99, 210));

	m_game->m_setPaused(true); // the start bonus shows over the pause picture
	drawRepaintAll(*m_game);
	EXPECT_TRUE(digitAt('0', 287, 210));
	EXPECT_TRUE(drawShowsSpriteAt(*m_game, m_game->m_sprites[SPR_STARTLEVEL_BONUS], 143, 172, HRect(0, 0, 640, 480)));

	m_game->m_setPaused(false);
	m_game->m_state = GS_TIME_BONUS;
	m_game->m_timeBonus = 300000;
	m_game->m_animLeft = 0;
	m_game->m_animLength = 0; // no length: the whole bonus, no division by zero
	drawRepaintAll(*m_game);
	EXPECT_TRUE(digitAt('0', 260, 210));
	EXPECT_TRUE(digitAt('3', 260 - 99, 210));
}

TEST_F(BannerTest, HudNumbersStandAtTheirRightMostDigit) {
	m_game->m_score = 1234567;
	m_game->m_levelIndex = 37;
	m_game->m_burstsToGo = 9;
	drawRepaintAll(*m_game);
	EXPECT_TRUE(digitAt('7', 595, 154));
	EXPECT_TRUE(digitAt('1', 595 - 126, 154));
	EXPECT_TRUE(digitAt('8', 550, 211)); // level 38
	EXPECT_TRUE(digitAt('3', 532, 211));
	EXPECT_TRUE(digitAt('9', 550, 267));
}
