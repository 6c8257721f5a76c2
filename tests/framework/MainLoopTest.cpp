// The main loop: who sees an event, when the loop ends, what a frame paints
// and presents, the software cursor and the seeding of the generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/input/KeyCodes.h"
#include "ui/UIControl.h"
#include "ui/UIControlDelegate.h"
#include "tests/support/FrameworkHarness.h"

namespace {

// Filled in before a frame so that untouched pixels can be told apart from repainted ones.
const uint16_t kSentinel = 0xA5A5;

// Copies the game's current dirty list, in its stored order.
std::vector<HRect> dirtyOf(HPuzzleGame& game) {
	return std::vector<HRect>(game.m_dirtyRects.getRects(),
							  game.m_dirtyRects.getRects() + game.m_dirtyRects.getCount());
}

// Orders rectangles by y1, x1, y2, x2, so lists built in any order compare equal.
std::vector<HRect> sorted(std::vector<HRect> v) {
	std::sort(v.begin(), v.end(), [](const HRect& a, const HRect& b) {
		return std::tie(a.y1, a.x1, a.y2, a.x2) < std::tie(b.y1, b.x1, b.y2, b.x2);
	});
	return v;
}

// A key of -1 matches any key.
bool hasEvent(const std::vector<HEvent>& events, int type, int key = -1) {
	return std::any_of(events.begin(), events.end(),
					   [&](const HEvent& e) { return e.type == type && (key < 0 || e.key == key); });
}

// A fixed-size control that takes every press inside it.
class BoxDelegate : public UIControlDelegate {
public:
	void draw(UIControl*, const HRect&) override {}
	void invalidate(UIControl*) override {}
	void getSize(int& w, int& h) override {
		w = 20;
		h = 20;
	}
};

class MainLoop : public FrameworkGameTest {};

} // namespace

// The 20×20 control at (10,10) covers (15,15), so that press and release are consumed. The press
// at (300,300) lies outside, and it is the only left-button event the game sees.
TEST_F(MainLoop, AnEventAControlConsumesNeverReachesTheGame) {
	UIControl* button = new UIControl(new BoxDelegate);
	button->setPosition(10, 10);
	game.m_addControl(button);
	game.script.add({ mouseButton(true, 15, 15) });
	game.script.add({ mouseButton(false, 15, 15) });
	game.script.add({ mouseButton(true, 300, 300) });
	run();

	std::vector<HEvent> buttons;
	for (const HEvent& e : game.events) {
		if (e.key == KC_LBUTTON) {
			buttons.push_back(e);
		}
	}
	ASSERT_EQ(1u, buttons.size());
	EXPECT_EQ(300, buttons[0].x);
	EXPECT_EQ(ET_KEYDOWN, buttons[0].type);
}

// With quitWhenDone off, the scripted ET_QUIT is the only quit. Handling it ends the loop at once:
// A was seen, and B is still waiting in the queue.
TEST_F(MainLoop, AResultOfOneStopsAtOnceWithLaterEventsQueued) {
	game.script.add({ keyDown(KC_A, 'a'), systemEvent(ET_QUIT), keyDown(KC_B, 'b') });
	game.script.quitWhenDone = false;
	run();
	ASSERT_FALSE(game.events.empty());
	EXPECT_EQ(ET_QUIT, game.events.back().type);
	EXPECT_TRUE(hasEvent(game.events, ET_KEYDOWN, KC_A));
	EXPECT_FALSE(hasEvent(game.events, ET_KEYDOWN, KC_B));
	HEvent left;
	ASSERT_TRUE(game.m_eventQueue.peekEvent(left));
	EXPECT_EQ(KC_B, left.key);
}

namespace {

// The rectangles handed to m_invalidateRect, and the clamped and merged rectangles expected to be
// painted.
struct InvalidateCase {
	const char*        name;
	std::vector<HRect> invalidated;
	std::vector<HRect> painted; // in any order
};

class Invalidation : public FrameworkGameTest, public ::testing::WithParamInterface<InvalidateCase> {};

} // namespace

