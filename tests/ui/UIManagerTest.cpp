// UIManager: ownership, dispatch order with capture and focus, removal and
// destruction without dangling pointers, hover refresh and drawing.
#include <gtest/gtest.h>

#include "engine/core/ObjectList.h"
#include "ui/QVControlDelegate.h"
#include "ui/QVSprite.h"
#include "ui/UIManager.h"
#include "tests/support/RegistryCheck.h"
#include "tests/ui/UIControlKitTestSupport.h"

// A QVSprite is an object but not a control. It and null are refused, the list stays empty and the
// sprite's reference count is unchanged.
TEST(ControlKit, ANonControlIsRefusedAndLeftUntouched) {
	UIManager manager;
	QVSprite  notAControl;
	const int refs = notAControl.getRefCount();
	EXPECT_FALSE(manager.addControl(&notAControl));
	EXPECT_FALSE(manager.addControl(nullptr));
	EXPECT_EQ(nullptr, manager.getControls()->getHead());
	EXPECT_EQ(refs, notAControl.getRefCount());
	manager.destroyAllControls();
}

// Controls are put at the head of the list, and each learns its manager.
TEST(ControlKit, NewestControlComesFirst) {
	KitCounters      counters;
	UIManager        manager;
	CountingControl* older = new CountingControl(counters, 0, 0, 5, 5);
	CountingControl* newer = new CountingControl(counters, 0, 0, 5, 5);
	manager.addControl(older);
	manager.addControl(newer);
	EXPECT_EQ(&manager, older->getManager());
	EXPECT_EQ(newer, manager.getControls()->getHead()->getObject());
	manager.destroyAllControls();
	// destroyAllControls deletes both controls, which shows in their delegates being deleted.
	EXPECT_EQ(2, counters.deletedDelegates);
}

TEST(ControlKit, AfterDestroyAllNothingIsDispatchedOrDrawnAndNothingDangles) {
	KitCounters      counters;
	UIManager        manager;
	CountingControl* a = new CountingControl(counters, 0, 0, 10, 10, true);
	CountingControl* b = new CountingControl(counters, 20, 0, 10, 10);
	manager.addControl(a);
	manager.addControl(b);
	// The press captures a, and because a takes focus it gets the focus too.
	EXPECT_TRUE(manager.dispatchEvent(mouseButton(true, 5, 5))); // a holds capture and focus
	EXPECT_EQ(a, manager.getCapture());
	EXPECT_EQ(a, manager.getFocus());
	manager.destroyAllControls();
	EXPECT_EQ(2, counters.deletedDelegates);
	EXPECT_EQ(nullptr, manager.getCapture());
	EXPECT_EQ(nullptr, manager.getFocus());
	// After destruction the control list itself is null, not just empty.
	EXPECT_EQ(nullptr, manager.getControls());
	EXPECT_FALSE(manager.dispatchEvent(mouseButton(false, 5, 5)));
	EXPECT_FALSE(manager.dispatchEvent(keyDown(KC_A, 'a')));
	const int draws = counters.draws;
	manager.draw(HRect(0, 0, 100, 100));
	manager.refreshHover(5, 5);
	manager.focusNext();
	// Drawing, refreshHover and focusNext do nothing with no controls.
	EXPECT_EQ(draws, counters.draws);
	manager.destroyAllControls(); // twice is harmless

	// Refused now: the control stays its caller's.
	CountingControl* late = new CountingControl(counters, 0, 0, 10, 10);
	// A manager whose controls were destroyed refuses new ones, so late is not attached and the
	// test deletes it itself.
	EXPECT_FALSE(manager.addControl(late));
	EXPECT_EQ(nullptr, late->getManager());
	delete late;
	EXPECT_EQ(3, counters.deletedDelegates);
}

TEST(ControlKit, RemovingAControlClearsCaptureAndFocusOnIt) {
	KitCounters      counters;
	UIManager        manager;
	CountingControl* a = new CountingControl(counters, 0, 0, 10, 10, true);
	CountingControl* other = new CountingControl(counters, 50, 50, 10, 10);
	manager.addControl(a);
	manager.addControl(other);
	EXPECT_TRUE(manager.dispatchEvent(mouseButton(true, 5, 5)));
	// Removing the control that holds capture and focus clears both and detaches it. The caller
	// then owns it and must delete it.
	manager.removeControl(a);
	EXPECT_EQ(nullptr, manager.getCapture());
	EXPECT_EQ(nullptr, manager.getFocus());
	EXPECT_EQ(nullptr, a->getManager());
	delete a;
	// The next events must not reach the deleted control.
	EXPECT_FALSE(manager.dispatchEvent(mouseMove(6, 6)));
	EXPECT_FALSE(manager.dispatchEvent(mouseButton(false, 6, 6)));
	EXPECT_FALSE(manager.dispatchEvent(keyDown(KC_A, 'a')));
	// A null control is tolerated.
	manager.removeControl(nullptr);
	manager.destroyAllControls();
	EXPECT_EQ(2, counters.deletedDelegates);
}

