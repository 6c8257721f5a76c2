// UIControl's state machine through the manager's dispatch, and the
// control's own operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/UIManager.h"
#include "tests/ui/UIControlKitTestSupport.h"

namespace {

// One event, whether dispatch should consume it, and the control's pressed and highlighted states
// just after it.
struct Step {
	HEvent event;
	bool   consumed;
	bool   pressed;
	bool   highlighted;
};

// A named event sequence and the totals of onClick, onDrag and onPress that it should produce.
struct SequenceCase {
	const char*       name;
	std::vector<Step> steps;
	int               clicks;
	int               drags;
	int               presses;
};

class ControlSequence : public ::testing::TestWithParam<SequenceCase> {};

// The control covers (10, 10)-(30, 30), both edges included.
const int kIn = 15;
// Far enough from the control that no edge case applies.
const int kOut = 80;

} // namespace

// Every sequence runs on a 20x20 control at (10, 10), checking each step in turn; the name of a
// failing step is its index.
TEST_P(ControlSequence, GivesPressHighlightClickAndDragAsTheEventsGo) {
	const SequenceCase& c = GetParam();
	KitCounters         counters;
	UIManager           manager;
	CountingControl*    control = new CountingControl(counters, 10, 10, 20, 20);
	ASSERT_TRUE(manager.addControl(control));
	int i = 0;
	for (const Step& step : c.steps) {
		EXPECT_EQ(step.consumed, manager.dispatchEvent(step.event)) << "step " << i;
		EXPECT_EQ(step.pressed, control->isPressed()) << "step " << i;
		EXPECT_EQ(step.highlighted, control->isHighlighted()) << "step " << i;
		++i;
	}
	EXPECT_EQ(c.clicks, control->clicks);
	EXPECT_EQ(c.drags, control->drags);
	EXPECT_EQ(c.presses, control->presses);
	// Whatever the sequence, the mouse capture must be released by its end.
	EXPECT_EQ(nullptr, manager.getCapture());
	manager.destroyAllControls();
}

