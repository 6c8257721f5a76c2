// Pictures smaller than the layout expects: the background, arena and pause
// pictures are drawn from fixed source rectangles, which must stay inside
// the picture that was loaded (the address sanitizer build watches the reads).
#include <gtest/gtest.h>

#include "tests/game/DrawTestSupport.h"
#include "tests/support/FakeClock.h"

TEST(DrawPicture, UndersizedBackgroundArenaAndPauseDrawWhatTheyHave) {
	DRAW_GAME_OR_SKIP(game);
	FakeClock clock(5000);
	drawResetToPlay(game);
	{
		DrawSpriteSwap background(game, SPR_BACKGROUND, 100, 80, 250, 10, 10);
		DrawSpriteSwap arena(game, SPR_ARENA, 60, 50, 10, 250, 10);
		DrawSpriteSwap pause(game, SPR_PAUSE, 30, 20, 10, 10, 250);
		ASSERT_TRUE(background.ok() && arena.ok() && pause.ok());

		drawRepaintAll(game);
		EXPECT_EQ(drawPixel(game, 5, 5), background.pixel());
		EXPECT_EQ(drawPixel(game, 99, 16), background.pixel());
		EXPECT_EQ(drawPixel(game, 23, 17), arena.pixel());
		EXPECT_EQ(drawPixel(game, 82, 66), arena.pixel());
		EXPECT_NE(drawPixel(game, 83, 67), arena.pixel()) << "nothing drawn past the small arena";

		game.m_setPaused(true);
		drawRepaintAll(game);
		EXPECT_EQ(drawPixel(game, 23, 17), pause.pixel());
		EXPECT_EQ(drawPixel(game, 52, 36), pause.pixel());
		EXPECT_NE(drawPixel(game, 53, 37), pause.pixel());
		game.m_setPaused(false);

		// A painted rectangle wholly outside the small pictures draws none of them.
		game.m_invalidateRect(HRect(300, 300, 340, 340));
		drawPaintFrame(game);
	}
	drawRepaintAll(game);
	EXPECT_TRUE(drawShowsPicture(game, HRect(0, 0, 640, 17), game.m_sprites[SPR_BACKGROUND], 0, 0))
			<< "the real pictures are back";
}
