// However the game ends, nothing of it stays: the process is gone, no window
// of it is left on the X server, and the settings file is whole.
#include <map>

#include "tests/e2e/GameTest.h"

// After the test headers: Xlib's macros (None, Bool, ...) would break them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The game's own top-level window: the one that names its process.
Window s_windowOfProcess(Display* display, pid_t pid) {
	const Atom   pidAtom = XInternAtom(display, "_NET_WM_PID", False);
	Window       found = 0, root, parent, *tops = nullptr;
	unsigned int count = 0;
	if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &tops, &count)) {
		return 0;
	}
	for (unsigned int i = 0; i < count && !found; ++i) {
		Atom           type;
		int            format;
		unsigned long  items, after;
		unsigned char* data = nullptr;
		if (XGetWindowProperty(display, tops[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
							   &data) == Success &&
			data) {
			if (format == 32 && items == 1 && *reinterpret_cast<long*>(data) == long(pid)) {
				found = tops[i];
			}
			XFree(data);
		}
	}
	if (tops) {
		XFree(tops);
	}
	return found;
}

// What a window manager sends when the player closes the window.
bool s_sendCloseRequest(Display* display, Window window) {
	XEvent e = {};
	e.xclient.type = ClientMessage;
	e.xclient.window = window;
	e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
	e.xclient.format = 32;
	e.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
	e.xclient.data.l[1] = CurrentTime;
	const bool sent = XSendEvent(display, window, False, NoEventMask, &e) != 0;
	XFlush(display);
	return sent;
}

unsigned int s_topLevelWindows(Display* display) {
	XSync(display, False);
	Window       root, parent, *tops = nullptr;
	unsigned int count = 0;
	if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &tops, &count)) {
		return ~0u;
	}
	if (tops) {
		XFree(tops);
	}
	return count;
}

// The settings file holds every game setting, as a first run writes them.
void s_expectWholeSettings(GameSession& game) {
	std::map<std::string, std::string> settings;
	ASSERT_TRUE(parseSettings(readWholeFile(game.settingsFile()), settings)) << "the settings file is damaged";
	for (const char* key : { "Did Tutorial", "Start Level", "Keyboard Moves Space", "Alarm Enabled", "Sound Enabled",
							 "Music Enabled", "Fullscreen" }) {
		EXPECT_NE(settingInt(settings, key), -1) << key;
	}
}

struct CloseCase {
	const char*              name;
	std::vector<std::string> args;
};

class CloseRequestTest : public GameTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseRequestTest, EndsTheGameLeavingNoWindow) {
	GameSession& game = newSession();
	startToStartScreen(game, "tumblix", GetParam().args);
	if (HasFatalFailure()) {
		return;
	}
	Display*     display = static_cast<Display*>(m_display.connection());
	const Window window = s_windowOfProcess(display, game.process().pid());
	ASSERT_NE(window, 0u);
	ASSERT_TRUE(s_sendCloseRequest(display, window));
	ASSERT_TRUE(game.process().waitForExit(20000)) << "still running after the close request";
	EXPECT_EQ(game.process().exitStatus(), 0) << game.output();

	// No window of it is left on the server: nothing it started holds on
	// to its connection.
	EXPECT_EQ(s_topLevelWindows(display), 0u);
	s_expectWholeSettings(game);
}

const CloseCase kCloseCases[] = {
	{ "InAWindow", {} },
	{ "InFullScreen", { "-f" } },
};

INSTANTIATE_TEST_SUITE_P(Modes, CloseRequestTest, ::testing::ValuesIn(kCloseCases),
						 [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

// The X server going away (the session ends) ends the game too; it does not
// stay behind without a display.
class DisplayGoneTest : public GameTest {};

TEST_F(DisplayGoneTest, TheGameEndsWithIt) {
	GameSession& game = newSession();
	startToStartScreen(game, "tumblix");
	if (HasFatalFailure()) {
		return;
	}
	ASSERT_TRUE(m_display.stop());
	ASSERT_TRUE(game.process().waitForExit(20000)) << "still running without its X server";
	EXPECT_EQ(game.process().termSignal(), 0) << "killed by a signal:\n" << game.output();
	EXPECT_NE(game.output().find("fatal IO error"), std::string::npos) << game.output();
	s_expectWholeSettings(game);
}

} // namespace
