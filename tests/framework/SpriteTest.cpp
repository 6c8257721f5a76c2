// QVSprite: loading through a file system, holder counting, drawing through
// the display device, and the error paths.
#include <gtest/gtest.h>

#include <string>

#include "engine/image/Image.h"
#include "ui/UIControl.h"
#include "tests/support/FrameworkHarness.h"

namespace {

// The archive holds a 30x40 and a 5x6 picture, plus a 10-byte member that does not decode. Surface
// counts are taken after start(), so creates() and destroys() count only the surfaces made after
// it, not the cursor's.
class Sprites : public FrameworkGameTest {
protected:
	void SetUp() override {
		game.resources = env.writeArchive("sprites.orz",
										  { { "a.tga", tgaBytes(30, 40, 1, 2, 3) },
											{ "b.tga", tgaBytes(5, 6, 1, 2, 3) },
											{ "bad.tga", std::string(10, 'x') } });
		ASSERT_TRUE(start());
		display = game.display();
		baseCreates = display->surfaceCreates;
		baseDestroys = display->surfaceDestroys;
	}

	int  creates() const { return display->surfaceCreates - baseCreates; }
	int  destroys() const { return display->surfaceDestroys - baseDestroys; }
	// Loads through the running game's file system.
	bool load(QVSprite& s, const char* name) { return s.load(display, game.m_pFileSystem, name); }

	RecordingDisplayDevice* display = nullptr;
	int                     baseCreates = 0;
	int                     baseDestroys = 0;
};

} // namespace

// An unloaded sprite measures 0, getRect overwrites the given rect with zeros, and no draw call
// adds a dirty rect.
TEST_F(Sprites, NeverLoadedDrawsNothingAndMeasuresZero) {
	QVSprite s;
	EXPECT_FALSE(s.isLoaded());
	EXPECT_EQ(0, s.getWidth());
	EXPECT_EQ(0, s.getHeight());
	HRect r(1, 2, 3, 4);
	s.getRect(r);
	EXPECT_EQ("(0,0,0,0)", rectText(r));
	s.drawAt(0, 0);
	s.draw(HRect(0, 0, 5, 5), HRect(0, 0, 5, 5));
	s.drawBlended(HRect(0, 0, 5, 5), HRect(0, 0, 5, 5), 2, 1, 0, 255, 3, 1, 0, 255, 0);
	EXPECT_EQ(0, display->getDirtyRectList().getCount());
	EXPECT_STREQ("(unnamed)", s.getName());
}

// A load into a sprite that is already loaded only adds a holder; the picture and the name stay
// those of the first load. Each unload removes one holder, and the surface is destroyed when the
// last holder goes. The name survives the unload.
TEST_F(Sprites, SecondLoadCountsAHolderAndKeepsTheFirstPicture) {
	QVSprite s;
	ASSERT_TRUE(load(s, "a.tga"));
	ASSERT_TRUE(load(s, "b.tga"));
	EXPECT_EQ(1, creates());
	EXPECT_STREQ("a.tga", s.getName());
	EXPECT_EQ(30, s.getWidth());
	EXPECT_EQ(2, s.getRefCount());
	s.unload();
	EXPECT_TRUE(s.isLoaded());
	EXPECT_EQ(0, destroys());
	s.unload();
	EXPECT_FALSE(s.isLoaded());
	EXPECT_EQ(1, destroys());
	EXPECT_STREQ("a.tga", s.getName());

	ASSERT_TRUE(load(s, "b.tga")); // loaded again: read anew, renamed
	EXPECT_STREQ("b.tga", s.getName());
	EXPECT_EQ(5, s.getWidth());
	s.unload();
	EXPECT_EQ(2, destroys());
}

// An unload with no holders still lowers the count, to -1. A load then only brings it to 0, and
// one unload after that destroys the surface.
TEST_F(Sprites, UnloadBeforeAnyLoadLeavesTheCountBelowZero) {
	QVSprite s;
	s.unload();
	EXPECT_EQ(-1, s.getRefCount());
	ASSERT_TRUE(load(s, "a.tga"));
	EXPECT_EQ(0, s.getRefCount());
	s.unload();
	EXPECT_FALSE(s.isLoaded());
	EXPECT_EQ(1, destroys());
}

