// Full screen through the X server: Alt+Return switches the running game to
// full screen and back, the game goes on where it was, and the settings file
// follows every switch.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "tests/e2e/BoardMoves.h"
#include "tests/e2e/GameTest.h"

// After the test headers: Xlib's macros (None, Bool, ...) would break them.
#include <X11/Xlib.h>

namespace {

// A settings file that has seen the tutorial through, so a game starts at
// level 1 with the side panel's buttons.
const std::string kTutorialDone("Did Tutorial\0\x04\0\0\0\x01\0\0\0", 21);

// The timer bar shrinks while the test looks: the only part of a running
// level that may change without a move.
const ScreenArea kAboveTimer = { 0, 0, 640, 390 };
const ScreenArea kTimerStrip = { 40, 394, 400, 36 };

// Nothing on the panel or the board lies under the pointer here.
const ScreenPoint kRestingPoint = { 420, 8 };

// What holds the game's 640 x 480 picture on the server: the top-level
// window it lies in, and where it lies on the screen.
struct Placement {
	bool found = false;
	bool overrideRedirect = false; // of the top-level window holding the picture
	int  topX = 0, topY = 0, topWidth = 0, topHeight = 0;
	int  pictureX = 0, pictureY = 0;
	int  overrideWindowsOnView = 0; // top-level windows that bypass window management
};

Window s_findPicture(Display* display, Window window) {
	XWindowAttributes a;
	if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable) {
		return 0;
	}
	// The deepest window of the picture's size: SDL's drawing window.
	Window       found = (a.width == 640 && a.height == 480) ? window : 0;
	Window       root, parent, *children = nullptr;
	unsigned int count = 0;
	if (XQueryTree(display, window, &root, &parent, &children, &count)) {
		for (unsigned int i = 0; i < count; ++i) {
			if (const Window inner = s_findPicture(display, children[i])) {
				found = inner;
			}
		}
		if (children) {
			XFree(children);
		}
	}
	return found;
}

Placement s_placement(const VirtualDisplay& server) {
	Display*     display = static_cast<Display*>(server.connection());
	const Window rootWindow = DefaultRootWindow(display);
	XSync(display, False);
	Placement    p;
	Window       root, parent, *tops = nullptr;
	unsigned int count = 0;
	if (!XQueryTree(display, rootWindow, &root, &parent, &tops, &count)) {
		return p;
	}
	for (unsigned int i = 0; i < count; ++i) {
		XWindowAttributes a;
		if (!XGetWindowAttributes(display, tops[i], &a) || a.map_state != IsViewable) {
			continue;
		}
		p.overrideWindowsOnView += a.override_redirect ? 1 : 0;
		// The list runs from the bottom of the stack up: the last window
		// holding a picture is the one on view (in full screen SDL leaves its
		// managed window mapped, empty, under the one covering the screen).
		const Window picture = s_findPicture(display, tops[i]);
		if (!picture) {
			continue;
		}
		Window child;
		p.found = true;
		p.overrideRedirect = a.override_redirect;
		p.topX = a.x;
		p.topY = a.y;
		p.topWidth = a.width;
		p.topHeight = a.height;
		XTranslateCoordinates(display, picture, rootWindow, 0, 0, &p.pictureX, &p.pictureY, &child);
	}
	if (tops) {
		XFree(tops);
	}
	return p;
}

// Full screen: one window that bypasses the window manager covers the whole
// screen, with the picture in its middle. A window: the picture lies in a
// window of its own size that the window manager may place.
::testing::AssertionResult s_isFullscreen(const Placement& p, const VirtualDisplay& server) {
	const int x = (server.width() - 640) / 2, y = (server.height() - 480) / 2;
	if (p.found && p.overrideRedirect && p.topX == 0 && p.topY == 0 && p.topWidth == server.width() &&
		p.topHeight == server.height() && p.pictureX == x && p.pictureY == y) {
		return ::testing::AssertionSuccess();
	}
	return ::testing::AssertionFailure() << "not full screen: override-redirect " << p.overrideRedirect << ", top "
										 << p.topWidth << "x" << p.topHeight << "+" << p.topX << "+" << p.topY
										 << ", picture at " << p.pictureX << "," << p.pictureY;
}

