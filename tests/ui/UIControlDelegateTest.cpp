// QVControlDelegate: which sprite a control shows, its size, and drawing
// clipped to the dirty rectangle through the game's display.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/QVControlDelegate.h"
#include "ui/QVSprite.h"
#include "ui/UIManager.h"
#include "tests/support/FrameworkHarness.h"
#include "tests/ui/UIControlKitTestSupport.h"

namespace {

// Writes four pictures (three 30x20 and a 32x22 pressed one), starts a game over them and loads
// each into a sprite.
class SpriteDelegate : public ::testing::Test {
protected:
	void SetUp() override {
		const std::string archive = env.writeArchive("panel.orz",
													 { { "normal.tga", tgaBytes(30, 20, 10, 10, 10) },
													   { "lit.tga", tgaBytes(30, 20, 20, 20, 20) },
													   { "off.tga", tgaBytes(30, 20, 30, 30, 30) },
													   { "down.tga", tgaBytes(32, 22, 40, 40, 40) } });
		// The game is built only here because its constructor needs the archive path, which exists
		// only once the archive is written.
		game.reset(new FrameworkTestGame(archive));
		ASSERT_TRUE(game->start("+set c_soundDriver null +set qv_spriteCursor 0"));
		for (int i = 0; i < 4; ++i) {
			static const char* const names[] = { "normal.tga", "lit.tga", "off.tga", "down.tga" };
			ASSERT_TRUE(sprites[i].load(game->m_pDisplayDevice, game->m_pFileSystem, names[i]));
		}
	}
	// The sprites are unloaded first, and only then is the game stopped.
	void TearDown() override {
		for (QVSprite& s : sprites) {
			s.unload();
		}
		game->stop();
	}

	FrameworkTestEnv                   env;
	std::unique_ptr<FrameworkTestGame> game;
	QVSprite                           sprites[4]; // normal, lit, disabled, pressed
};

} // namespace

TEST_F(SpriteDelegate, PicksTheSpriteForTheState) {
	QVControlDelegate* delegate = new QVControlDelegate;
	UIControl*         control = new UIControl(delegate);
	game->m_addControl(control);
	QVSprite* n = &sprites[0];
	QVSprite* l = &sprites[1];
	QVSprite* d = &sprites[2];
	QVSprite* p = &sprites[3];
	delegate->setSprites(n, l, d, p);

	// Disabled wins over everything and pressed wins over highlighted. Highlighted alone gives the
	// lit picture, and otherwise the normal one shows.
	struct {
		bool      enabled, pressed, highlighted;
		QVSprite* expect;
	} const cases[] = {
		{ true, false, false, n }, { true, false, true, l },   { true, true, true, p },
		{ true, true, false, p },  { false, false, false, d }, { false, true, true, d },
	};
	for (const auto& c : cases) {
		control->setEnabled(c.enabled);
		control->setPressed(c.pressed);
		control->setHighlighted(c.highlighted);
		EXPECT_EQ(c.expect, delegate->pickSprite(control)) << c.enabled << c.pressed << c.highlighted;
	}
	// Without a pressed picture a pressed control shows its lit or normal one;
	// without a disabled one a disabled control shows nothing.
	delegate->setSprites(n, l, nullptr, nullptr);
	control->setEnabled(true);
	control->setPressed(true);
	control->setHighlighted(true);
	// The control is pressed and highlighted but has no pressed picture, so it falls back to the
	// lit one.
	EXPECT_EQ(l, delegate->pickSprite(control));
	control->setEnabled(false);
	EXPECT_EQ(nullptr, delegate->pickSprite(control));
}

