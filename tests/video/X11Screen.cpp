#include "tests/video/X11Screen.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <png.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/video/SDLDisplayDevice.h"

// libX11 keeps a few locale strings for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
	return "leak:libX11.so\n";
}

void X11ScreenTest::SetUp() {
	const char* display = std::getenv("DISPLAY");
	if (!display || !*display) {
		GTEST_SKIP() << "DISPLAY is not set: this test needs an X server (scripts/test.sh runs it under xvfb-run)";
	}
	std::string lockName = "/tmp/tumblix-x11-test";
	for (const char* c = display; *c; ++c) {
		lockName += (*c == '/' || *c == ':') ? '_' : *c;
	}
	lockName += ".lock";
	m_iLock = open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
	ASSERT_GE(m_iLock, 0) << "cannot open " << lockName;
	ASSERT_EQ(flock(m_iLock, LOCK_EX), 0);

	// The server resets when its last client leaves, as the previous test's
	// did, and refuses connections meanwhile: wait until it takes one, and
	// hold it, so that it stays up while SDL connects and disconnects.
	for (int i = 0; i < 200 && !m_pDisplay; ++i) {
		m_pDisplay = XOpenDisplay(nullptr);
		if (!m_pDisplay) {
			usleep(10000);
		}
	}
	ASSERT_NE(m_pDisplay, nullptr) << "cannot open the X display " << display;

	const char* driver = std::getenv("SDL_VIDEODRIVER");
	m_bHadDriver = driver != nullptr;
	m_savedDriver = driver ? driver : "";
	m_bDriverChanged = true;
	setenv("SDL_VIDEODRIVER", "x11", 1);
}

void X11ScreenTest::TearDown() {
	destroyDisplayDevice(m_device);
	m_device = nullptr;
	HSDL2DDisplayDevice::setVideoModeFunction(nullptr);
	SDL_Quit();
	if (m_bDriverChanged && m_bHadDriver) {
		setenv("SDL_VIDEODRIVER", m_savedDriver.c_str(), 1);
	} else if (m_bDriverChanged) {
		unsetenv("SDL_VIDEODRIVER");
	}
	m_bDriverChanged = false;
	if (m_pDisplay) {
		XCloseDisplay(static_cast<Display*>(m_pDisplay));
		m_pDisplay = nullptr;
	}
	if (m_iLock >= 0) {
		close(m_iLock);
		m_iLock = -1;
	}
}

static int s_lowBit(unsigned long mask) {
	int n = 0;
	while (mask && !(mask & 1)) {
		mask >>= 1;
		++n;
	}
	return n;
}

// A channel of the server's visual as 8 bits.
static uint32_t s_channel(unsigned long pixel, unsigned long mask) {
	if (!mask) {
		return 0;
	}
	const unsigned long v = (pixel & mask) >> s_lowBit(mask);
	const unsigned long max = mask >> s_lowBit(mask);
	return uint32_t(max == 255 ? v : v * 255 / max);
}

X11Picture X11ScreenTest::readWindow() {
	X11Picture    out;
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (SDL_GetWMInfo(&info) != 1) {
		return out;
	}
	Display*     display = info.info.x11.display;
	const Window window =
			(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN) ? info.info.x11.fswindow : info.info.x11.window;
	info.info.x11.lock_func();
	XSync(display, False);
	XWindowAttributes attributes;
	XImage*           image = nullptr;
	if (XGetWindowAttributes(display, window, &attributes)) {
		const int w = attributes.width < 640 ? attributes.width : 640;
		const int h = attributes.height < 480 ? attributes.height : 480;
		image = XGetImage(display, window, 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
	}
	if (image) {
		out.width = image->width;
		out.height = image->height;
		out.pixels.resize(size_t(out.width) * size_t(out.height));
		for (int y = 0; y < out.height; ++y) {
			for (int x = 0; x < out.width; ++x) {
				const unsigned long p = XGetPixel(image, x, y);
				out.pixels[size_t(y) * size_t(out.width) + size_t(x)] = s_channel(p, image->red_mask) << 16 |
						s_channel(p, image->green_mask) << 8 | s_channel(p, image->blue_mask);
			}
		}
		XDestroyImage(image);
	}
	info.info.x11.unlock_func();
	return out;
}

bool X11ScreenTest::waitForPointer(int x, int y) {
	for (int i = 0; i < 100; ++i) {
		SDL_PumpEvents();
		int px = -1, py = -1;
		SDL_GetMouseState(&px, &py);
		if (px == x && py == y) {
			return true;
		}
		SDL_Delay(10);
	}
	return false;
}

void X11ScreenTest::drainSDLEvents() {
	SDL_Event e;
	while (SDL_PollEvent(&e)) {
	}
}

// libpng reports errors by a long jump back here; nothing of C++ lives
// between the jump and its target.
static bool s_writePngRows(png_structp png, png_infop info, FILE* f, const X11Picture& picture, png_byte* row) {
	if (setjmp(png_jmpbuf(png)) != 0) {
		return false;
	}
	png_init_io(png, f);
	png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8, PNG_COLOR_TYPE_RGB,
				 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_write_info(png, info);
	for (int y = 0; y < picture.height; ++y) {
		for (int x = 0; x < picture.width; ++x) {
			const uint32_t p = picture.at(x, y);
			row[x * 3] = png_byte(p >> 16);
			row[x * 3 + 1] = png_byte(p >> 8);
			row[x * 3 + 2] = png_byte(p);
		}
		png_write_row(png, row);
	}
	png_write_end(png, nullptr);
	return true;
}

bool writePng(const std::string& path, const X11Picture& picture) {
	if (picture.width <= 0 || picture.height <= 0) {
		return false;
	}
	FILE* f = std::fopen(path.c_str(), "wb");
	if (!f) {
		return false;
	}
	std::vector<png_byte> row(size_t(picture.width) * 3);
	png_structp           png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop             info = png ? png_create_info_struct(png) : nullptr;
	const bool            ok = png && info && s_writePngRows(png, info, f, picture, row.data());
	if (png) {
		png_destroy_write_struct(&png, info ? &info : nullptr);
	}
	return std::fclose(f) == 0 && ok;
}