::testing::AssertionResult s_isWindowed(const Placement& p) {
	if (p.found && !p.overrideRedirect && p.overrideWindowsOnView == 0 && p.topWidth == 640 && p.topHeight == 480) {
		return ::testing::AssertionSuccess();
	}
	return ::testing::AssertionFailure() << "not in a window: override-redirect " << p.overrideRedirect << " ("
										 << p.overrideWindowsOnView << " such windows on view), top " << p.topWidth
										 << "x" << p.topHeight;
}

// The whole screen; in full screen everything around the picture is black.
X11Picture s_wholeScreen(const VirtualDisplay& server) {
	Display* display = static_cast<Display*>(server.connection());
	return readX11Area(display, DefaultRootWindow(display), 0, 0, server.width(), server.height());
}

int s_litAroundPicture(const X11Picture& screen, const Placement& p) {
	int lit = 0;
	for (int y = 0; y < screen.height; ++y) {
		for (int x = 0; x < screen.width; ++x) {
			const bool inside = x >= p.pictureX && x < p.pictureX + 640 && y >= p.pictureY && y < p.pictureY + 480;
			lit += !inside && screen.at(x, y) != 0;
		}
	}
	return lit;
}

// The picture with the timer bar blanked out.
X11Picture s_withoutTimer(X11Picture picture) {
	for (int y = kTimerStrip.y; y < kTimerStrip.y + kTimerStrip.height; ++y) {
		for (int x = kTimerStrip.x; x < kTimerStrip.x + kTimerStrip.width; ++x) {
			picture.pixels[size_t(y) * 640 + size_t(x)] = 0;
		}
	}
	return picture;
}