// Runs one draw, cursor and present cycle. It checks that the game painted exactly the expected
// rectangles, that the display was given the same ones, and that the dirty list ends empty.
TEST_P(Invalidation, PaintsAndPresentsExactlyTheClampedRectangles) {
	const InvalidateCase& c = GetParam();
	// Sprite cursor off, so cursor drawing adds nothing to the painted set.
	ASSERT_TRUE(start("+set qv_spriteCursor 0"));
	RecordingDisplayDevice* display = game.display();
	display->fill(kSentinel);
	// Drops the updates recorded during start-up, so only this frame's presents are compared.
	display->updates.clear();
	for (const HRect& r : c.invalidated) {
		game.m_invalidateRect(r);
	}
	game.m_drawFrame(false);
	game.m_drawCursorInDirtyRects();
	game.m_presentFrame();

	EXPECT_EQ(rectsText(sorted(c.painted)), rectsText(sorted(game.painted)));
	std::vector<HRect> presented;
	for (const auto& update : display->updates) {
		presented.insert(presented.end(), update.begin(), update.end());
	}
	EXPECT_EQ(rectsText(sorted(game.painted)), rectsText(sorted(presented)));
	EXPECT_EQ(0, game.m_dirtyRects.getCount());

	// Samples every third pixel of the 640×480 screen: the frame pattern inside painted
	// rectangles, the sentinel elsewhere.
	for (int y = 0; y < 480; y += 3) {
		for (int x = 0; x < 640; x += 3) {
			const bool     inside = std::any_of(c.painted.begin(), c.painted.end(), [&](const HRect& r) {
                return x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2;
            });
			const uint16_t expect = inside ? FrameworkTestGame::patternAt(x, y) : kSentinel;
			ASSERT_EQ(expect, display->pixel(x, y)) << x << "," << y;
		}
	}
}

// Clamping is to 640×480: (-10,-5,20,25) becomes (0,0,20,25), and rectangles wholly off screen are
// dropped. Two rectangles meeting at x=20 merge into (10,10,30,20), while separated ones stay
// apart.
INSTANTIATE_TEST_SUITE_P(
		MainLoop, Invalidation,
		::testing::Values(
				InvalidateCase{ "inside", { HRect(10, 20, 30, 40) }, { HRect(10, 20, 30, 40) } },
				InvalidateCase{ "partlyOffTopLeft", { HRect(-10, -5, 20, 25) }, { HRect(0, 0, 20, 25) } },
				InvalidateCase{ "partlyOffBottomRight", { HRect(630, 470, 700, 900) }, { HRect(630, 470, 640, 480) } },
				InvalidateCase{ "whollyOffRight", { HRect(700, 10, 800, 20) }, {} },
				InvalidateCase{ "whollyOffAbove", { HRect(10, -50, 20, -10) }, {} },
				InvalidateCase{
						"touchingMerged", { HRect(10, 10, 20, 20), HRect(20, 10, 30, 20) }, { HRect(10, 10, 30, 20) } },
				InvalidateCase{ "apartKept",
								{ HRect(10, 10, 20, 20), HRect(100, 100, 110, 120) },
								{ HRect(10, 10, 20, 20), HRect(100, 100, 110, 120) } },
				InvalidateCase{ "wholeScreen", { HRect(-1, -1, 641, 481) }, { HRect(0, 0, 640, 480) } }),
		[](const ::testing::TestParamInfo<InvalidateCase>& info) { return std::string(info.param.name); });

// Moving from (100,100) to (103,104) dirties the old and new cursor squares as one union, from
// (100,100) to (103+s,104+s).
TEST_F(MainLoop, CursorMoveDirtiesOneUnionRectangle) {
	game.script.add({ mouseMove(100, 100) });
	game.script.add({ mouseMove(103, 104) });
	std::vector<std::vector<HRect>> frames;
	game.onFrame = [&](FrameworkTestGame& g) {
		if (g.m_dirtyRects.getCount() > 0) {
			frames.push_back(dirtyOf(g));
		}
	};
	run("+set qv_spriteCursor 1");
	ASSERT_GE(frames.size(), 2u);
	const int s = FrameworkTestGame::CURSOR_SIZE;
	EXPECT_EQ(rectsText({ HRect(100, 100, 103 + s, 104 + s) }), rectsText(frames.back()));
}

