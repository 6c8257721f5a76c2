/*
 * Checks how ZBBoard::m_setup and m_fillReserves lay out a fresh board: one blank in the top-left
 * corner, no matched line, the requested number of beans (TT_BLOCKER cells) placed by the colour
 * rules, and grid and reserve tiles taken only from the level's kinds. Most tests feed a
 * ScriptedRNG with the exact draws m_setup should take and then require the script to be empty,
 * which proves no draw was skipped or added. Others run seeded HMersenneTwisterRNG boards over
 * every level, or a RecordingRNG whose m_maxima lists the maximum passed to each draw.
 */
#include "BoardTestSupport.h"

#include <cstdlib>
#include <set>

namespace {
// True when the cells are the same or neighbours in any of the eight directions: (2, 3) and (3, 4)
// touch, (2, 3) and (4, 3) do not.
bool s_touching(int x1, int y1, int x2, int y2) {
	return std::abs(x1 - x2) <= 1 && std::abs(y1 - y2) <= 1;
}

// Tallies over the 6x6 grid only; the reserve row and column are not counted.
struct Counts {
	int blanks = 0;
	int beans = 0;
	int wildcards = 0;
};

Counts s_count(const ZBBoard& board) {
	Counts c;
	for (const auto& row : board.m_cells) {
		for (const ZBCell& cell : row) {
			// Each comparison adds 0 or 1 as a bool converted to int.
			c.blanks += cell.m_type == TT_BLANK;
			c.beans += cell.m_type == TT_BLOCKER;
			c.wildcards += cell.m_type == TT_WILD;
		}
	}
	return c;
}

// A no-match pattern for four or more colours: every row holds four kinds,
// every column two.
int s_patternKind(int x, int y) {
	// Moving right steps the kind by one and moving down by two, mod 4: row 0 reads 1 2 3 4 1 2,
	// row 1 reads 3 4 1 2 3 4, and (5, 5) gives (5 + 10) % 4 + 1 = 4.
	return (x + 2 * y) % 4 + 1;
}

// Queues the draws for one tile per grid cell in reading order, row by row, so the first full grid
// attempt yields the pattern.
void s_scriptPatternGrid(ScriptedRNG& rng) {
	for (int y = 0; y < ZBBoard::SIZE; ++y) {
		for (int x = 0; x < ZBBoard::SIZE; ++x) {
			rng.m_addCandy(s_patternKind(x, y));
		}
	}
}
}

TEST(BoardGenerationTest, EveryLevelStartsPlayableForManySeeds) {
	bool threeColourBeansTouched = false;
	for (size_t level = 0; level < s_levelBoards().size(); ++level) {
		const LevelBoard& lb = s_levelBoards()[level];
		// Reserve wildcards are allowed only on levels with four or more colours and at least one
		// bean, the same rule ReserveWildcardsNeedFourColoursAndBeans checks case by case.
		const bool        reserveWildcards = lb.colours >= 4 && lb.beans != 0;
		for (uint32_t s = 1; s <= 150; ++s) {
			HMersenneTwisterRNG rng;
			rng.seed(s * 2654435761u);
			ZBBoard board(rng);
			board.m_setup(lb.colours, lb.colourOffset, lb.beans, false);
			// Labels any failure below with the level, counted from one, and the seed.
			SCOPED_TRACE(testing::Message() << "level " << level + 1 << " seed " << s);

			const Counts c = s_count(board);
			ASSERT_EQ(c.blanks, 1);
			ASSERT_EQ(board.m_cells[0][0].m_type, TT_BLANK);
			ASSERT_EQ(board.m_blankX, 0);
			ASSERT_EQ(board.m_blankY, 0);
			ASSERT_TRUE(board.m_hasNoMatches());
			ASSERT_EQ(c.beans, lb.beans);
			// A wildcard on the grid is expected only for exactly four colours and one bean; every
			// other level has none.
			ASSERT_EQ(c.wildcards, (lb.colours == 4 && lb.beans == 1) ? 1 : 0);

			std::vector<std::pair<int, int>> beans;
			for (int y = 0; y < ZBBoard::SIZE; ++y) {
				for (int x = 0; x < ZBBoard::SIZE; ++x) {
					const ZBCell& cell = board.m_cells[y][x];
					ASSERT_FALSE(cell.m_isAnimating());
					const int t = cell.m_type;
					if (t == TT_BLOCKER || t == TT_WILD) {
						// Neither beans nor wildcards may sit in the 2x2 corner around the blank
						// at (0, 0).
						ASSERT_FALSE(x < 2 && y < 2) << x << "," << y;
					}
					if (t == TT_BLOCKER) {
						beans.emplace_back(x, y);
						if (lb.colours == 3) {
							ASSERT_TRUE(x == 5 || y == 5) << x << "," << y;
						}
					} else if (t != TT_BLANK && t != TT_WILD) {
						// An ordinary tile must lie in colourOffset + 1 to colourOffset + colours;
						// offset 7 with six colours allows 8 to 13.
						ASSERT_GE(t, lb.colourOffset + 1);
						ASSERT_LE(t, lb.colourOffset + lb.colours);
					}
				}
			}
			// Every pair of beans is compared; on three-colour levels touching is only recorded,
			// on the others it fails at once.
			for (size_t i = 0; i < beans.size(); ++i) {
				for (size_t j = i + 1; j < beans.size(); ++j) {
					const bool touch = s_touching(beans[i].first, beans[i].second, beans[j].first, beans[j].second);
					if (lb.colours == 3) {
						threeColourBeansTouched = threeColourBeansTouched || touch;
					} else {
						ASSERT_FALSE(touch);
					}
				}
			}
			for (int i = 0; i < ZBBoard::SIZE; ++i) {
				// Both reserve arrays are held to the same kind range, with wildcards passing only
				// where reserveWildcards holds.
				for (const ZBCell* cell : { &board.m_reserveColumn[i], &board.m_reserveRow[i] }) {
					ASSERT_FALSE(cell->m_isAnimating());
					if (cell->m_type == TT_WILD) {
						ASSERT_TRUE(reserveWildcards);
						continue;
					}
					ASSERT_GE(cell->m_type, lb.colourOffset + 1);
					ASSERT_LE(cell->m_type, lb.colourOffset + lb.colours);
				}
			}
		}
	}
	// The spacing rule is for four or more colours only.
	EXPECT_TRUE(threeColourBeansTouched);
}

