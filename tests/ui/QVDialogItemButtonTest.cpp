// Dialog buttons: which events they accept, what hover repaints, how much of
// the picture a partly covering repaint draws, and what sizes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/KeyCodes.h"
#include "ui/QVDialogItemButton.h"
#include "tests/ui/QVDialogTestSupport.h"

namespace {

// Builds an input event from its parts; the character is cut to one byte and every field not set
// here keeps HEvent's default.
HEvent s_event(int type, int key, int character, int x, int y) {
	HEvent e;
	e.type = type;
	e.key = key;
	e.character = uint8_t(character);
	e.x = x;
	e.y = y;
	return e;
}

// The dialog sits at (20, 10) and the button at (30, 40) inside it, so the 50 by 20 picture covers
// screen x 50 to 100 and y 50 to 70.
class ButtonTest : public ::testing::Test {
protected:
	void SetUp() override {
		picture.make(display, 50, 20, 0xFF0000);
		lit.make(display, 60, 30, 0x00FF00);
		dialog.setPosition(20, 10);
		button.setSprites(&picture.sprite, nullptr, nullptr);
		button.setPosition(30, 40);
		dialog.addItem(&button); // bounds (50, 50, 100, 70) on the screen
		// Adding the item may already have recorded repaints; clearing leaves only those each test
		// causes.
		dialog.invalidated.clear();
	}
	// Members are destroyed in reverse order, so the button goes before the dialog; emptying the
	// dialog first keeps it from holding a pointer to a destroyed item.
	void TearDown() override { dialog.removeAllItems(); }

	PictureDisplay     display{ 200, 150 };
	TestPicture        picture;
	TestPicture        lit;
	RecordingDialog    dialog;
	QVDialogItemButton button;
};

struct HitCase {
	const char* name;
	int         type;
	int         key;
	int         character;
	int         x, y;
	bool        enabled;
	bool        accepted;
};

// Clicks count on both far edges, x 100 and y 70, and miss one pixel beyond any edge; Enter
// (character 13) is taken wherever the pointer is; a disabled button takes nothing, and key-ups,
// moves and time stamps are never taken.
const HitCase kHits[] = {
	{ "ClickAtTopLeft", ET_KEYDOWN, KC_LBUTTON, 0, 50, 50, true, true },
	{ "ClickInside", ET_KEYDOWN, KC_LBUTTON, 0, 75, 60, true, true },
	{ "ClickOnFarEdges", ET_KEYDOWN, KC_LBUTTON, 0, 100, 70, true, true },
	{ "ClickOnePastRight", ET_KEYDOWN, KC_LBUTTON, 0, 101, 60, true, false },
	{ "ClickOnePastBottom", ET_KEYDOWN, KC_LBUTTON, 0, 75, 71, true, false },
	{ "ClickOnePastLeft", ET_KEYDOWN, KC_LBUTTON, 0, 49, 60, true, false },
	{ "ClickInsideDisabled", ET_KEYDOWN, KC_LBUTTON, 0, 75, 60, false, false },
	{ "EnterFarAway", ET_KEYDOWN, 0, 13, 0, 0, true, true },
	{ "EnterDisabled", ET_KEYDOWN, 0, 13, 75, 60, false, false },
	{ "OtherKeyInside", ET_KEYDOWN, KC_A, 'a', 75, 60, true, false },
	{ "ReleaseInside", ET_KEYUP, KC_LBUTTON, 0, 75, 60, true, false },
	{ "MoveInside", ET_MOUSEMOVE, 0, 0, 75, 60, true, false },
	{ "TimeStamp", ET_TIMESTAMP, 0, 0, 75, 60, true, false },
};

class ButtonHitTest : public ButtonTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ButtonHitTest, AcceptsClicksInsideAndEnterAnywhere) {
	const HitCase& c = GetParam();
	button.setEnabled(c.enabled);
	EXPECT_EQ(button.handleEvent(s_event(c.type, c.key, c.character, c.x, c.y)), c.accepted);
}