// The cursor's pixels appear at (200,150) and at (207,157) inside its square. (199,150) just left
// of it and a far corner keep the frame pattern, and the system pointer is hidden.
TEST_F(MainLoop, SoftwareCursorIsDrawnOnlyWhereTheFrameIsRepainted) {
	ASSERT_TRUE(start("+set qv_spriteCursor 1"));
	game.m_eventQueue.postEvent(mouseMove(200, 150));
	HEvent e;
	ASSERT_TRUE(game.m_eventQueue.getNextEvent(e, false));
	game.m_handleSystemEvent(&e);
	game.m_drawFrame(false);
	game.m_drawCursorInDirtyRects();
	game.m_presentFrame();
	RecordingDisplayDevice* display = game.display();
	EXPECT_EQ(0xFFFF, display->pixel(200, 150));
	EXPECT_EQ(0xFFFF, display->pixel(207, 157));
	EXPECT_EQ(FrameworkTestGame::patternAt(199, 150), display->pixel(199, 150));
	EXPECT_EQ(FrameworkTestGame::patternAt(3, 3), display->pixel(3, 3));
	EXPECT_EQ(0, display->lastShowCursor);
	EXPECT_EQ(200, game.m_lastCursorPos[0]);

	// Beyond the screen the system pointer comes back and nothing is drawn.
	game.m_eventQueue.postEvent(mouseMove(700, 10));
	ASSERT_TRUE(game.m_eventQueue.getNextEvent(e, false));
	game.m_handleSystemEvent(&e);
	game.m_invalidateAll();
	game.m_drawFrame(false);
	game.m_drawCursorInDirtyRects();
	game.m_presentFrame();
	EXPECT_EQ(1, display->lastShowCursor);
	EXPECT_EQ(FrameworkTestGame::patternAt(200, 150), display->pixel(200, 150));
}

// With the sprite cursor off, a pointer move adds no dirty rectangle.
TEST_F(MainLoop, WithoutTheSpriteCursorMovesDirtyNothing) {
	ASSERT_TRUE(start("+set qv_spriteCursor 0"));
	HEvent move = mouseMove(50, 60);
	game.m_handleSystemEvent(&move);
	EXPECT_EQ(0, game.m_dirtyRects.getCount());
}

namespace {

// event is fed to m_handleSystemEvent. The flags give the expected whole-screen dirtying,
// m_bActive after an ET_ACTIVATE, and m_bMinimized.
struct SystemEventCase {
	const char* name;
	HEvent      event;
	bool        wholeScreenDirty;
	bool        active;
	bool        minimised;
};

class SystemEvents : public FrameworkGameTest, public ::testing::WithParamInterface<SystemEventCase> {};

} // namespace

TEST_P(SystemEvents, SetTheFlagsAndDirtyAsTheyShould) {
	const SystemEventCase& c = GetParam();
	ASSERT_TRUE(start());
	// Preset to the opposite of the expected value, so the check shows the event changed it.
	game.m_bActive = !c.active;
	HEvent e = c.event;
	EXPECT_FALSE(game.m_handleSystemEvent(&e));
	EXPECT_EQ(c.wholeScreenDirty ? rectsText({ HRect(0, 0, 640, 480) }) : std::string(), rectsText(dirtyOf(game)));
	if (c.event.type == ET_ACTIVATE) {
		EXPECT_EQ(c.active, game.m_bActive);
	}
	EXPECT_EQ(c.minimised, game.m_bMinimized);
}

// Losing focus and a paint dirty the whole screen. Gaining focus, minimising and restoring dirty
// nothing.
INSTANTIATE_TEST_SUITE_P(
		MainLoop, SystemEvents,
		::testing::Values(SystemEventCase{ "focusGained", systemEvent(ET_ACTIVATE, 1), false, true, false },
						  SystemEventCase{ "focusLost", systemEvent(ET_ACTIVATE, 0), true, false, false },
						  SystemEventCase{ "paint", systemEvent(ET_PAINT), true, false, false },
						  SystemEventCase{ "minimised", systemEvent(ET_WINDOW_MINIMIZED, 1), false, false, true },
						  SystemEventCase{ "restored", systemEvent(ET_WINDOW_MINIMIZED, 0), false, false, false }),
		[](const ::testing::TestParamInfo<SystemEventCase>& info) { return std::string(info.param.name); });