// Failed loads create no surface, add no holder and leave the name as it was. These include a name
// with no extension and a null name.
TEST_F(Sprites, FailedLoadsCountNothingAndKeepTheName) {
	QVSprite s;
	EXPECT_FALSE(load(s, "missing.tga"));
	EXPECT_FALSE(load(s, "bad.tga"));
	EXPECT_FALSE(load(s, "noextension"));
	EXPECT_FALSE(load(s, nullptr));
	EXPECT_EQ(0, s.getRefCount());
	EXPECT_STREQ("(unnamed)", s.getName());
	EXPECT_EQ(0, creates());
}

// With no file system, the error names the game, as "Tumblix test".
TEST_F(Sprites, WithoutAFileSystemTheGameNamesItselfInTheError) {
	QVSprite s;
	::testing::internal::CaptureStdout();
	EXPECT_FALSE(s.load(display, nullptr, "a.tga"));
	const std::string out = ::testing::internal::GetCapturedStdout();
	EXPECT_NE(std::string::npos, out.find("Error")) << out;
	EXPECT_NE(std::string::npos, out.find("Tumblix test's read file system was not initialized.")) << out;
	EXPECT_EQ(0, s.getRefCount());

	// The same path with no game object at all.
	HPuzzleGame* saved = s_pGame;
	// With s_pGame null the message still prints, just without a game name. The saved pointer is
	// put back so the fixture's game is whole again for teardown.
	s_pGame = nullptr;
	::testing::internal::CaptureStdout();
	EXPECT_FALSE(s.load(display, nullptr, nullptr));
	EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStdout().find("read file system was not initialized"));
	s_pGame = saved;
}

// The dirty rect is the picture's 30x40 at the given point, (10,20) to (40,60). At (620,470) it is
// clipped to the 640x480 screen.
TEST_F(Sprites, DrawAtCopiesTheWholePictureClippedToTheScreen) {
	QVSprite s;
	ASSERT_TRUE(load(s, "a.tga"));
	display->getDirtyRectList().clear();
	s.drawAt(10, 20);
	ASSERT_EQ(1, display->getDirtyRectList().getCount());
	EXPECT_EQ("(10,20,40,60)", rectText(*display->getDirtyRectList().getRect(0)));
	display->getDirtyRectList().clear();
	s.drawAt(620, 470);
	ASSERT_EQ(1, display->getDirtyRectList().getCount());
	EXPECT_EQ("(620,470,640,480)", rectText(*display->getDirtyRectList().getRect(0)));
	s.unload();
}

// The second creation only adds a holder to the one surface, so both unloads are needed before it
// is destroyed.
TEST_F(Sprites, FromAnImageCountsAHolderAndKeepsTheName) {
	HImage   image(3, 3, IMAGE_FORMAT_32BIT);
	QVSprite s;
	ASSERT_TRUE(s.createFromImage(display, &image));
	ASSERT_TRUE(s.createFromImage(display, &image));
	EXPECT_EQ(1, creates());
	EXPECT_EQ(2, s.getRefCount());
	EXPECT_STREQ("(unnamed)", s.getName());
	s.unload();
	s.unload();
	EXPECT_EQ(1, destroys());
}

// The copy gets its own surface with no holders counted and no name, and the caller unloads and
// deletes it. Null is returned when the source is not a QVSprite, is null, or is an unloaded
// sprite.
TEST_F(Sprites, DuplicateCopiesOnlyForASpriteOfTheSameClass) {
	QVSprite s;
	ASSERT_TRUE(load(s, "b.tga"));
	QVSprite* copy = s.duplicate(&s);
	ASSERT_NE(nullptr, copy);
	EXPECT_NE(s.getSurface(), copy->getSurface());
	EXPECT_EQ(5, copy->getWidth());
	EXPECT_EQ(0, copy->getRefCount());
	EXPECT_STREQ("(unnamed)", copy->getName());
	copy->unload();
	delete copy;

	UIControl notASprite(nullptr);
	EXPECT_EQ(nullptr, s.duplicate(&notASprite));
	EXPECT_EQ(nullptr, s.duplicate(nullptr));
	QVSprite empty;
	EXPECT_EQ(nullptr, empty.duplicate(&empty));
	s.unload();
}
