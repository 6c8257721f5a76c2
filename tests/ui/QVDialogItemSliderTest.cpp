// Progress bars and sliders: the drawn part of the bar, the knob's place on
// its track, dragging it, and values that are not usable numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/input/KeyCodes.h"
#include "ui/QVDialogItemButton.h"
#include "ui/QVDialogItemProgressBar.h"
#include "ui/QVDialogItemSlider.h"
#include "tests/ui/QVDialogTestSupport.h"

namespace {

// A mouse event: moves carry no key, and any other type carries the left button, so the slider
// treats KC_LBUTTON down and up as press and release.
HEvent s_mouse(int type, int x, int y) {
	HEvent e;
	e.type = type;
	e.key = type == ET_MOUSEMOVE ? 0 : KC_LBUTTON;
	e.x = x;
	e.y = y;
	return e;
}

// The dialog stays at its default place, so the bar's bounds are its picture, 101 by 8, at (40,
// 20).
TEST(ProgressBarTest, FractionIsClampedAndShowsThatShareOfThePicture) {
	PictureDisplay display(200, 50);
	TestPicture    bar;
	bar.make(display, 101, 8, 0xFFFFFF);
	RecordingDialog         dialog;
	QVDialogItemProgressBar progress;
	progress.setSprite(&bar.sprite);
	progress.setPosition(40, 20);
	dialog.addItem(&progress);
	EXPECT_EQ(*progress.getRect(), HRect(40, 20, 141, 28)) << "a screen position";

	const struct {
		float in;
		float stored;
	} fractions[] = {
		{ 1.5f, 1.0f }, { -0.2f, 0.0f }, { std::numeric_limits<float>::quiet_NaN(), 0.0f }, { 0.5f, 0.5f }
	};
	for (const auto& f : fractions) {
		dialog.invalidated.clear();
		progress.setFraction(f.in);
		EXPECT_EQ(progress.getFraction(), f.stored) << f.in;
		ASSERT_EQ(dialog.invalidated.size(), 1u);
		EXPECT_EQ(dialog.invalidated[0], *progress.getRect());
	}

	// At 0.5 the drawn width is 101 times 0.5 rounded down to 50, so row 24 is lit from x 40
	// through 89 and x 90 stays dark.
	progress.draw(&display, HRect(0, 0, 200, 50));
	int lit = 0;
	for (int x = 0; x < 200; ++x) {
		lit += display.pixel(x, 24) != 0;
	}
	EXPECT_EQ(lit, 50) << "half of 101 pixels";
	EXPECT_NE(display.pixel(89, 24), 0);
	EXPECT_EQ(display.pixel(90, 24), 0);
	dialog.removeAllItems();
}

// With no picture, drawing must touch no pixel and write nothing past the display's guard areas.
TEST(ProgressBarTest, WithoutAPictureDrawsNothing) {
	PictureDisplay          display(50, 50);
	QVDialogItemProgressBar progress;
	progress.setSprite(nullptr);
	progress.setFraction(1.0f);
	progress.draw(&display, HRect(0, 0, 50, 50));
	EXPECT_TRUE(display.guardsIntact());
	EXPECT_EQ(display.getPixelsDrawn(), 0);
}

// The slider's position (100, 50) plus the dialog's (20, 10) puts the start of the track at (120,
// 60); the button added first becomes the dialog's first item.
class SliderTest : public ::testing::Test {
protected:
	void SetUp() override {
		knob.make(display, 10, 10, 0xC0C0C0);
		dialog.setPosition(20, 10);
		dialog.addItem(&first);
		slider.setKnobSprite(&knob.sprite);
		slider.setPosition(100, 50);
		slider.setValue(0.5f);
		dialog.addItem(&slider);
	}
	void TearDown() override { dialog.removeAllItems(); }

