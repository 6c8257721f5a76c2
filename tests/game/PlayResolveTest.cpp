// The board's verdict applied to the game: points times the level, time per
// burst up to the cap, bursts to go, the sounds, and the score pop-ups.
#include "tests/game/PlayTestSupport.h"

#include <climits>

namespace {
using PlayResolve = PlayTest;

// A quiet grid whose rows `rows` are all of one kind (the blank stays at
// (0, 0), out of them).
void s_fullRows(Grid& grid, std::initializer_list<int> rows, int kind = TT_ORANGE) {
	// Row 0 must not be in `rows`, or the blank at (0, 0) would be overwritten.
	s_quietGrid(grid);
	for (int y : rows) {
		for (int x = 0; x < ZBBoard::SIZE; ++x) {
			grid[y][x] = kind;
		}
	}
}

TEST_F(PlayResolve, TwoLinesOnLevelThreeAddEightSecondsTriplePointsAndCountTwice) {
	m_playLevel(3);
	Grid grid;
	s_fullRows(grid, { 4, 5 });
	// Put straight on the board, with no time stamp, so the resolve sees exactly this grid.
	s_setGrid(game().m_board, grid);
	game().m_timeLeft = 100.0f;
	// The pop-up starts at this point.
	game().m_clickPos = { 200, 300 };
	const uint32_t scoreBefore = game().m_score;
	// Set true so the false below shows that m_resolveBoard writes it.
	bool           wildcard = true;
	game().m_resolveBoard(wildcard);
	EXPECT_FALSE(wildcard);
	ASSERT_EQ(GS_BURSTING, game().m_state);
	EXPECT_EQ(256, game().m_animLeft);
	EXPECT_EQ(256, game().m_animLength);
	// Four seconds for each of the two lines: 100 + 8 = 108.
	EXPECT_EQ(108.0f, game().m_timeLeft);
	// 60 points a line times level 3: 2 * 60 * 3 = 360.
	EXPECT_EQ(scoreBefore + 2 * 60 * 3, game().m_score);
	EXPECT_EQ(3, game().m_burstsToGo);
	// The pop-up takes slot 0 at the click point and shows 360, with an upward pull of 200 for
	// 2000 ms.
	const ZBScorePopup& popup = game().m_popups[0];
	EXPECT_EQ(360, popup.m_value);
	EXPECT_EQ(200.0f, popup.m_x);
	EXPECT_EQ(300.0f, popup.m_prevY);
	EXPECT_EQ(-200.0f, popup.m_ay);
	EXPECT_EQ(2000, popup.m_msLeft);
	m_expectOneSound("burst.wav", 128);
}

TEST_F(PlayResolve, TheTimerNeverPassesTheLevelsLimit) {
	m_playLevel(3);
	Grid grid;
	s_fullRows(grid, { 4, 5 });
	s_setGrid(game().m_board, grid);
	// 475 + 8 = 483 is held down to level 3's limit of 480.
	game().m_timeLeft = 475.0f;
	bool wildcard;
	game().m_resolveBoard(wildcard);
	EXPECT_EQ(480.0f, game().m_timeLeft);
}

// Which sounds a burst plays: "one more to go" only as the count reaches
// exactly 1 outside the tutorial, and then the burst at half volume.
struct BurstSoundCase {
	const char*                              name;
	int                                      burstsToGo;
	bool                                     bean;
	int                                      didTutorial;
	// The expected sounds in order, as a name and a volume.
	std::vector<std::pair<std::string, int>> sounds;
};

class PlayBurstSounds : public PlayTest, public ::testing::WithParamInterface<BurstSoundCase> {};

TEST_P(PlayBurstSounds, FollowTheCountAndTheBean) {
	const BurstSoundCase& c = GetParam();
	m_playLevel(5);
	game().m_settings.m_didTutorial = c.didTutorial;
	game().m_burstsToGo = c.burstsToGo;
	Grid grid;
	s_fullRows(grid, { 5 });
	if (c.bean) {
		// A TT_BLOCKER and a TT_WILD inside row 5; the row still bursts.
		grid[5][2] = TT_BLOCKER;
		grid[5][4] = TT_WILD;
	}
	s_setGrid(game().m_board, grid);
	bool wildcard;
	game().m_resolveBoard(wildcard);
	ASSERT_EQ(GS_BURSTING, game().m_state);
	std::vector<std::pair<std::string, int>> played;
	for (const PlayedSound& s : m_driver.takeSounds()) {
		played.emplace_back(s.name, s.volume);
	}
	EXPECT_EQ(c.sounds, played);
}

// From 2 the count reaches 1: "one more to go", then the burst at 64; from 4 or 1 only the burst
// at 128; with didTutorial 0 no "one more to go".
INSTANTIATE_TEST_SUITE_P(
		Table, PlayBurstSounds,
		::testing::Values(
				BurstSoundCase{ "LastButOne", 2, false, 1, { { "onemoretogo.ogg", 128 }, { "burst.wav", 64 } } },
				BurstSoundCase{
						"LastButOneWithABean", 2, true, 1, { { "onemoretogo.ogg", 128 }, { "bjbburst.ogg", 64 } } },
				BurstSoundCase{ "Plain", 4, false, 1, { { "burst.wav", 128 } } },
				BurstSoundCase{ "ABean", 4, true, 1, { { "bjbburst.ogg", 128 } } },
				BurstSoundCase{ "TheLast", 1, false, 1, { { "burst.wav", 128 } } },
				BurstSoundCase{ "LastButOneInTheTutorial", 2, false, 0, { { "burst.wav", 128 } } }),
		[](const ::testing::TestParamInfo<BurstSoundCase>& info) { return std::string(info.param.name); });

TEST_F(PlayResolve, ARefillTakes128MsAndAQuietBoardStaysInPlay) {
	m_playLevel(2);
	Grid grid;
	s_quietGrid(grid);
	s_setGrid(game().m_board, grid);
	bool wildcard;
	game().m_resolveBoard(wildcard);
	EXPECT_EQ(GS_PLAYING, game().m_state);
	// A cell of row 3 set animating and m_matchedRows[0] naming row 3: the next resolve refills
	// for 128 ms, silently.
	game().m_board.m_cells[3][3].m_setAnimation(true, 256);
	game().m_board.m_matchedRows[0] = 3;
	game().m_resolveBoard(wildcard);
	EXPECT_EQ(GS_REFILLING, game().m_state);
	EXPECT_EQ(128, game().m_animLength);
	EXPECT_TRUE(m_driver.takeSounds().empty());
}

TEST_F(PlayResolve, AFullPopUpTableDropsTheNumberButTheScoreCounts) {
	m_playLevel(2);
	for (ZBScorePopup& p : game().m_popups) {
		p.m_msLeft = 1500;
		p.m_value = 7;
	}
	Grid grid;
	s_fullRows(grid, { 5 });
	s_setGrid(game().m_board, grid);
	const uint32_t before = game().m_score;
	bool           wildcard;
	game().m_resolveBoard(wildcard);
	// 60 points times level 2 = 120, though no slot took the number.
	EXPECT_EQ(before + 120, game().m_score);
	for (const ZBScorePopup& p : game().m_popups) {
		EXPECT_EQ(7, p.m_value);
		EXPECT_EQ(1500, p.m_msLeft);
	}
	// The first slot that frees up takes the next one.
	game().m_popups[5].m_msLeft = 0;
	// Slot 5 is the only one with no time left, so it takes the 99 with a fresh 2000 ms.
	game().m_addScorePopup(99);
	EXPECT_EQ(99, game().m_popups[5].m_value);
	EXPECT_EQ(2000, game().m_popups[5].m_msLeft);
}

TEST_F(PlayResolve, PointsOnTheHighestLevelSaturateTheScore) {
	// The typed debug jump can reach level 2147483647.
	m_playLevel(2);
	// m_levelIndex INT_MAX - 1 plays level INT_MAX, so 60 points times the level passes both the
	// score's and the pop-up's range.
	game().m_levelIndex = INT_MAX - 1;
	game().m_score = 1000;
	Grid grid;
	s_fullRows(grid, { 5 });
	s_setGrid(game().m_board, grid);
	bool wildcard;
	game().m_resolveBoard(wildcard);
	EXPECT_EQ(UINT32_MAX, game().m_score);
	EXPECT_EQ(INT_MAX, game().m_popups[0].m_value);
	// A second burst from the saturated score stays at UINT32_MAX, without wrapping.
	s_setGrid(game().m_board, grid);
	game().m_resolveBoard(wildcard);
	EXPECT_EQ(UINT32_MAX, game().m_score);
}
}
