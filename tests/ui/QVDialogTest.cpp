// The modal loop: what ends a dialog and with which result, the time-out on
// event time, what the dialog leaves behind when it closes, dialogs drawn
// over dialogs, and what a hover repaints.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Event.h"
#include "engine/input/KeyCodes.h"
#include "engine/video/DisplayDevice.h"
#include "ui/QVControlDelegate.h"
#include "ui/QVDialogItemButton.h"
#include "ui/QVDialogItemTextLine.h"
#include "ui/UIControl.h"
#include "tests/input/MemoryFile.h"
#include "tests/support/FrameworkHarness.h"
#include "tests/ui/QVDialogTestSupport.h"

namespace {

// Closes on any activation; counts time-outs and closes on the n-th.
class TestDialog : public QVDialog {
public:
	// Records every activation; returning closeOnActivate decides whether the dialog closes, so
	// with it false a click and Enter give two activations and the closing quit still ends the run
	// DR_CANCELLED.
	bool onItemActivated(QVDialogItem* item) override {
		activated.push_back(item);
		return closeOnActivate;
	}
	// Returns true only on the closeAtTimeout-th call, so with 3 the first two time-outs keep the
	// loop running and the third ends it with DR_TIMEOUT; the stamp is the game's event time, not
	// the test clock.
	bool onTimeout() override {
		timeouts.push_back(getGame()->m_now.getTime64());
		if (whileTimedOut) {
			whileTimedOut();
		}
		return int(timeouts.size()) >= closeAtTimeout;
	}

	bool                       closeOnActivate = true;
	int                        closeAtTimeout = 1;
	std::vector<QVDialogItem*> activated;
	std::vector<uint64_t>      timeouts;
	std::function<void()>      whileTimedOut;
};

class DialogRunTest : public ::testing::Test {
protected:
	// Starts a test game whose script follows the fixture clock, then puts the 200 x 100 dialog at
	// (100, 100) with three 40 x 20 buttons.
	void SetUp() override {
		ASSERT_TRUE(game.start("+set qv_spriteCursor 0"));
		game.script.setClock(&env.clock);
		game.script.quitWhenDone = false;
		display = game.display();
		background.make(*display, 200, 100, 0x3050A0);
		knob.make(*display, 40, 20, 0xE0C040);
		dialog.setBackground(&background.sprite);
		dialog.setPosition(100, 100);
		// Positions are relative to the dialog, so on the screen the buttons start at x 110, 180
		// and 250, y 160.
		const int places[3] = { 10, 80, 150 };
		for (int i = 0; i < 3; ++i) {
			buttons[i].setSprites(&knob.sprite, nullptr, nullptr);
			buttons[i].setPosition(places[i], 60);
			dialog.addItem(&buttons[i]); // A is the default, C has the focus
		}
	}
	// Items go before the buttons they point to, and both sprites are released before game.stop,
	// while the display that made their surfaces still exists.
	void TearDown() override {
		dialog.removeAllItems();
		background.release();
		knob.release();
		game.stop();
	}
	intptr_t run(int32_t timeoutMs = 0) {
		return dialog.runModal(&game, game.m_pDisplayDevice, &game.m_eventQueue, timeoutMs, &game);
	}
	intptr_t            resultOf(int button) const { return intptr_t(&buttons[button]); }
	std::vector<HEvent> takeQueued() {
		std::vector<HEvent> out;
		HEvent              e;
		while (game.m_eventQueue.peekEvent(e)) {
			game.m_eventQueue.getNextEvent(e, false);
			out.push_back(e);
		}
		return out;
	}