// An empty frame still ends with one afterPaint call. While minimised, even a fully invalidated
// screen paints nothing and skips afterPaint. The invalidation stays pending and is painted as one
// rectangle, flagged as in a dialog, once m_drawFrame(true) runs unminimised.
TEST_F(MainLoop, MinimisedWindowPaintsNothingAndEmptyFramesStillEnd) {
	ASSERT_TRUE(start());
	game.m_drawFrame(false);
	EXPECT_EQ(1, game.afterPaints);
	EXPECT_TRUE(game.painted.empty());

	game.m_bMinimized = true;
	game.m_invalidateAll();
	game.m_drawFrame(false);
	EXPECT_EQ(1, game.afterPaints);
	EXPECT_TRUE(game.painted.empty());

	game.m_bMinimized = false;
	game.m_drawFrame(true);
	EXPECT_EQ(2, game.afterPaints);
	ASSERT_EQ(1u, game.painted.size());
	EXPECT_TRUE(game.paintedInDialog[0]);
}

// Events are posted at clock 0, 1234 and 5000. The zero time does not seed; 1234 seeds; the later
// 5000 does not reseed, although m_now follows it. m_runMainLoop returns 1 on the quit.
TEST_F(MainLoop, FirstNonzeroEventTimeSeedsTheGeneratorOnce) {
	env.clock.set(0);
	ASSERT_TRUE(start());
	game.m_eventQueue.postEvent(keyDown(KC_A, 'a'));
	env.clock.set(1234);
	game.m_eventQueue.postEvent(keyDown(KC_B, 'b'));
	env.clock.set(5000);
	game.m_eventQueue.postEvent(keyDown(KC_C, 'c'));
	game.m_eventQueue.postEvent(systemEvent(ET_QUIT));
	EXPECT_EQ(1, game.m_runMainLoop());
	ASSERT_GE(game.events.size(), 4u);
	EXPECT_EQ(0u, game.events[0].time.getTime64());
	EXPECT_EQ(5000u, game.m_now.getTime64());
	EXPECT_TRUE(game.m_bRngSeeded);
	EXPECT_EQ(1234u, game.m_rng.getSeed());
}

// The journal of a run, played back as a demo, gives the game the same
// events and the same seed.
TEST_F(MainLoop, JournalReplayedAsDemoGivesTheSameEventsAndSeed) {
	env.clock.set(500);
	game.script.setClock(&env.clock);
	// Starting from clock 500, the three batches arrive at 700, 910 and 1500.
	game.script.add({ mouseMove(10, 20), keyDown(KC_A, 'a') }, 700);
	game.script.add({ mouseButton(true, 30, 40), mouseButton(false, 30, 40) }, 910);
	game.script.add({ keyDown(KC_SPACE, ' ') }, 1500);
	run("+set qv_journal 1");
	const std::vector<HEvent> recorded = game.events;
	const uint32_t            recordedSeed = game.m_rng.getSeed();
	writeWholeFile(env.workDir() + "/demo.bin", readWholeFile(env.workDir() + "/journal.bin"));
	// The replay runs under a very different clock, so matching times must come from the demo
	// records.
	env.clock.set(90000);
	FrameworkTestGame replay;
	replay.script.quitWhenDone = false;
	replay.run("+set c_soundDriver null +set qv_demoFile demo.bin");

	// Reduces each event to type, time, key and position, the fields a replay must reproduce
	// exactly.
	auto filtered = [](const std::vector<HEvent>& events) {
		std::vector<std::string> out;
		for (const HEvent& e : events) {
			out.push_back(std::to_string(e.type) + "@" + std::to_string(e.time.getTime64()) + ":" +
						  std::to_string(e.key) + "," + std::to_string(e.x) + "," + std::to_string(e.y));
		}
		return out;
	};
	EXPECT_EQ(filtered(recorded), filtered(replay.events));
	const auto firstTimed =
			std::find_if(recorded.begin(), recorded.end(), [](const HEvent& e) { return e.time.getTime64() != 0; });
	ASSERT_NE(recorded.end(), firstTimed);
	// The seed is the low part of the first nonzero event time in the recording.
	EXPECT_EQ(firstTimed->time.getLow(), recordedSeed);
	EXPECT_TRUE(hasEvent(recorded, ET_KEYDOWN, KC_SPACE));
	EXPECT_EQ(recordedSeed, replay.m_rng.getSeed());
}