// downInOutInUpIn: a press sets pressed but not highlighted. Leaving drops pressed while the
// captured moves stay consumed, and coming back restores both. All three moves are drags, and
// onPress is called only once. downInUpOut: a release outside clicks nothing and isn't consumed.
// downOut: a press outside never captures. hoverInAndOut: (30, 30) is still inside but (31, 30) is
// not. The last lambda names each case.
INSTANTIATE_TEST_SUITE_P(
		ControlKit, ControlSequence,
		::testing::Values(SequenceCase{ "downInOutInUpIn",
										{ { mouseButton(true, kIn, kIn), true, true, false },
										  { mouseMove(kOut, kOut), true, false, false },
										  { mouseMove(kIn + 1, kIn + 1), true, true, true },
										  { mouseMove(kIn + 2, kIn + 2), true, true, true },
										  { mouseButton(false, kIn + 2, kIn + 2), true, false, true } },
										1,
										3,
										1 },
						  SequenceCase{ "downInUpOut",
										{ { mouseButton(true, kIn, kIn), true, true, false },
										  { mouseButton(false, kOut, kOut), false, false, false } },
										0,
										0,
										1 },
						  SequenceCase{ "downOut",
										{ { mouseButton(true, kOut, kOut), false, false, false },
										  { mouseButton(false, kIn, kIn), false, false, false } },
										0,
										0,
										0 },
						  SequenceCase{ "hoverInAndOut",
										{ { mouseMove(kIn, kIn), false, false, true },
										  { mouseMove(30, 30), false, false, true },
										  { mouseMove(31, 30), false, false, false } },
										0,
										0,
										0 },
						  SequenceCase{ "rightButtonIgnored",
										{ { otherButton(true, KC_RBUTTON, kIn, kIn), false, false, false } },
										0,
										0,
										0 },
						  SequenceCase{ "keyWithoutFocus", { { keyDown(KC_A, 'a'), false, false, false } }, 0, 0, 0 }),
		[](const ::testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

// The two controls overlap at (45, 45); a hover reaches both and is not consumed.
TEST(ControlKit, OverlappingControlsAreBothHighlighted) {
	KitCounters      counters;
	UIManager        manager;
	CountingControl* a = new CountingControl(counters, 0, 0, 50, 50);
	CountingControl* b = new CountingControl(counters, 40, 40, 50, 50);
	manager.addControl(a);
	manager.addControl(b);
	EXPECT_FALSE(manager.dispatchEvent(mouseMove(45, 45)));
	EXPECT_TRUE(a->isHighlighted());
	EXPECT_TRUE(b->isHighlighted());
	// A press goes to the newest control only.
	EXPECT_TRUE(manager.dispatchEvent(mouseButton(true, 45, 45)));
	EXPECT_TRUE(b->isPressed());
	EXPECT_FALSE(a->isPressed());
	manager.destroyAllControls();
}

// With a zero size x1 equals x2, so only the single point (7, 9) hits; a press and a release there
// make one click.
TEST(ControlKit, ASizeZeroControlAnswersOnlyAtItsCorner) {
	KitCounters      counters;
	UIManager        manager;
	CountingControl* dot = new CountingControl(counters, 7, 9, 0, 0);
	manager.addControl(dot);
	const HRect* r = dot->getRect();
	EXPECT_EQ(7, r->x1);
	EXPECT_EQ(7, r->x2);
	EXPECT_FALSE(manager.dispatchEvent(mouseButton(true, 8, 9)));
	EXPECT_FALSE(manager.dispatchEvent(mouseButton(true, 7, 10)));
	EXPECT_TRUE(manager.dispatchEvent(mouseButton(true, 7, 9)));
	EXPECT_TRUE(manager.dispatchEvent(mouseButton(false, 7, 9)));
	EXPECT_EQ(1, dot->clicks);
	manager.destroyAllControls();
}

// Without a manager a press is not handled and onPress isn't called. A move still sets the
// highlight, though it is not consumed.
TEST(ControlKit, APressWithoutAManagerDoesNothing) {
	KitCounters     counters;
	CountingControl control(counters, 0, 0, 10, 10);
	EXPECT_FALSE(control.handleEvent(mouseButton(true, 5, 5)));
	EXPECT_FALSE(control.isPressed());
	EXPECT_EQ(0, control.presses);
	EXPECT_FALSE(control.handleEvent(mouseButton(false, 5, 5)));
	EXPECT_FALSE(control.handleEvent(mouseMove(5, 5)));
	EXPECT_TRUE(control.isHighlighted());
}

TEST(ControlKit, ConstructionAndBoundsFollowTheDelegate) {
	KitCounters counters;
	// A control without a delegate sits at -1000 on both axes and ignores draw calls.
	UIControl   bare(nullptr);
	EXPECT_EQ(-1000, bare.getRect()->x1);
	EXPECT_EQ(-1000, bare.getRect()->y2);
	EXPECT_TRUE(bare.isEnabled());
	EXPECT_FALSE(bare.isPressed());
	EXPECT_TRUE(bare.isVisible());
	EXPECT_TRUE(bare.capturesMouse());
	bare.draw(HRect(0, 0, 10, 10)); // no delegate: nothing

	CountingDelegate* delegate = new CountingDelegate(counters, 12, 8);
	{
		UIControl control(delegate);
		// The control registers itself with its delegate when built.
		EXPECT_EQ(&control, delegate->getControl());
		control.setPosition(3, 4);
		// The rectangle is the position plus the delegate's 12x8: x2 = 3 + 12 = 15 and y2 = 4 + 8
		// = 12.
		EXPECT_EQ(3, control.getRect()->x1);
		EXPECT_EQ(15, control.getRect()->x2);
		EXPECT_EQ(12, control.getRect()->y2);
		EXPECT_EQ(1, counters.invalidations);
		control.setHighlighted(true);
		control.setHighlighted(true);
		// Setting the same highlight twice invalidates only once.
		EXPECT_EQ(2, counters.invalidations);
		control.setEnabled(false); // clears the highlight, invalidates
		EXPECT_FALSE(control.isHighlighted());
		// Disabling a highlighted control counts two invalidations, from 2 to 4.
		EXPECT_EQ(4, counters.invalidations);
		control.setEnabled(false); // unchanged: invalidated all the same
		EXPECT_EQ(5, counters.invalidations);
		control.setPressed(false);
		// An unchanged pressed state invalidates nothing, unlike setEnabled.
		EXPECT_EQ(5, counters.invalidations);
	}
	// The control's destructor deletes its delegate when the block ends.
	EXPECT_EQ(1, counters.deletedDelegates);
}

TEST(ControlKit, MouseDownAndUpTestsIncludeTheFarEdges) {
	KitCounters     counters;
	CountingControl control(counters, 10, 10, 20, 20);
	// Both far edges count for a press: 30 is inside and 31 is not. isMouseDown is false for a
	// release.
	EXPECT_TRUE(control.isMouseDown(mouseButton(true, 30, 30)));
	EXPECT_FALSE(control.isMouseDown(mouseButton(true, 31, 30)));
	EXPECT_FALSE(control.isMouseDown(mouseButton(false, 20, 20)));
	EXPECT_TRUE(control.isMouseUp(mouseButton(false, 10, 10)));
	EXPECT_FALSE(control.isMouseUp(mouseButton(false, 9, 10)));
	// isMouseUp is false for a release of any button but the left.
	EXPECT_FALSE(control.isMouseUp(otherButton(false, KC_RBUTTON, 20, 20)));
}
