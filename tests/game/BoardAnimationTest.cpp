#include "BoardTestSupport.h"

#include "engine/video/Rect.h"
#include "game/ZBBoardView.h"

#include <array>

namespace {
// Stands in for the game's drawing: a cell shows picture type * 12 + frame,
// frames stepping every twelfth of the explosion; blanks and holes show none.
class FakeView : public ZBBoardView {
public:
	QVSprite* getCellSprite(ZBCell& cell) override {
		++m_asked;
		if (cell.m_type <= TT_BLANK || cell.m_type > TT_WILD) {
			return nullptr;
		}
		int frame = 0;
		if (cell.m_isAnimating()) {
			frame = std::min(11, static_cast<int>(12.0f * cell.m_getAnimationProgress()));
		}
		return m_sprite(cell.m_type * 12 + frame);
	}
	void getSpriteSize(const QVSprite* sprite, int& width, int& height) override {
		const bool big = sprite == m_sprite(TT_WILD * 12);
		width = big ? 60 : 40;
		height = big ? 50 : 40;
	}
	HRect getArenaRect() override { return HRect(23, 17, 23 + 420, 17 + 400); }
	void  invalidateRect(const HRect& r) override { m_rects.push_back({ r.x1, r.y1, r.x2, r.y2 }); }

	QVSprite* m_sprite(int index) { return reinterpret_cast<QVSprite*>(&m_pictures[index]); }

	std::array<char, 16 * 12>       m_pictures{};
	std::vector<std::array<int, 4>> m_rects;
	int                             m_asked = 0;
};

}

TEST(BoardAnimationTest, CellAnimationProgressRunsFromZeroToJustBelowOne) {
	ZBCell cell;
	EXPECT_EQ(cell.m_type, TT_BLANK);
	EXPECT_FALSE(cell.m_isAnimating());
	EXPECT_EQ(cell.m_animationLength, 0);
	EXPECT_EQ(cell.m_animationLeft, 0);
	EXPECT_EQ(cell.m_cachedSprite, nullptr);
	EXPECT_FLOAT_EQ(cell.m_getAnimationProgress(), 0.0f);

	cell.m_setAnimation(true, 256);
	EXPECT_TRUE(cell.m_isAnimating());
	EXPECT_EQ(cell.m_animationLength, 256);
	EXPECT_EQ(cell.m_animationLeft, 256);
	EXPECT_FLOAT_EQ(cell.m_getAnimationProgress(), 0.0f);
	cell.m_animationLeft = 0;
	EXPECT_FLOAT_EQ(cell.m_getAnimationProgress(), 256.0f / 257.0f);
	EXPECT_LT(cell.m_getAnimationProgress(), 1.0f);
	cell.m_setAnimation(false, 0);
	EXPECT_FALSE(cell.m_isAnimating());
	EXPECT_EQ(cell.m_animationLeft, 0);
}

TEST(BoardAnimationTest, CountdownStopsAtZeroAndKeepsTheCellExploding) {
	ScriptedRNG rng;
	ZBBoard     board(rng);
	s_fillSettled(board);
	s_placeBlank(board, 0, 0);
	FakeView view;
	board.m_cells[2][3].m_setAnimation(true, 256);

	board.m_tickAnimations(view, 100);
	EXPECT_EQ(board.m_cells[2][3].m_animationLeft, 156);
	board.m_tickAnimations(view, 1000);
	EXPECT_EQ(board.m_cells[2][3].m_animationLeft, 0);
	EXPECT_TRUE(board.m_cells[2][3].m_isAnimating());
	// Still cells are left alone; every cell is asked for its picture.
	EXPECT_EQ(board.m_cells[2][2].m_animationLeft, 0);
	EXPECT_EQ(view.m_asked, 2 * 36);
	EXPECT_EQ(board.m_cells[2][3].m_cachedSprite, view.m_sprite(s_settledKind(3, 2) * 12 + 11));
}

TEST(BoardAnimationTest, OnlyTheBoxOfChangedCellsIsRepainted) {
	ScriptedRNG rng;
	ZBBoard     board(rng);
	s_fillSettled(board);
	s_placeBlank(board, 0, 0);
	FakeView view;

	// The first tick gives every tile its picture: the whole board but the
	// blank's cell, which has none.
	board.m_tickAnimations(view, 0);
	ASSERT_EQ(view.m_rects.size(), 1u);
	EXPECT_EQ(view.m_rects[0], (std::array<int, 4>{ 23 + 84, 17 + 84, 23 + 84 + 5 * 42 + 40, 17 + 84 + 5 * 42 + 40 }));

	// Nothing changes: nothing to repaint.
	board.m_tickAnimations(view, 16);
	EXPECT_EQ(view.m_rects.size(), 1u);

	// Two exploding cells on row 3 change frame together.
	board.m_cells[3][1].m_setAnimation(true, 256);
	board.m_cells[3][4].m_setAnimation(true, 256);
	board.m_tickAnimations(view, 64);
	ASSERT_EQ(view.m_rects.size(), 2u);
	EXPECT_EQ(view.m_rects[1], (std::array<int, 4>{ 107 + 42, 101 + 3 * 42, 107 + 4 * 42 + 40, 101 + 3 * 42 + 40 }));

	// A cell that loses its picture is measured by the picture it had.
	board.m_cells[0][5].m_type = TT_WILD;
	board.m_tickAnimations(view, 0);
	board.m_cells[0][5].m_type = TT_HOLE;
	board.m_tickAnimations(view, 0);
	ASSERT_EQ(view.m_rects.size(), 4u);
	EXPECT_EQ(view.m_rects[3], (std::array<int, 4>{ 107 + 5 * 42, 101, 107 + 5 * 42 + 60, 101 + 50 }));
	EXPECT_EQ(board.m_cells[0][5].m_cachedSprite, nullptr);
}