// For each level, equal seeds must give equal grids and reserves and a neighbouring seed a
// different grid.
TEST(BoardGenerationTest, SameSeedGivesTheSameGridAndReserves) {
	for (const LevelBoard& lb : s_levelBoards()) {
		HMersenneTwisterRNG a;
		HMersenneTwisterRNG b;
		HMersenneTwisterRNG c;
		a.seed(4242);
		b.seed(4242);
		c.seed(4243);
		ZBBoard boardA(a);
		ZBBoard boardB(b);
		ZBBoard boardC(c);
		boardA.m_setup(lb.colours, lb.colourOffset, lb.beans, false);
		boardB.m_setup(lb.colours, lb.colourOffset, lb.beans, false);
		boardC.m_setup(lb.colours, lb.colourOffset, lb.beans, false);
		EXPECT_EQ(s_types(boardA), s_types(boardB));
		EXPECT_NE(s_types(boardA), s_types(boardC));
		// The two generators are still in step afterwards.
		EXPECT_EQ(a.randomInt(1000000), b.randomInt(1000000));
	}
}

// The tutorial layout on a three-colour level without beans costs no grid draws; the twelve
// recorded maxima are six pairs of a wildcard roll (35) and a kind draw (2), one pair per reserve
// column tile.
TEST(BoardGenerationTest, TutorialLayoutCostsOnlyTheReserveColumnDraws) {
	RecordingRNG rng(99);
	ZBBoard      board(rng);
	board.m_setup(3, 0, 0, true);

	const std::vector<uint32_t> expected = { 35, 2, 35, 2, 35, 2, 35, 2, 35, 2, 35, 2 };
	EXPECT_EQ(rng.m_maxima, expected);

	// The fixed tutorial grid by [row][column], with the blank (0) at (0, 0).
	const Grid layout = {
		{ 0, 1, 1, 1, 1, 1 }, { 2, 3, 3, 1, 1, 3 }, { 1, 2, 3, 3, 1, 2 },
		{ 3, 2, 1, 1, 3, 1 }, { 1, 2, 3, 1, 2, 3 }, { 1, 2, 1, 3, 2, 3 },
	};
	for (int y = 0; y < ZBBoard::SIZE; ++y) {
		for (int x = 0; x < ZBBoard::SIZE; ++x) {
			EXPECT_EQ(board.m_cells[y][x].m_type, layout[y][x]) << x << "," << y;
			EXPECT_FALSE(board.m_cells[y][x].m_isAnimating());
			EXPECT_EQ(board.m_cells[y][x].m_animationLength, 0);
			EXPECT_EQ(board.m_cells[y][x].m_animationLeft, 0);
		}
	}
	EXPECT_EQ(board.m_blankX, 0);
	EXPECT_EQ(board.m_blankY, 0);
	// The reserve row takes no draws and matches the next test's despite a different seed, so the
	// tutorial flag fixes it.
	const std::vector<int> reserveRow = { 1, 2, 1, 3, 3, 3 };
	for (int x = 0; x < ZBBoard::SIZE; ++x) {
		EXPECT_EQ(board.m_reserveRow[x].m_type, reserveRow[x]);
		EXPECT_FALSE(board.m_reserveRow[x].m_isAnimating());
		EXPECT_EQ(board.m_reserveRow[x].m_animationLeft, 0);
	}
}