class FullscreenTest : public GameTest {
protected:
	// Polls until the placement passes the check (the switch happens when
	// the game takes the key from its queue).
	template <typename Check>::testing::AssertionResult waitForPlacement(Check check, int timeoutMs = 30000) {
		const long                 until = steadyNowMs() + timeoutMs;
		::testing::AssertionResult last = ::testing::AssertionFailure();
		for (;;) {
			last = check(s_placement(m_display));
			if (last || steadyNowMs() > until) {
				return last;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		}
	}

	// Polls the settings file until its "Fullscreen" value is the given one.
	::testing::AssertionResult waitForSetting(GameSession& game, int32_t value, int timeoutMs = 30000) {
		const long                         until = steadyNowMs() + timeoutMs;
		std::map<std::string, std::string> settings;
		for (;;) {
			const bool parsed = parseSettings(readWholeFile(game.settingsFile()), settings);
			if (parsed && settingInt(settings, "Fullscreen") == value) {
				return ::testing::AssertionSuccess();
			}
			if (steadyNowMs() > until) {
				return ::testing::AssertionFailure()
						<< "Fullscreen is " << (parsed ? settingInt(settings, "Fullscreen") : -2) << ", not " << value;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		}
	}

	// The picture once nothing but the timer moves and the whole board reads
	// off it: a game kept from running for a moment by a busy machine shows
	// an unfinished slide or burst just as still.
	X11Picture settled(GameSession& game) {
		X11Picture  shot;
		ScreenBoard board;
		const long  until = steadyNowMs() + 30000;
		bool        still = false;
		while (!(still && readBoard(shot, m_pictures, board)) && steadyNowMs() <= until && game.process().running()) {
			still = game.waitStill(300, int(std::max(0L, until - steadyNowMs())), &shot, kAboveTimer);
		}
		EXPECT_TRUE(still && readBoard(shot, m_pictures, board)) << "the screen does not settle on a whole board";
		return shot;
	}

	// As settled, while playing on to a burst: level 1 asks for two, and now
	// and then a refill lines up the second by itself. The level then ends
	// on the hint screen, which is clicked away, and the game goes on with
	// level 2's board, the score already won.
	X11Picture settledPlaying(GameSession& game) {
		X11Picture  shot;
		ScreenBoard board;
		const long  until = steadyNowMs() + 30000;
		while (steadyNowMs() <= until && game.process().running()) {
			const bool still = game.waitStill(300, int(std::max(0L, until - steadyNowMs())), &shot, kAboveTimer);
			if (still && readBoard(shot, m_pictures, board)) {
				return shot;
			}
			if (still && arenaShows(shot, "info_hint.jpg")) {
				EXPECT_TRUE(game.click(kClickToStart.x, kClickToStart.y));
			}
		}
		ADD_FAILURE() << "the screen does not settle on a whole board, nor on the hint screen before level 2";
		return shot;
	}

	ScreenBoard boardOf(const X11Picture& shot) {
		ScreenBoard board;
		EXPECT_TRUE(readBoard(shot, m_pictures, board)) << "no board on screen";
		return board;
	}
};

bool s_sameBoard(const ScreenBoard& a, const ScreenBoard& b) {
	return std::equal(&a.types[0][0], &a.types[0][0] + 36, &b.types[0][0]) && a.blankX == b.blankX &&
			a.blankY == b.blankY;
}

// A slide that bursts nothing, so what the board shows after it is known.
bool s_quietMove(const ScreenBoard& board, int& x, int& y, ScreenBoard& after) {
	for (int i = 0; i < 6; ++i) {
		for (const bool column : { false, true }) {
			x = column ? board.blankX : i;
			y = column ? i : board.blankY;
			after = board;
			if (applyMove(after, x, y) && !hasFullLine(after)) {
				return true;
			}
		}
	}
	return false;
}

TEST_F(FullscreenTest, AltReturnMidLevelSwitchesBothWaysAndTheGameGoesOn) {
	GameSession& game = newSession();
	mkdir((game.home() + "/.orvalis").c_str(), 0700);
	writeWholeFile(game.settingsFile(), kTutorialDone, 0600);
	startToStartScreen(game, "tumblix");
	if (HasFatalFailure()) {
		return;
	}
	EXPECT_TRUE(s_isWindowed(s_placement(m_display)));

	// Into level 1, and play on until a burst has scored (on level 2, when
	// level 1 ended meanwhile).
	ASSERT_TRUE(game.click(kClickToStart.x, kClickToStart.y));
	X11Picture shot;
	ASSERT_TRUE(game.waitFor(
			[&](const X11Picture& s) {
				ScreenBoard b;
				return readBoard(s, m_pictures, b);
			},
			30000, &shot))
			<< keepScreenshot("fullscreen-no-board", shot);
	shot = settled(game);
	const X11Picture noScore = cropPicture(shot, ScreenArea{ 470, 150, 155, 25 });
	for (int moves = 0; moves < 60 && cropPicture(shot, ScreenArea{ 470, 150, 155, 25 }) == noScore; ++moves) {
		int x = 0, y = 0;
		ASSERT_TRUE(nextMove(boardOf(shot), x, y));
		const ScreenPoint cell = cellCentre(x, y);
		ASSERT_TRUE(game.click(cell.x, cell.y));
		ASSERT_TRUE(game.moveTo(kRestingPoint.x, kRestingPoint.y));
		shot = settledPlaying(game);
	}
	ASSERT_NE(cropPicture(shot, ScreenArea{ 470, 150, 155, 25 }), noScore) << "no burst in sixty moves";
	const X11Picture shown = settled(game);
	keepScreenshot("fullscreen-1-window", shown);
	const X11Picture before = s_withoutTimer(shown);

	// Alt+Return: full screen, the same game on view, not paused.
	ASSERT_TRUE(game.key("alt+Return"));
	ASSERT_TRUE(waitForPlacement([&](const Placement& p) { return s_isFullscreen(p, m_display); }));
	EXPECT_TRUE(waitForSetting(game, 1));
	const X11Picture inFull = s_withoutTimer(settled(game));
	EXPECT_TRUE(inFull == before) << keepScreenshot("fullscreen-2-changed", inFull);
	const X11Picture whole = s_wholeScreen(m_display);
	keepScreenshot("fullscreen-2-whole-screen", whole);
	EXPECT_EQ(s_litAroundPicture(whole, s_placement(m_display)), 0);

	// The board takes clicks at its new place on the screen.
	ScreenBoard expected;
	int         x = 0, y = 0;
	ASSERT_TRUE(s_quietMove(boardOf(inFull), x, y, expected));
	const ScreenPoint cell = cellCentre(x, y);
	ASSERT_TRUE(game.click(cell.x, cell.y));
	ASSERT_TRUE(game.moveTo(kRestingPoint.x, kRestingPoint.y));
	const X11Picture moved = s_withoutTimer(settled(game));
	EXPECT_TRUE(s_sameBoard(boardOf(moved), expected)) << keepScreenshot("fullscreen-2-move", moved);

	// Alt+Return again: back in a window, still the same game.
	ASSERT_TRUE(game.key("alt+Return"));
	ASSERT_TRUE(waitForPlacement(s_isWindowed));
	EXPECT_TRUE(waitForSetting(game, 0));
	const X11Picture backShown = settled(game);
	keepScreenshot("fullscreen-3-window", backShown);
	const X11Picture back = s_withoutTimer(backShown);
	EXPECT_TRUE(back == moved) << keepScreenshot("fullscreen-3-changed", back);

	// The exit button ends the program as usual, the setting as it was last.
	ASSERT_TRUE(game.click(kExitButton.x, kExitButton.y));
	ASSERT_TRUE(game.process().waitForExit(20000)) << "still running after the exit button";
	EXPECT_EQ(game.process().exitStatus(), 0) << game.output();
	EXPECT_TRUE(waitForSetting(game, 0, 0));
}

// Both programs: the static one carries its own copy of SDL's X11 code.
class StartedFullscreenTest : public FullscreenTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StartedFullscreenTest, LeavesAndReturnsWithTheSettingSavedEachTime) {
	REQUIRE_PROGRAM(GetParam());
	GameSession& game = newSession();
	startToStartScreen(game, GetParam(), { "-f" });
	if (HasFatalFailure()) {
		return;
	}
	EXPECT_TRUE(s_isFullscreen(s_placement(m_display), m_display));
	EXPECT_TRUE(waitForSetting(game, 1, 0));

