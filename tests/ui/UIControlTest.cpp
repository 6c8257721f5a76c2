// UIControl's state machine through the manager's dispatch, and the
// control's own operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/UIControlKitTestSupport.h"
#include "ui/UIManager.h"

namespace {

struct Step {
	HEvent	event;
	bool	consumed;
	bool	pressed;
	bool	highlighted;
};

struct SequenceCase {
	const char*			name;
	std::vector<Step>	steps;
	int					clicks;
	int					drags;
	int					presses;
};

class ControlSequence : public ::testing::TestWithParam<SequenceCase> {};

// The control covers (10, 10)-(30, 30), both edges included.
const int kIn = 15;
const int kOut = 80;

}  // namespace

TEST_P(ControlSequence, GivesPressHighlightClickAndDragAsTheEventsGo) {
	const SequenceCase& c = GetParam();
	KitCounters counters;
	UIManager manager;
	CountingControl* control = new CountingControl(counters, 10, 10, 20, 20);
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
	EXPECT_EQ(nullptr, manager.getCapture());
	manager.destroyAllControls();
}

INSTANTIATE_TEST_SUITE_P(
	ControlKit, ControlSequence,
	::testing::Values(
		SequenceCase{"downInOutInUpIn",
					 {{kitDown(kIn, kIn), true, true, false},
					  {kitMove(kOut, kOut), true, false, false},
					  {kitMove(kIn + 1, kIn + 1), true, true, true},
					  {kitMove(kIn + 2, kIn + 2), true, true, true},
					  {kitUp(kIn + 2, kIn + 2), true, false, true}},
					 1,
					 3,
					 1},
		SequenceCase{"downInUpOut",
					 {{kitDown(kIn, kIn), true, true, false}, {kitUp(kOut, kOut), false, false, false}},
					 0,
					 0,
					 1},
		SequenceCase{"downOut", {{kitDown(kOut, kOut), false, false, false}, {kitUp(kIn, kIn), false, false, false}},
					 0,
					 0,
					 0},
		SequenceCase{"hoverInAndOut",
					 {{kitMove(kIn, kIn), false, false, true},
					  {kitMove(30, 30), false, false, true},
					  {kitMove(31, 30), false, false, false}},
					 0,
					 0,
					 0},
		SequenceCase{"rightButtonIgnored",
					 {{kitEvent(ET_KEYDOWN, kIn, kIn, KC_RBUTTON), false, false, false}},
					 0,
					 0,
					 0},
		SequenceCase{"keyWithoutFocus", {{kitEvent(ET_KEYDOWN, 0, 0, KC_A, 'a'), false, false, false}}, 0, 0, 0}),
	[](const ::testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

TEST(ControlKit, OverlappingControlsAreBothHighlighted) {
	KitCounters counters;
	UIManager manager;
	CountingControl* a = new CountingControl(counters, 0, 0, 50, 50);
	CountingControl* b = new CountingControl(counters, 40, 40, 50, 50);
	manager.addControl(a);
	manager.addControl(b);
	EXPECT_FALSE(manager.dispatchEvent(kitMove(45, 45)));
	EXPECT_TRUE(a->isHighlighted());
	EXPECT_TRUE(b->isHighlighted());
	// A press goes to the newest control only.
	EXPECT_TRUE(manager.dispatchEvent(kitDown(45, 45)));
	EXPECT_TRUE(b->isPressed());
	EXPECT_FALSE(a->isPressed());
	manager.destroyAllControls();
}

TEST(ControlKit, ASizeZeroControlAnswersOnlyAtItsCorner) {
	KitCounters counters;
	UIManager manager;
	CountingControl* dot = new CountingControl(counters, 7, 9, 0, 0);
	manager.addControl(dot);
	const HRect* r = dot->getRect();
	EXPECT_EQ(7, r->x1);
	EXPECT_EQ(7, r->x2);
	EXPECT_FALSE(manager.dispatchEvent(kitDown(8, 9)));
	EXPECT_FALSE(manager.dispatchEvent(kitDown(7, 10)));
	EXPECT_TRUE(manager.dispatchEvent(kitDown(7, 9)));
	EXPECT_TRUE(manager.dispatchEvent(kitUp(7, 9)));
	EXPECT_EQ(1, dot->clicks);
	manager.destroyAllControls();
}

TEST(ControlKit, APressWithoutAManagerDoesNothing) {
	KitCounters counters;
	CountingControl control(counters, 0, 0, 10, 10);
	EXPECT_FALSE(control.handleEvent(kitDown(5, 5)));
	EXPECT_FALSE(control.isPressed());
	EXPECT_EQ(0, control.presses);
	EXPECT_FALSE(control.handleEvent(kitUp(5, 5)));
	EXPECT_FALSE(control.handleEvent(kitMove(5, 5)));
	EXPECT_TRUE(control.isHighlighted());
}

TEST(ControlKit, ConstructionAndBoundsFollowTheDelegate) {
	KitCounters counters;
	UIControl bare(nullptr);
	EXPECT_EQ(-1000, bare.getRect()->x1);
	EXPECT_EQ(-1000, bare.getRect()->y2);
	EXPECT_TRUE(bare.isEnabled());
	EXPECT_FALSE(bare.isPressed());
	EXPECT_TRUE(bare.isVisible());
	EXPECT_TRUE(bare.capturesMouse());
	bare.draw(HRect(0, 0, 10, 10));     // no delegate: nothing

	CountingDelegate* delegate = new CountingDelegate(counters, 12, 8);
	{
		UIControl control(delegate);
		EXPECT_EQ(&control, delegate->getControl());
		control.setPosition(3, 4);
		EXPECT_EQ(3, control.getRect()->x1);
		EXPECT_EQ(15, control.getRect()->x2);
		EXPECT_EQ(12, control.getRect()->y2);
		EXPECT_EQ(1, counters.invalidations);
		control.setHighlighted(true);
		control.setHighlighted(true);
		EXPECT_EQ(2, counters.invalidations);
		control.setEnabled(false);     // clears the highlight, invalidates
		EXPECT_FALSE(control.isHighlighted());
		EXPECT_EQ(4, counters.invalidations);
		control.setEnabled(false);     // unchanged: invalidated all the same
		EXPECT_EQ(5, counters.invalidations);
		control.setPressed(false);
		EXPECT_EQ(5, counters.invalidations);
	}
	EXPECT_EQ(1, counters.deletedDelegates);
}

TEST(ControlKit, MouseDownAndUpTestsIncludeTheFarEdges) {
	KitCounters counters;
	CountingControl control(counters, 10, 10, 20, 20);
	EXPECT_TRUE(control.isMouseDown(kitDown(30, 30)));
	EXPECT_FALSE(control.isMouseDown(kitDown(31, 30)));
	EXPECT_FALSE(control.isMouseDown(kitUp(20, 20)));
	EXPECT_TRUE(control.isMouseUp(kitUp(10, 10)));
	EXPECT_FALSE(control.isMouseUp(kitUp(9, 10)));
	EXPECT_FALSE(control.isMouseUp(kitEvent(ET_KEYUP, 20, 20, KC_RBUTTON)));
}