// With a bean requested the tutorial flag no longer fixes the grid, yet the reserve row still
// comes out as the fixed sequence.
TEST(BoardGenerationTest, TutorialFlagOnOtherLevelsStillDrawsARandomGrid) {
	RecordingRNG rng(7);
	ZBBoard      board(rng);
	board.m_setup(3, 0, 1, true);
	// At least one full attempt of 72 draws, a bean, and the reserve column.
	EXPECT_GE(rng.m_maxima.size(), 72u + 2u + 12u);
	EXPECT_EQ(s_count(board).beans, 1);
	const std::vector<int> reserveRow = { 1, 2, 1, 3, 3, 3 };
	for (int x = 0; x < ZBBoard::SIZE; ++x) {
		EXPECT_EQ(board.m_reserveRow[x].m_type, reserveRow[x]);
	}
}

TEST(BoardGenerationTest, FourColoursOneBeanDrawsInTheFixedOrder) {
	ScriptedRNG rng;
	s_scriptPatternGrid(rng);
	// Spots are drawn as x then y; (0, 0) and (1, 1) fall in the blank's corner and are drawn
	// again.
	rng.m_add({ 0, 0, 1, 1, 3, 2 }); // bean: two corner spots rejected, then (3, 2)
	rng.m_add({ 3, 2, 0, 1, 4, 4 }); // wildcard: the bean's spot, the corner, then (4, 4)
	rng.m_add({ 35 });               // reserve column 0: a wildcard costs one draw
	// The other eleven reserve tiles: reserve column 1 to 5 take i = 1 to 5, then reserve row 0 to
	// 5 take i = 6 to 11, each of kind i % 4 + 1.
	for (int i = 1; i < 12; ++i) {
		rng.m_addCandy(i % 4 + 1);
	}

	ZBBoard board(rng);
	board.m_setup(4, 0, 1, false);
	// An empty script proves m_setup took exactly the draws queued above, in that order.
	EXPECT_TRUE(rng.m_script.empty()) << rng.m_script.size() << " scripted draws left";

	EXPECT_EQ(board.m_cells[2][3].m_type, TT_BLOCKER);
	EXPECT_EQ(board.m_cells[4][4].m_type, TT_WILD);
	EXPECT_EQ(board.m_cells[0][0].m_type, TT_BLANK);
	EXPECT_EQ(board.m_cells[5][5].m_type, s_patternKind(5, 5));
	EXPECT_EQ(board.m_reserveColumn[0].m_type, TT_WILD);
	EXPECT_EQ(board.m_reserveColumn[1].m_type, 2);
	EXPECT_EQ(board.m_reserveRow[5].m_type, 4); // the twelfth reserve tile, i = 11
}

TEST(BoardGenerationTest, BeanSpotsAreRejectedByTheColourRules) {
	struct Case {
		int                   colours;
		int                   beans;
		// Every rejected pair costs another two draws, so the script must end exactly on the
		// accepted pair.
		std::vector<uint32_t> spots;          // x, y pairs, the last one accepted
		int                   firstX, firstY; // where the first bean goes
	};
	const Case cases[] = {
		// Three colours: only the last column or the last row.
		{ 3, 1, { 2, 3, 4, 4, 5, 2 }, 5, 2 },
		{ 3, 1, { 3, 5 }, 3, 5 },
		// More colours: anywhere outside the blank's corner.
		{ 5, 1, { 1, 1, 2, 3 }, 2, 3 },
	};
	for (const Case& c : cases) {
		ScriptedRNG rng;
		for (int i = 0; i < 36; ++i) {
			// Row y starts at 6 * y, so cell (x, y) gets (x + y) % 3 + 1: diagonal stripes with no
			// full line.
			rng.m_addCandy((i + i / 6) % 3 + 1);
		}
		rng.m_add(c.spots);
		// Twelve reserve tiles, six for the column and six for the row.
		for (int i = 0; i < 12; ++i) {
			rng.m_addCandy(1);
		}
		ZBBoard board(rng);
		board.m_setup(c.colours, 0, c.beans, false);
		EXPECT_TRUE(rng.m_script.empty());
		EXPECT_EQ(board.m_cells[c.firstY][c.firstX].m_type, TT_BLOCKER);
	}
}