// Each case is named after its name field, so a failing case reads as
// Events/ButtonHitTest.ClickOnePastRight and the like.
INSTANTIATE_TEST_SUITE_P(Events, ButtonHitTest, ::testing::ValuesIn(kHits),
						 [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

// With the lit picture, 60 by 30, passed after the 50 by 20 one, the bounds grow to (50, 50, 110,
// 80); swapping the order gives 50 by 20 again, and with no pictures the bounds shrink to the bare
// position.
TEST_F(ButtonTest, BoundsAreOnTheScreenAndTakeTheLastPictureSet) {
	EXPECT_EQ(*button.getRect(), HRect(50, 50, 100, 70));
	button.setSprites(&picture.sprite, &lit.sprite, nullptr);
	EXPECT_EQ(*button.getRect(), HRect(50, 50, 110, 80)) << "the lit picture is the last one set";
	button.setSprites(&lit.sprite, &picture.sprite, nullptr);
	EXPECT_EQ(*button.getRect(), HRect(50, 50, 100, 70));
	button.setSprites(nullptr, nullptr, nullptr);
	EXPECT_EQ(*button.getRect(), HRect(50, 50, 50, 50));
}

// (100, 70) is the far corner and counts as inside; entering and leaving each record the button's
// bounds exactly once.
TEST_F(ButtonTest, HoverEnterAndLeaveEachRepaintTheButtonOnce) {
	const HRect bounds = *button.getRect();
	button.handleEvent(s_event(ET_MOUSEMOVE, 0, 0, 10, 10));
	EXPECT_TRUE(dialog.invalidated.empty()) << "outside and not hovered: nothing changes";

	button.handleEvent(s_event(ET_MOUSEMOVE, 0, 0, 100, 70));
	EXPECT_TRUE(button.isHovered());
	button.handleEvent(s_event(ET_MOUSEMOVE, 0, 0, 60, 55));
	ASSERT_EQ(dialog.invalidated.size(), 1u) << "moving within the button repaints nothing more";
	EXPECT_EQ(dialog.invalidated[0], bounds);

	button.handleEvent(s_event(ET_MOUSEMOVE, 0, 0, 101, 70));
	EXPECT_FALSE(button.isHovered());
	ASSERT_EQ(dialog.invalidated.size(), 2u);
	EXPECT_EQ(dialog.invalidated[1], bounds);
}

// Hover is set while enabled, because a disabled button ignores moves; it then stays hovered even
// with the pointer at (0, 0).
TEST_F(ButtonTest, DisabledButtonKeepsItsHoverAndIgnoresMoves) {
	button.handleEvent(s_event(ET_MOUSEMOVE, 0, 0, 60, 55));
	button.setEnabled(false);
	dialog.invalidated.clear();
	button.handleEvent(s_event(ET_MOUSEMOVE, 0, 0, 0, 0));
	EXPECT_TRUE(button.isHovered());
	EXPECT_TRUE(dialog.invalidated.empty()) << "setEnabled and moves repaint nothing";
}

// The clip overlaps the button only in x 50 to 70 and y 60 to 70, right and bottom excluded; those
// pixels must match the pattern at their own place on the button, and all else keeps the fill.
TEST_F(ButtonTest, PartlyCoveredRepaintDrawsOnlyThatPartInPlace) {
	TestPicture pattern;
	pattern.makePattern(display, 50, 20);
	button.setSprites(&pattern.sprite, nullptr, nullptr);
	display.fill(0x1234);
	const HRect clip(40, 60, 70, 100); // the lower left of the button and beyond
	button.draw(&display, clip);
	for (int y = 40; y < 80; ++y) {
		for (int x = 40; x < 110; ++x) {
			const bool     drawn = x >= 50 && x < 70 && y >= 60 && y < 70;
			const uint16_t want = drawn ? pattern.pixel(x - 50, y - 50) : uint16_t(0x1234);
			ASSERT_EQ(display.pixel(x, y), want) << "at " << x << ", " << y;
		}
	}
}

// Every step restores enabled state, pictures and position, then hovers while still enabled, and
// only then applies its enabled state, since a disabled button would ignore the move.
TEST_F(ButtonTest, PictureFollowsState) {
	TestPicture off;
	off.make(display, 50, 20, 0x0000FF);
	button.setSprites(&picture.sprite, &lit.sprite, nullptr);
	const HRect all(0, 0, 200, 150);
	struct Step {
		const char* what;
		bool        hover, enabled;
		QVSprite*   disabled;
		uint16_t    colour; // at the button's corner
	};
	const Step steps[] = {
		{ "normal", false, true, nullptr, picture.pixel(0, 0) },
		{ "hovered", true, true, nullptr, lit.pixel(0, 0) },
		{ "disabled with a picture", true, false, &off.sprite, off.pixel(0, 0) },
		{ "disabled without one is invisible", true, false, nullptr, uint16_t(0x1234) },
	};
	for (const Step& s : steps) {
		button.setEnabled(true);
		button.setSprites(&picture.sprite, &lit.sprite, s.disabled);
		button.setPosition(30, 40);
		button.handleEvent(s_event(ET_MOUSEMOVE, 0, 0, s.hover ? 60 : 0, s.hover ? 55 : 0));
		button.setEnabled(s.enabled);
		display.fill(0x1234);
		button.draw(&display, all);
		EXPECT_EQ(display.pixel(50, 50), s.colour) << s.what;
	}
}

// Longer names keep their first 255 characters, and a null name reads back as an empty string.
TEST(DialogItemTest, NameKeepsAtMost255Characters) {
	QVDialogItemButton item;
	const std::string  longName(300, 'n');
	item.setName(longName.c_str());
	EXPECT_EQ(std::string(item.getName()), std::string(255, 'n'));
	item.setName(nullptr);
	EXPECT_STREQ(item.getName(), "");
}

} // namespace
