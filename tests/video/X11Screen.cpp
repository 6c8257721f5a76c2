/*
 * Implements the X11 fixture. SetUp skips when there is no display, then takes the shared server
 * and selects SDL's x11 driver. TearDown destroys the device, quits SDL and then gives back the
 * environment and the server. readWindow reads at most 640 x 480 of SDL's window under SDL's own X
 * lock.
 */
#include "tests/video/X11Screen.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/video/SDLDisplayDevice.h"

// libX11 keeps a few locale strings for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
	// Tells LeakSanitizer to ignore leaks whose stack passes through libX11.
	return "leak:libX11.so\n";
}

void X11ScreenTest::SetUp() {
	const char* display = std::getenv("DISPLAY");
	if (!display || !*display) {
		GTEST_SKIP() << "DISPLAY is not set: this test needs an X server (scripts/test.sh runs it under xvfb-run)";
	}
	std::string error;
	ASSERT_TRUE(m_server.take(error)) << error;
	m_env.set("SDL_VIDEODRIVER", "x11");
}

void X11ScreenTest::TearDown() {
	destroyDisplayDevice(m_device);
	m_device = nullptr;
	HSDL2DDisplayDevice::setVideoModeFunction(nullptr);
	SDL_Quit();
	m_env.restore();
	m_server.release();
}

X11Picture X11ScreenTest::readWindow() {
	X11Picture    out;
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (SDL_GetWMInfo(&info) != 1) {
		return out;
	}
	Display*     display = info.info.x11.display;
	// In fullscreen, SDL draws into its separate fullscreen window, so that is the window read.
	const Window window =
			(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN) ? info.info.x11.fswindow : info.info.x11.window;
	// Holding SDL's lock keeps SDL's own X calls off the shared connection while the attributes
	// and pixels are read.
	info.info.x11.lock_func();
	XWindowAttributes attributes;
	if (XGetWindowAttributes(display, window, &attributes)) {
		const int w = attributes.width < 640 ? attributes.width : 640;
		const int h = attributes.height < 480 ? attributes.height : 480;
		out = readX11Area(display, window, 0, 0, w, h);
	}
	info.info.x11.unlock_func();
	return out;
}

bool X11ScreenTest::waitForPointer(int x, int y) {
	const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
	for (;;) {
		SDL_PumpEvents();
		int px = -1, py = -1;
		SDL_GetMouseState(&px, &py);
		if (px == x && py == y) {
			return true;
		}
		if (std::chrono::steady_clock::now() > until) {
			return false;
		}
		SDL_Delay(10);
	}
}

// Empties SDL's queue so that earlier events do not reach the next check.
void X11ScreenTest::drainSDLEvents() {
	SDL_Event e;
	while (SDL_PollEvent(&e)) {
	}
}