	for (const int32_t full : { 0, 1 }) {
		SCOPED_TRACE(full ? "into full screen" : "out of full screen");
		ASSERT_TRUE(game.key("alt+Return"));
		if (full) {
			ASSERT_TRUE(waitForPlacement([&](const Placement& p) { return s_isFullscreen(p, m_display); }));
		} else {
			ASSERT_TRUE(waitForPlacement(s_isWindowed));
		}
		EXPECT_TRUE(waitForSetting(game, full));
		X11Picture shown;
		EXPECT_TRUE(waitForArena(game, "info_start.jpg", 30000, &shown)) << keepScreenshot("fullscreen-start", shown);
	}

	ASSERT_TRUE(game.click(kExitButton.x, kExitButton.y));
	ASSERT_TRUE(game.process().waitForExit(20000)) << "still running after the exit button";
	EXPECT_EQ(game.process().exitStatus(), 0) << game.output();
	EXPECT_TRUE(waitForSetting(game, 1, 0));
}

INSTANTIATE_TEST_SUITE_P(Programs, StartedFullscreenTest, ::testing::Values("tumblix", "tumblix-static"),
						 [](const ::testing::TestParamInfo<const char*>& info) {
							 return std::string(info.param) == "tumblix" ? "dynamic" : "static";
						 });

} // namespace