// "-journal -demo journal.bin": the journal being played is not opened for
// writing, which would empty it before its first record is read.
TEST_F(MainLoop, AJournalPlayedBackIsNotRecordedOver) {
	env.clock.set(500);
	game.script.setClock(&env.clock);
	game.script.add({ keyDown(KC_A, 'a') }, 700);
	game.script.add({ mouseButton(true, 30, 40), mouseButton(false, 30, 40) }, 910);
	run("+set qv_journal 1");
	const std::vector<HEvent> recorded = game.events;
	const std::string         journal = readWholeFile(env.workDir() + "/journal.bin");
	ASSERT_FALSE(journal.empty());
	// Both spellings name the same file. Each must be recognised, so the journal bytes stay
	// unchanged and the replay sees as many events as the recording.
	for (const char* name : { "journal.bin", "./journal.bin" }) {
		FrameworkTestGame replay;
		replay.script.quitWhenDone = false;
		replay.run((std::string("+set c_soundDriver null +set qv_journal 1 +set qv_demoFile ") + name).c_str());
		EXPECT_EQ(journal, readWholeFile(env.workDir() + "/journal.bin")) << name;
		EXPECT_EQ(recorded.size(), replay.events.size()) << name;
		EXPECT_TRUE(hasEvent(replay.events, ET_KEYDOWN, KC_A)) << name;
	}
}

// After a failed restart the loop goes on without devices.
TEST_F(MainLoop, WithoutDevicesTheLoopSkipsEveryDeviceCall) {
	// After m_shutdownDevices, invalidation adds no dirty rectangle, and toggling full screen and
	// drawing both report false. The loop still handles the scripted focus, move and paint events
	// up to the quit without painting.
	ASSERT_TRUE(start("+set qv_spriteCursor 1"));
	game.m_shutdownDevices();
	game.script.add(
			{ systemEvent(ET_ACTIVATE, 0), systemEvent(ET_ACTIVATE, 1), mouseMove(5, 5), systemEvent(ET_PAINT) });
	game.m_invalidateRect(HRect(0, 0, 10, 10));
	game.m_invalidateCursor();
	EXPECT_EQ(0, game.m_dirtyRects.getCount());
	EXPECT_FALSE(game.m_toggleFullscreen());
	EXPECT_FALSE(game.m_canDraw());
	EXPECT_EQ(1, game.m_runMainLoop());
	EXPECT_TRUE(hasEvent(game.events, ET_PAINT));
	EXPECT_TRUE(game.painted.empty());
}

// Setting the cursor visible when it already is dirties nothing. Hiding it dirties exactly its
// square at (40,30), and the repaint puts the frame pattern back under it.
TEST_F(MainLoop, HidingTheSoftwareCursorRepaintsItsPlaceWithoutIt) {
	ASSERT_TRUE(start("+set qv_spriteCursor 1"));
	game.m_eventQueue.postEvent(mouseMove(40, 30));
	HEvent e;
	ASSERT_TRUE(game.m_eventQueue.getNextEvent(e, false));
	game.m_presentFrame();
	game.m_setCursorVisible(true); // unchanged: nothing to repaint
	EXPECT_EQ(0, game.m_dirtyRects.getCount());
	game.m_setCursorVisible(false);
	const int s = FrameworkTestGame::CURSOR_SIZE;
	EXPECT_EQ(rectsText({ HRect(40, 30, 40 + s, 30 + s) }), rectsText(dirtyOf(game)));
	game.m_drawFrame(false);
	game.m_drawCursorInDirtyRects();
	game.m_presentFrame();
	EXPECT_EQ(FrameworkTestGame::patternAt(41, 31), game.display()->pixel(41, 31));
}

// The queue delivering the move does not update hover. m_refreshControlHover re-tests the last
// pointer position, (12,12), which lies inside the 20×20 box at (10,10).
TEST_F(MainLoop, ControlHoverIsRefreshedAtTheLastPointerPosition) {
	ASSERT_TRUE(start());
	UIControl* button = new UIControl(new BoxDelegate);
	button->setPosition(10, 10);
	game.m_addControl(button);
	game.m_eventQueue.postEvent(mouseMove(12, 12));
	HEvent e;
	ASSERT_TRUE(game.m_eventQueue.getNextEvent(e, false));
	EXPECT_FALSE(button->isHighlighted());
	game.m_refreshControlHover();
	EXPECT_TRUE(button->isHighlighted());
	// The test removes the control before deleting it, then passes a null control to m_addControl.
	game.m_removeControl(button);
	delete button;
	game.m_addControl(nullptr);
}