	PictureDisplay     display{ 400, 120 };
	TestPicture        knob;
	RecordingDialog    dialog;
	QVDialogItemButton first;
	QVDialogItemSlider slider;
};

// A 10 by 10 knob centred on the track point: at 0.5 it is centred at x 245, which is 125 past the
// start, so the default track is horizontal and 250 long; setLength(true, 100) at 0.25 centres it
// 25 below the start, a vertical track.
TEST_F(SliderTest, KnobIsCentredOnTheTrackPoint) {
	EXPECT_EQ(*slider.getRect(), HRect(240, 55, 250, 65));
	slider.setLength(true, 100);
	slider.setValue(0.25f);
	EXPECT_EQ(*slider.getRect(), HRect(115, 80, 125, 90));
}

TEST_F(SliderTest, DragFollowsThePointerAndReleaseFocusesTheFirstItem) {
	EXPECT_FALSE(slider.handleEvent(s_mouse(ET_MOUSEMOVE, 300, 60))) << "not dragging yet";
	// The knob's bounds start at x 240, so a press at 239 misses and starts no drag.
	EXPECT_FALSE(slider.handleEvent(s_mouse(ET_KEYDOWN, 239, 60))) << "beside the knob";
	ASSERT_TRUE(slider.handleEvent(s_mouse(ET_KEYDOWN, 245, 60)));
	EXPECT_TRUE(slider.isDragging());
	EXPECT_EQ(dialog.getFocus(), &slider);

	const HRect before = *slider.getRect();
	dialog.invalidated.clear();
	// On a horizontal track the pointer's y is ignored, so the value stays 0.5.
	EXPECT_TRUE(slider.handleEvent(s_mouse(ET_MOUSEMOVE, 245, 90)));
	EXPECT_FLOAT_EQ(slider.getValue(), 0.5f);
	// (182 - 120) / 250 = 0.248; each move repaints the knob's old bounds and then its new ones,
	// two per move.
	EXPECT_TRUE(slider.handleEvent(s_mouse(ET_MOUSEMOVE, 182, 0)));
	EXPECT_FLOAT_EQ(slider.getValue(), 0.248f);
	ASSERT_EQ(dialog.invalidated.size(), 4u);
	EXPECT_EQ(dialog.invalidated[2], before);
	EXPECT_EQ(dialog.invalidated[3], *slider.getRect()) << "the old and the new place";

	const struct {
		int   x;
		float value;
	} ends[] = { { 0, 0.0f }, { 1000, 1.0f }, { 370, 1.0f } };
	for (const auto& e : ends) {
		slider.handleEvent(s_mouse(ET_MOUSEMOVE, e.x, 60));
		EXPECT_EQ(slider.getValue(), e.value) << "x " << e.x;
	}

	// A release ends the drag wherever it happens and passes the focus to the dialog's first item;
	// a second release with no drag is refused.
	EXPECT_TRUE(slider.handleEvent(s_mouse(ET_KEYUP, 0, 0))) << "released anywhere";
	EXPECT_FALSE(slider.isDragging());
	EXPECT_EQ(dialog.getFocus(), &first);
	EXPECT_FALSE(slider.handleEvent(s_mouse(ET_KEYUP, 0, 0)));
}

TEST_F(SliderTest, UnusableNumbersStayOnTheTrack) {
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	const struct {
		float value;
		int   left;
	} cases[] = { { nan, 115 }, { inf, 365 }, { -inf, 115 }, { 1e30f, 365 }, { -1e30f, 115 } };
	for (const auto& c : cases) {
		slider.setValue(c.value);
		EXPECT_EQ(slider.getRect()->x1, c.left) << c.value;
	}

	// With a track of length 0 every pointer position maps to the start, and the value must stay
	// inside [0, 1] instead of becoming NaN.
	slider.setLength(false, 0);
	slider.setValue(0.0f);
	ASSERT_TRUE(slider.handleEvent(s_mouse(ET_KEYDOWN, 118, 60)));
	for (int x : { 120, 121, 0 }) {
		slider.handleEvent(s_mouse(ET_MOUSEMOVE, x, 60));
		EXPECT_TRUE(slider.getValue() >= 0.0f && slider.getValue() <= 1.0f) << "a track of length 0, x " << x;
		EXPECT_EQ(slider.getRect()->x1, 115);
	}
}

// A disabled slider still draws its knob, with its top-left pixel at (240, 55).
TEST_F(SliderTest, DrawsTheKnobWhereverItIsEnabledOrNot) {
	slider.setEnabled(false);
	display.fill(0);
	slider.draw(&display, HRect(0, 0, 400, 120));
	EXPECT_EQ(display.pixel(240, 55), knob.pixel(0, 0));
	EXPECT_EQ(display.pixel(250, 65), 0) << "x2 and y2 lie one past";

	// Without a knob picture the slider has no area to press, so even a click at its own position
	// is refused.
	QVDialogItemSlider bare;
	bare.setPosition(10, 10);
	bare.draw(&display, HRect(0, 0, 400, 120));
	EXPECT_FALSE(bare.handleEvent(s_mouse(ET_KEYDOWN, 0, 0))) << "no knob, no bounds";
}

} // namespace