TEST(ControlKit, DisabledControlsAreSkippedButTheFocusHearsItsKeys) {
	KitCounters      counters;
	UIManager        manager;
	CountingControl* field = new CountingControl(counters, 0, 0, 10, 10, true);
	CountingControl* button = new CountingControl(counters, 20, 0, 10, 10);
	manager.addControl(field);
	manager.addControl(button);
	button->setEnabled(false);
	// A disabled control ignores presses and hovers, so neither is consumed.
	EXPECT_FALSE(manager.dispatchEvent(mouseButton(true, 25, 5)));
	EXPECT_EQ(0, button->presses);
	EXPECT_FALSE(manager.dispatchEvent(mouseMove(25, 5)));
	EXPECT_FALSE(button->isHighlighted());

	EXPECT_TRUE(manager.dispatchEvent(mouseButton(true, 5, 5)));
	// A click on the focusable field gives it the focus.
	EXPECT_TRUE(manager.dispatchEvent(mouseButton(false, 5, 5)));
	EXPECT_EQ(field, manager.getFocus());
	field->setEnabled(false);
	// Keys still go to the focused control after it is disabled and are consumed when they carry a
	// character.
	EXPECT_TRUE(manager.dispatchEvent(keyDown(KC_A, 'a')));
	EXPECT_EQ(1, field->keys);
	// A key with character 0 is not consumed.
	EXPECT_FALSE(manager.dispatchEvent(keyDown(KC_A, 0))); // no character
	manager.destroyAllControls();
}

TEST(ControlKit, TabMovesTheFocusInListOrderAndWrapsRound) {
	KitCounters      counters;
	UIManager        manager;
	CountingControl* c1 = new CountingControl(counters, 0, 0, 10, 10, true);
	CountingControl* plain = new CountingControl(counters, 20, 0, 10, 10);
	CountingControl* c3 = new CountingControl(counters, 40, 0, 10, 10, true);
	manager.addControl(c1);
	manager.addControl(plain);
	// Each new control goes to the head of the list, so focus moves in the order c3, plain, c1.
	manager.addControl(c3); // list: c3, plain, c1
	manager.setFocus(c3);
	const HEvent tab = keyDown(KC_TAB, '\t');
	EXPECT_TRUE(manager.dispatchEvent(tab));
	// Tab passes plain, which takes no focus, and goes from c3 to c1; the next Tab wraps round to
	// c3.
	EXPECT_EQ(c1, manager.getFocus());
	EXPECT_TRUE(manager.dispatchEvent(tab));
	EXPECT_EQ(c3, manager.getFocus());
	c1->setEnabled(false);
	EXPECT_TRUE(manager.dispatchEvent(tab));
	EXPECT_EQ(c3, manager.getFocus()); // the only focusable one left

	// A press on a control that takes no focus clears it.
	EXPECT_TRUE(manager.dispatchEvent(mouseButton(true, 25, 5)));
	EXPECT_EQ(nullptr, manager.getFocus());
	manager.destroyAllControls();
}

TEST(ControlKit, TabWithNothingFocusableLeavesNoFocus) {
	KitCounters      counters;
	UIManager        manager;
	CountingControl* plain = new CountingControl(counters, 0, 0, 10, 10);
	manager.addControl(plain);
	// The focus starts on a control that takes none; Tab finds nothing focusable and clears it.
	manager.setFocus(plain);
	EXPECT_TRUE(manager.dispatchEvent(keyDown(KC_TAB, '\t')));
	EXPECT_EQ(nullptr, manager.getFocus());
	manager.destroyAllControls();
}

TEST(ControlKit, RefreshHoverReevaluatesEveryControlAtThePoint) {
	KitCounters      counters;
	UIManager        manager;
	CountingControl* a = new CountingControl(counters, 0, 0, 10, 10);
	CountingControl* b = new CountingControl(counters, 100, 100, 10, 10);
	manager.addControl(a);
	manager.addControl(b);
	b->setHighlighted(true);
	// refreshHover sets every control's highlight from the point, clearing b's even though b is
	// far away.
	manager.refreshHover(5, 5);
	EXPECT_TRUE(a->isHighlighted());
	EXPECT_FALSE(b->isHighlighted());
	manager.draw(HRect(0, 0, 640, 480));
	// A full-screen draw draws both controls once each.
	EXPECT_EQ(2, counters.draws);
	manager.destroyAllControls();
}

TEST(ControlKit, ClassesAreRegisteredAsTheRestOfTheSystemExpects) {
	// UIControl and UIManager derive from HObject, and QVControlDelegate from UIRenderDelegate.
	EXPECT_TRUE(registryAgreesWith(
			{ { "UIControl", "HObject" }, { "UIManager", "HObject" }, { "QVControlDelegate", "UIRenderDelegate" } }));
	QVControlDelegate delegate;
	EXPECT_STREQ("QVControlDelegate", delegate.getClassNameString());
	// The delegate reports its own class name yet is not an HObject kind.
	EXPECT_FALSE(delegate.isKindOf(&HObject::s_classDescriptor));
}