	FrameworkTestEnv        env;
	FrameworkTestGame       game;
	RecordingDisplayDevice* display = nullptr;
	TestPicture             background;
	TestPicture             knob;
	TestDialog              dialog;
	QVDialogItemButton      buttons[3]; // on the screen at x 110, 180, 250, y 160, 40 x 20 each
	QVDialogItemTextLine    line;       // added by the tests that need it
};

struct RunCase {
	const char*                      name;
	bool                             enabled[3];
	bool                             closeOnActivate;
	std::vector<std::vector<HEvent>> bursts; // ended by a quit when nothing closed the dialog
	intptr_t                         result; // a button's index, or DR_CANCELLED
	int                              activations;
};

HEvent s_enter() {
	return keyDown(KC_RETURN, 13);
}

// B covers x 180 to 220, y 160 to 180 with both far edges inside, so (220, 180) hits it and (221,
// 170) hits nothing; with default A disabled Enter goes to the focused C, and with A and C
// disabled it ends on B.
const RunCase kRuns[] = {
	{ "EnterTakesTheDefault", { true, true, true }, true, { { s_enter() } }, 0, 1 },
	{ "DisabledDefaultPassesEnterOnFromTheFocus", { false, true, true }, true, { { s_enter() } }, 2, 1 },
	{ "EnterWalksPastDisabledItemsInChainOrder", { false, true, false }, true, { { s_enter() } }, 1, 1 },
	{ "ClickInside", { true, true, true }, true, { { mouseButton(true, 200, 170) } }, 1, 1 },
	{ "ClickOnTheFarEdges", { true, true, true }, true, { { mouseButton(true, 220, 180) } }, 1, 1 },
	{ "ClickOnePastTheEdge", { true, true, true }, true, { { mouseButton(true, 221, 170) } }, DR_CANCELLED, 0 },
	{ "ClickOutsideEveryButton", { true, true, true }, true, { { mouseButton(true, 10, 10) } }, DR_CANCELLED, 0 },
	{ "ClickOnDisabledButton", { true, false, true }, true, { { mouseButton(true, 200, 170) } }, DR_CANCELLED, 0 },
	{ "ReleaseDoesNotActivate", { true, true, true }, true, { { mouseButton(false, 200, 170) } }, DR_CANCELLED, 0 },
	{ "RefusedActivationKeepsItOpen",
	  { true, true, true },
	  false,
	  { { mouseButton(true, 200, 170) }, { s_enter() } },
	  DR_CANCELLED,
	  2 },
	{ "AllDisabledIgnoreEnter", { false, false, false }, true, { { s_enter() } }, DR_CANCELLED, 0 },
};

class DialogResultTest : public DialogRunTest, public ::testing::WithParamInterface<RunCase> {};

// Each burst is its own script step, and a quit comes last so a dialog that nothing closes ends
// DR_CANCELLED.
TEST_P(DialogResultTest, EndsWithTheItemThatClosedIt) {
	const RunCase& c = GetParam();
	for (int i = 0; i < 3; ++i) {
		buttons[i].setEnabled(c.enabled[i]);
	}
	dialog.closeOnActivate = c.closeOnActivate;
	for (const auto& burst : c.bursts) {
		game.script.add(burst);
	}
	game.script.add({ systemEvent(ET_QUIT) });
	// Indices of 0 or more stand for buttons and become their addresses; other values are DR_
	// codes compared as they are.
	const intptr_t want = c.result >= 0 ? resultOf(int(c.result)) : c.result;
	EXPECT_EQ(run(), want);
	EXPECT_EQ(int(dialog.activated.size()), c.activations);
	EXPECT_TRUE(game.events.empty()) << "the game sees nothing while a dialog runs";
}

INSTANTIATE_TEST_SUITE_P(Events, DialogResultTest, ::testing::ValuesIn(kRuns),
						 [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// The quit ends the run, but the key and move after it in the same burst stay queued, followed by
// the two moves the dialog posts when it closes.
TEST_F(DialogRunTest, QuitCancelsAndLeavesTheRestQueued) {
	game.script.add({ systemEvent(ET_QUIT), keyDown(KC_A, 'a'), mouseMove(7, 8) });
	EXPECT_EQ(run(), intptr_t(DR_CANCELLED));
	const std::vector<HEvent> left = takeQueued();
	ASSERT_EQ(left.size(), 4u);
	EXPECT_EQ(left[0].type, ET_KEYDOWN);
	EXPECT_EQ(left[0].character, 'a');
	EXPECT_EQ(left[1].type, ET_MOUSEMOVE);
	EXPECT_EQ(left[2].type, ET_MOUSEMOVE) << "then the dialog's two moves";
	EXPECT_EQ(left[3].type, ET_MOUSEMOVE);
}

// The focus, full-screen and paste events come before Enter; none of them reaches the game's event
// list during the run.
TEST_F(DialogRunTest, ActivationAndWindowEventsWaitTillTheDialogCloses) {
	game.script.add({ systemEvent(ET_ACTIVATE, 1), systemEvent(ET_TOGGLE_FULLSCREEN), systemEvent(ET_PASTE) });
	game.script.add({ s_enter() });
	EXPECT_EQ(run(), resultOf(0));
	EXPECT_TRUE(game.events.empty());
	EXPECT_FALSE(game.m_bActive) << "the framework did not see the focus either";
}

// With only buttons in the chain no item can take the focus, so Tab is handled yet C keeps it; an
// editable text line can take it.
TEST_F(DialogRunTest, TabSkipsItemsThatCannotTakeTheFocus) {
	HEvent tab = keyDown(KC_TAB, 9);
	EXPECT_TRUE(dialog.handleEvent(tab));
	EXPECT_EQ(dialog.getFocus(), &buttons[2]) << "no item can take the focus: it stays";

	line.setEditable(true);
	dialog.addItem(&line);
	dialog.setFocus(&buttons[1]);
	display->updates.clear();
	dialog.s_dialogDirtyRects.clear();
	EXPECT_TRUE(dialog.handleEvent(tab));
	EXPECT_EQ(dialog.getFocus(), &line);
	EXPECT_EQ(dialog.s_dialogDirtyRects.getCount(), 0) << "Tab repaints nothing";
	EXPECT_TRUE(dialog.handleEvent(tab));
	EXPECT_EQ(dialog.getFocus(), &line) << "the only focusable item";
}

// With a 2000 ms time-out from 1000 the deadline is 3000; the first pass past it is at 3001, and
// with closeAtTimeout 3 the passes at 3002 and 3003 follow before it closes.
TEST_F(DialogRunTest, TimeOutAfterTheFirstPassPastItOnEventTime) {
	game.m_now = KyTime::fromTime64(1000); // the dialog opens at 1000
	env.clock.set(1000);
	dialog.closeAtTimeout = 3;
	EXPECT_EQ(run(2000), intptr_t(DR_TIMEOUT));
	EXPECT_EQ(dialog.timeouts, (std::vector<uint64_t>{ 3001, 3002, 3003 })) << "then once a pass while it stays open";
}

// For 0 and -5 alike, a burst stamped 90000, far past any deadline, then Enter must run without a
// single time-out.
TEST_F(DialogRunTest, NoTimeOutOfZeroOrBelow) {
	game.m_now = KyTime::fromTime64(1000);
	for (int timeout : { 0, -5 }) {
		game.script.add({}, 90000);
		game.script.add({ s_enter() });
		EXPECT_EQ(run(timeout), resultOf(0));
		EXPECT_TRUE(dialog.timeouts.empty()) << timeout;
	}
}

// A demo of idle time stamps: their times, not the clock of the machine
// that plays them back, decide the time-out.
TEST_F(DialogRunTest, TimeOutFollowsTheEventsOfADemo) {
	// Writes five time stamps to play back: 2900 and 3000 are not past the deadline of 3000, 3001
	// is and closes the dialog on its first time-out, so 3500 is never reached though the test
	// clock stands at 60000.
	MemoryFile demo;
	for (uint64_t t : { 1500, 2900, 3000, 3001, 3500 }) {
		HEvent stamp;
		stamp.type = ET_TIMESTAMP;
		stamp.time = KyTime::fromTime64(t);
		uint8_t record[HEvent::RECORD_SIZE];
		stamp.toRecord(record);
		demo.write(record, HEvent::RECORD_SIZE);
	}
	game.m_now = KyTime::fromTime64(1000);
	env.clock.set(60000); // far past the time-out already
	game.m_eventQueue.setPlaybackFile(&demo);
	EXPECT_EQ(run(2000), intptr_t(DR_TIMEOUT));
	game.m_eventQueue.clearPlaybackFile();
	EXPECT_EQ(dialog.timeouts, (std::vector<uint64_t>{ 3001 }));
}

// Shift+Enter closes the dialog; after it the dialog stack is empty, the capture released, a
// full-screen rect dirty and two moves queued with the Enter's modifiers.
TEST_F(DialogRunTest, ExitLeavesTwoMovesAFullRepaintAndNoCapture) {
	// A pressed control holds the capture when the dialog opens, as a
	// panel button does that opens a dialog on its press.
	UIControl* held = new UIControl(new QVControlDelegate);
	held->setPosition(500, 400);
	game.m_addControl(held);
	ASSERT_TRUE(game.m_uiManager.dispatchEvent(mouseButton(true, 500, 400)));
	ASSERT_EQ(game.m_uiManager.getCapture(), held);

	HEvent enter = s_enter();
	enter.modifiers = EM_SHIFT;
	game.script.add({ mouseMove(123, 77) });
	// The release comes while the dialog runs, so the dialog takes it and the pointer ends on the
	// held control.
	game.script.add({ mouseButton(false, 500, 400), enter });
	EXPECT_EQ(run(), resultOf(0));

	EXPECT_EQ(QVDialog::s_dialogStack.getCount(), 0);
	EXPECT_EQ(game.m_uiManager.getCapture(), nullptr);
	EXPECT_FALSE(held->isPressed());
	bool whole = false;
	for (int i = 0; i < game.m_dirtyRects.getCount(); ++i) {
		whole |= *game.m_dirtyRects.getRect(i) == HRect(0, 0, 640, 480);
	}
	EXPECT_TRUE(whole) << "the whole screen is dirty";

	const std::vector<HEvent> moves = takeQueued();
	ASSERT_EQ(moves.size(), 2u);
	const int expected[2][2] = { { 501, 401 }, { 500, 400 } }; // the last pointer position is the release's
	for (int i = 0; i < 2; ++i) {
		EXPECT_EQ(moves[i].type, ET_MOUSEMOVE);
		EXPECT_EQ(moves[i].x, expected[i][0]);
		EXPECT_EQ(moves[i].y, expected[i][1]);
		EXPECT_EQ(moves[i].modifiers, EM_SHIFT) << "built on the last event taken";
	}
	// The second move is not consumed, yet it leaves the control under the pointer highlighted.
	EXPECT_FALSE(game.m_uiManager.dispatchEvent(moves[1])) << "no control swallows the moves";
	EXPECT_TRUE(held->isHighlighted());
}

// A panel control that opens a dialog on its press, in the main loop: the
// dialog eats the release, and the moves it posts reach the game.
class OpensADialog : public UIControl {
public:
	OpensADialog(TestDialog& dialog, FrameworkTestGame& game)
		: UIControl(new QVControlDelegate), m_dialog(dialog), m_game(game) {}
	bool handleEvent(const HEvent& event) override {
		// Base handling comes first, so the control is pressed and holds the capture while the
		// modal loop runs.
		const bool consumed = UIControl::handleEvent(event);
		if (isMouseDown(event)) {
			result = m_dialog.runModal(&m_game, m_game.m_pDisplayDevice, &m_game.m_eventQueue, 0, nullptr);
		}
		return consumed;
	}
	intptr_t result = 0;

private:
	TestDialog&        m_dialog;
	FrameworkTestGame& m_game;
};

// In the main loop the press opens the dialog, the dialog takes the release and Enter closes it
// with A, with quitWhenDone set so the script can end the loop afterwards.
TEST_F(DialogRunTest, ControlThatOpenedTheDialogIsReleased) {
	OpensADialog* opener = new OpensADialog(dialog, game);
	opener->setPosition(600, 20);
	game.m_addControl(opener);
	game.script.quitWhenDone = true;
	game.script.add({ mouseButton(true, 600, 20) });
	game.script.add({ mouseButton(false, 600, 20) });
	game.script.add({ s_enter() });
	game.m_runMainLoop();
	EXPECT_EQ(opener->result, resultOf(0));
	EXPECT_FALSE(opener->isPressed());
	std::vector<std::pair<int, int>> moves;
	for (const HEvent& e : game.events) {
		if (e.type == ET_MOUSEMOVE) {
			moves.emplace_back(e.x, e.y);
		}
	}
	ASSERT_GE(moves.size(), 2u);
	EXPECT_EQ(moves[moves.size() - 2], std::make_pair(601, 21)) << "both moves reached the game";
	EXPECT_EQ(moves.back(), std::make_pair(600, 20));
}

// Without a display the run returns DR_CANCELLED before polling the script and leaves nothing on
// the stack.
TEST_F(DialogRunTest, WithoutADisplayCancelsAtOnce) {
	game.script.add({ s_enter() });
	EXPECT_EQ(dialog.runModal(&game, nullptr, &game.m_eventQueue, 0, nullptr), intptr_t(DR_CANCELLED));
	EXPECT_EQ(game.script.polls, 0);
	EXPECT_EQ(QVDialog::s_dialogStack.getCount(), 0);
}

// The outer dialog spans x 100 to 300, y 100 to 200, the inner x 150 to 350, y 150 to 250; the
// click on the outer button opens the inner one, which nothing scripted can close but its 1 ms
// time-out, when the screen is probed.
TEST_F(DialogRunTest, InnerDialogIsDrawnOverTheOuterOne) {
	TestPicture innerBackground;
	innerBackground.make(*display, 200, 100, 0x40C040);
	TestDialog inner;
	inner.setBackground(&innerBackground.sprite);
	inner.setPosition(150, 150);
	struct Probe {
		int      x, y;
		int      runningDialogs;
		uint16_t shown, want;
	} probes[] = { { 160, 160, 0, 0, 0 }, { 120, 140, 0, 0, 0 }, { 400, 300, 0, 0, 0 }, { 290, 190, 0, 0, 0 } };
	inner.whileTimedOut = [&]() {
		for (Probe& p : probes) {
			p.shown = display->pixel(p.x, p.y);
			p.runningDialogs = QVDialog::s_dialogStack.getCount();
		}
	};
	// (160, 160) is inner only at its (10, 10), (120, 140) outer only at (20, 40) below the
	// button, (400, 300) the game, and (290, 190) lies in both and must show the inner picture at
	// (140, 40).
	probes[0].want = innerBackground.pixel(10, 10);
	probes[1].want = background.pixel(20, 40);
	probes[2].want = FrameworkTestGame::patternAt(400, 300);
	probes[3].want = innerBackground.pixel(140, 40); // where both dialogs lie

	class Outer : public TestDialog {
	public:
		std::function<void()> nested;
		// The inner dialog runs to its end before the activation is recorded and the outer one
		// closes with its button.
		bool                  onItemActivated(QVDialogItem* item) override {
            nested();
            return TestDialog::onItemActivated(item);
		}
	} outer;
	outer.setBackground(&background.sprite);
	outer.setPosition(100, 100);
	QVDialogItemButton button;
	button.setSprites(&knob.sprite, nullptr, nullptr);
	button.setPosition(10, 10);
	outer.addItem(&button);
	intptr_t innerResult = 0;
	outer.nested = [&]() { innerResult = inner.runModal(&game, display, &game.m_eventQueue, 1, nullptr); };
	game.script.add({ mouseButton(true, 115, 115) });

	EXPECT_EQ(outer.runModal(&game, display, &game.m_eventQueue, 0, nullptr), intptr_t(&button));
	EXPECT_EQ(innerResult, intptr_t(DR_TIMEOUT));
	for (const Probe& p : probes) {
		EXPECT_EQ(p.shown, p.want) << "at " << p.x << ", " << p.y;
		EXPECT_EQ(p.runningDialogs, 2);
	}
	outer.removeAllItems();
	inner.removeAllItems();
	innerBackground.release();
}

// The move within B repaints nothing, so only the first pass, entering B and leaving it carry
// rects; passes that present nothing record empty lists, which are dropped below.
TEST_F(DialogRunTest, HoverRepaintsOnlyTheButton) {
	game.script.add({ mouseMove(5, 5) });
	game.script.add({ mouseMove(200, 170) });
	game.script.add({ mouseMove(201, 171) });
	game.script.add({ mouseMove(300, 300) });
	game.script.add({ systemEvent(ET_QUIT) });
	EXPECT_EQ(run(), intptr_t(DR_CANCELLED));
	std::vector<std::vector<HRect>> shown;
	for (const auto& u : display->updates) {
		if (!u.empty()) {
			shown.push_back(u);
		}
	}
	const HRect button = *buttons[1].getRect();
	ASSERT_EQ(shown.size(), 3u) << "the first pass, the hover, the leave";
	EXPECT_EQ(shown[0], std::vector<HRect>{ HRect(0, 0, 640, 480) });
	EXPECT_EQ(shown[1], std::vector<HRect>{ button });
	EXPECT_EQ(shown[2], std::vector<HRect>{ button });
	EXPECT_EQ(display->pixel(button.x1, button.y1), knob.pixel(0, 0));
}

// Switched on after start; the second move gives one update holding the old and the new cursor
// square.
TEST_F(DialogRunTest, SoftwareCursorIsRepaintedWhereItWasAndWhereItIs) {
	game.m_cvars.setVariable("qv_spriteCursor", "1", 0);
	game.script.add({ mouseMove(400, 300) });
	game.script.add({ mouseMove(410, 305) });
	game.script.add({ systemEvent(ET_QUIT) });
	display->updates.clear();
	EXPECT_EQ(run(), intptr_t(DR_CANCELLED));
	std::vector<std::vector<HRect>> shown;
	for (const auto& u : display->updates) {
		if (!u.empty()) {
			shown.push_back(u);
		}
	}
	const int size = FrameworkTestGame::CURSOR_SIZE;
	ASSERT_EQ(shown.size(), 2u) << "the first pass, with the first move, and the second move";
	EXPECT_EQ(shown[1],
			  (std::vector<HRect>{ HRect(400, 300, 400 + size, 300 + size), HRect(410, 305, 410 + size, 305 + size) }))
			<< "where it was and where it is";
	// The new square's two far corners match and differ from the pixel left of it, and the old
	// place shows the game pattern again.
	EXPECT_EQ(display->pixel(410, 305), display->pixel(410 + size - 1, 305 + size - 1));
	EXPECT_NE(display->pixel(409, 305), display->pixel(410, 305)) << "the cursor is drawn at the pointer";
	EXPECT_EQ(display->pixel(405, 302), FrameworkTestGame::patternAt(405, 302)) << "and erased where it was";
}

// An empty pass, ET_PAINT, then Enter: the first pass and the one after the paint present the
// whole screen, and the game's last paint is flagged as inside the dialog.
TEST_F(DialogRunTest, PaintRepaintsTheGameAndTheDialog) {
	game.script.add({});
	game.script.add({ systemEvent(ET_PAINT) });
	game.script.add({ s_enter() });
	display->updates.clear();
	EXPECT_EQ(run(), resultOf(0));
	int wholeScreens = 0;
	for (const auto& u : display->updates) {
		wholeScreens += u.size() == 1 && u[0] == HRect(0, 0, 640, 480);
	}
	EXPECT_EQ(wholeScreens, 2) << "the first pass and the one after ET_PAINT";
	ASSERT_FALSE(game.paintedInDialog.empty());
	EXPECT_TRUE(game.paintedInDialog.back());
}

} // namespace