TEST_F(SpriteDelegate, SizeComesFromTheLastSpriteSetAndNewSpritesResizeTheControl) {
	QVControlDelegate* delegate = new QVControlDelegate;
	UIControl*         control = new UIControl(delegate);
	game->m_addControl(control);
	// The sizes start at -1, so the zeros prove that getSize wrote them when no sprite was set.
	int w = -1;
	int h = -1;
	delegate->getSize(w, h);
	EXPECT_EQ(0, w);
	EXPECT_EQ(0, h);
	control->setPosition(100, 50);
	// Cleared so that the only rectangle counted is the one setSprites adds.
	game->m_dirtyRects.clear();

	// The size follows the last sprite given, the 32x22 pressed one, so the rectangle becomes
	// (100, 50) to (132, 72).
	delegate->setSprites(&sprites[0], &sprites[1], &sprites[2], &sprites[3]);
	EXPECT_EQ("(100,50,132,72)", rectText(*control->getRect())); // the pressed picture is last
	ASSERT_EQ(1, game->m_dirtyRects.getCount());
	EXPECT_EQ("(100,50,132,72)", rectText(*game->m_dirtyRects.getRect(0)));

	game->m_dirtyRects.clear();
	// The same sprites again change nothing, so nothing new is marked dirty.
	delegate->setSprites(&sprites[0], &sprites[1], &sprites[2], &sprites[3]);
	EXPECT_EQ(0, game->m_dirtyRects.getCount());

	// With only the normal picture the size falls back to its 30x20.
	delegate->setSprites(&sprites[0], nullptr, nullptr, nullptr);
	EXPECT_EQ("(100,50,130,70)", rectText(*control->getRect()));
}

TEST_F(SpriteDelegate, DrawsClippedToTheRectangleAndNothingWhenDisabledWithoutAPicture) {
	QVControlDelegate* delegate = new QVControlDelegate;
	UIControl*         control = new UIControl(delegate);
	game->m_addControl(control);
	delegate->setSprites(&sprites[0], &sprites[1], nullptr, nullptr);
	control->setPosition(100, 50);
	H2DDisplayDevice* display = game->m_pDisplayDevice;

	display->getDirtyRectList().clear();
	// Drawing (110, 55)-(200, 200) over a control at (100, 50)-(130, 70) leaves their overlap,
	// (110, 55)-(130, 70), as the display's dirty rectangle.
	game->m_uiManager.draw(HRect(110, 55, 200, 200));
	ASSERT_EQ(1, display->getDirtyRectList().getCount());
	EXPECT_EQ("(110,55,130,70)", rectText(*display->getDirtyRectList().getRect(0)));

	display->getDirtyRectList().clear();
	// This rectangle misses the control entirely, so nothing is drawn.
	game->m_uiManager.draw(HRect(0, 0, 50, 50));
	EXPECT_EQ(0, display->getDirtyRectList().getCount());

	control->setEnabled(false);
	// The control is disabled and has no disabled picture, so even a full-screen draw adds
	// nothing.
	game->m_uiManager.draw(HRect(0, 0, 640, 480));
	EXPECT_EQ(0, display->getDirtyRectList().getCount());
}

// In the running game a hover change repaints just the control.
TEST_F(SpriteDelegate, HoverInTheMainLoopRepaintsOnlyTheControl) {
	QVControlDelegate* delegate = new QVControlDelegate;
	UIControl*         control = new UIControl(delegate);
	delegate->setSprites(&sprites[0], &sprites[1], nullptr, nullptr);
	control->setPosition(300, 200);
	game->m_addControl(control);
	// One frame is shown first and its updates are cleared, so only the repaint caused by the
	// hover is recorded.
	game->m_presentFrame();
	game->display()->updates.clear();

	HEvent move = mouseMove(310, 210);
	// A move only highlights the control; the event is not consumed.
	EXPECT_FALSE(game->m_handleSystemEvent(&move));
	EXPECT_TRUE(control->isHighlighted());
	game->m_drawFrame(false);
	game->m_presentFrame();
	ASSERT_EQ(1u, game->display()->updates.size());
	ASSERT_EQ(1u, game->display()->updates[0].size());
	// The single update is exactly the control's 30x20 rectangle at (300, 200).
	EXPECT_EQ("(300,200,330,220)", rectText(game->display()->updates[0][0]));
}