TEST(BoardGenerationTest, SpacedBeansSkipTheNeighbourhoodOfEarlierBeans) {
	ScriptedRNG rng;
	s_scriptPatternGrid(rng);
	// With five colours and three beans each bean must not touch an earlier one.
	rng.m_add({ 3, 3 });                         // first bean
	// (3, 3) is the first bean's own spot and the other four pairs are its diagonal neighbours.
	rng.m_add({ 3, 3, 4, 4, 2, 2, 4, 2, 2, 4 }); // own spot and every touching spot rejected
	rng.m_add({ 5, 5 });                         // second bean two cells away
	// (4, 4) touches both beans and (4, 5) touches (5, 5), so the third bean lands at (0, 3).
	rng.m_add({ 4, 4, 4, 5, 0, 3 });             // touching the beans, then (0, 3)
	for (int i = 0; i < 12; ++i) {
		rng.m_addCandy(1);
	}
	ZBBoard board(rng);
	board.m_setup(5, 0, 3, false);
	EXPECT_TRUE(rng.m_script.empty()) << rng.m_script.size() << " scripted draws left";
	EXPECT_EQ(board.m_cells[3][3].m_type, TT_BLOCKER);
	EXPECT_EQ(board.m_cells[5][5].m_type, TT_BLOCKER);
	EXPECT_EQ(board.m_cells[3][0].m_type, TT_BLOCKER);
	EXPECT_EQ(s_count(board).beans, 3);
}

// The first attempt puts kind 2 everywhere and is thrown away whole; the second draws a full grid
// of stripes (x + y) % 3 + 1.
TEST(BoardGenerationTest, AGridWithAFullLineIsDrawnAgain) {
	ScriptedRNG rng;
	for (int i = 0; i < 36; ++i) {
		rng.m_addCandy(2); // every row and column full
	}
	for (int y = 0; y < ZBBoard::SIZE; ++y) {
		for (int x = 0; x < ZBBoard::SIZE; ++x) {
			rng.m_addCandy((x + y) % 3 + 1);
		}
	}
	for (int i = 0; i < 12; ++i) {
		rng.m_addCandy(3);
	}
	ZBBoard board(rng);
	board.m_setup(3, 0, 0, false);
	EXPECT_TRUE(rng.m_script.empty());
	// Two grid attempts of 72 draws each plus 24 for twelve reserve tiles, two draws per tile.
	EXPECT_EQ(rng.m_maxima.size(), 72u + 72u + 24u);
	// Stripe kinds: (1, 1) gives 2 % 3 + 1 = 3 and (4, 5) gives 9 % 3 + 1 = 1.
	EXPECT_EQ(board.m_cells[1][1].m_type, 3);
	EXPECT_EQ(board.m_cells[5][4].m_type, 1);
	EXPECT_TRUE(board.m_hasNoMatches());
}

// Sets m_colours and m_blackJellyBeans directly and calls m_fillReserves alone; a roll of 35 makes
// a wildcard in one draw where allowed, otherwise a kind draw of 1 follows and gives kind 2 with
// the default offset of 0.
TEST(BoardGenerationTest, ReserveWildcardsNeedFourColoursAndBeans) {
	struct Case {
		int  colours;
		int  beans;
		bool wildcard;
	};
	const Case cases[] = { { 4, 1, true }, { 6, 3, true }, { 3, 3, false }, { 6, 0, false }, { 4, 0, false } };
	for (const Case& c : cases) {
		ScriptedRNG rng;
		ZBBoard     board(rng);
		board.m_colours = c.colours;
		board.m_blackJellyBeans = c.beans;
		for (int i = 0; i < 12; ++i) {
			// The wildcard roll, and the kind when the roll does not count.
			rng.m_add({ 35 });
			if (!c.wildcard) {
				rng.m_add({ 1 });
			}
		}
		board.m_fillReserves(false);
		EXPECT_TRUE(rng.m_script.empty());
		for (int i = 0; i < ZBBoard::SIZE; ++i) {
			EXPECT_EQ(board.m_reserveColumn[i].m_type, c.wildcard ? TT_WILD : 2);
			EXPECT_EQ(board.m_reserveRow[i].m_type, c.wildcard ? TT_WILD : 2);
		}
	}
}
