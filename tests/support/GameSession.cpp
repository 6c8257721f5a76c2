/*
 * Runs an installed copy of the game as a child process on a virtual X display and works it the
 * way a player would. InstalledGame installs the build once per process into its own folder.
 * GameSession starts a program from it with a private home and that display's environment.
 * findWindow, or any screenshot, must come before the mouse helpers, because those add the window
 * origin that screenshot records. waitFor, waitStill and clickUntil poll screenshots every 20 ms,
 * and parseSettings reads records of a name, a NUL, a 4-byte little-endian length and the value.
 */
#include "tests/support/GameSession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#ifndef TX_BINARY_DIR
#define TX_BINARY_DIR "."
#endif
#ifndef TX_CMAKE_COMMAND
#define TX_CMAKE_COMMAND "cmake"
#endif

static const int s_screenWidth = 640;
static const int s_screenHeight = 480;

InstalledGame::InstalledGame() {
	// Any failure, whether a non-zero status, a program that is not executable or an unreadable
	// archive, only leaves the reason and the install output in m_error; nothing is thrown.
	const ChildResult r =
			runProgramWithEnv({ TX_CMAKE_COMMAND, "--install", TX_BINARY_DIR, "--prefix", m_dir.path() }, {}, 120000);
	if (r.exitStatus != 0 || access(program("tumblix").c_str(), X_OK) != 0 || access(archive().c_str(), R_OK) != 0) {
		m_error = "cmake --install gave no bin/tumblix and Resources/kerbon.orz (status " +
				std::to_string(r.exitStatus) + "):\n" + r.output;
	}
}

const InstalledGame& InstalledGame::get() {
	// A function-local static, so the install runs on the first get only and every later call
	// shares its result, including any error.
	static InstalledGame s_game;
	return s_game;
}

bool InstalledGame::has(const std::string& name) const {
	return access(program(name).c_str(), X_OK) == 0;
}

X11Picture cropPicture(const X11Picture& picture, const ScreenArea& area) {
	X11Picture out;
	// An area reaching outside the picture gives an empty 0x0 picture; for example, x 600 with
	// width 100 on a 640-wide picture ends at 700 and is rejected.
	if (area.x < 0 || area.y < 0 || area.x + area.width > picture.width || area.y + area.height > picture.height) {
		return out;
	}
	out.width = area.width;
	out.height = area.height;
	out.pixels.reserve(size_t(area.width) * size_t(area.height));
	for (int y = area.y; y < area.y + area.height; ++y) {
		for (int x = area.x; x < area.x + area.width; ++x) {
			out.pixels.push_back(picture.at(x, y));
		}
	}
	return out;
}

bool parseSettings(const std::string& bytes, std::map<std::string, std::string>& out) {
	out.clear();
	size_t at = 0;
	while (at < bytes.size()) {
		const size_t nul = bytes.find('\0', at);
		// Each record needs a non-empty name ended by a NUL with four length bytes after it;
		// otherwise the parse fails and out keeps only the records read before the bad one.
		if (nul == std::string::npos || nul == at || nul + 5 > bytes.size()) {
			return false;
		}
		// Little-endian: the bytes 05 01 00 00 give 5 + 1*256 = 261.
		const uint32_t length = uint32_t(uint8_t(bytes[nul + 1])) | uint32_t(uint8_t(bytes[nul + 2])) << 8 |
				uint32_t(uint8_t(bytes[nul + 3])) << 16 | uint32_t(uint8_t(bytes[nul + 4])) << 24;
		// The length is compared with the bytes that remain rather than added to the offset, so a
		// huge length cannot wrap around.
		if (length > bytes.size() - (nul + 5)) {
			return false;
		}
		// A name that appears twice keeps its last value.
		out[bytes.substr(at, nul - at)] = bytes.substr(nul + 5, length);
		at = nul + 5 + length;
	}
	return true;
}

int32_t settingInt(const std::map<std::string, std::string>& settings, const std::string& name, int32_t missing) {
	auto it = settings.find(name);
	// Only a 4-byte value is read as an integer; a missing or differently sized value gives
	// missing.
	if (it == settings.end() || it->second.size() != 4) {
		return missing;
	}
	const std::string& v = it->second;
	// The bytes are read little-endian and then made signed, so FF FF FF FF gives -1.
	return int32_t(uint32_t(uint8_t(v[0])) | uint32_t(uint8_t(v[1])) << 8 | uint32_t(uint8_t(v[2])) << 16 |
				   uint32_t(uint8_t(v[3])) << 24);
}

GameSession::GameSession(VirtualDisplay& display) : m_display(display), m_home(m_dir.file("home")) {
	// The result is not checked, so a home folder that already exists is fine.
	mkdir(m_home.c_str(), 0700);
}

GameSession::~GameSession() {
	m_program.kill();
}

bool GameSession::start(const std::string& program, const std::vector<std::string>& args,
						const std::vector<std::string>& env) {
	std::vector<std::string> argv{ program };
	argv.insert(argv.end(), args.begin(), args.end());
	std::vector<std::string> environment{ "HOME=" + m_home, "DISPLAY=" + m_display.name(), "XAUTHORITY",
										  "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy" };
	environment.insert(environment.end(), env.begin(), env.end());
	m_programDisplay = m_display.name();
	// m_programDisplay follows the last DISPLAY= entry the caller passes, so the screen-failure
	// messages name the display the program was actually given.
	for (const std::string& e : env) {
		if (e.compare(0, 8, "DISPLAY=") == 0) {
			m_programDisplay = e.substr(8);
		}
	}
	// The program's output goes to output.txt in the session folder, which is also its working
	// folder.
	return m_program.start(argv, environment, m_dir.file("output.txt"), -1, m_dir.path());
}

static long s_cardinal(Display* display, Window window, Atom property) {
	Atom           type;
	int            format;
	unsigned long  count, after;
	unsigned char* data = nullptr;
	long           value = -1;
	if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
						   &data) == Success &&
		data) {
		if (format == 32 && count == 1) {
			// Xlib hands back format-32 property data as an array of long, hence the read as a
			// long; the function gives -1 when the property is absent or has another shape.
			value = *reinterpret_cast<long*>(data);
		}
		XFree(data);
	}
	return value;
}

// The deepest window on view that is as large as the game's screen: SDL's
// drawing window, inside its managed window or, in full screen, inside the
// window that covers the screen.
static Window s_findPicture(Display* display, Window window, int depth, int& bestDepth) {
	Window            found = 0;
	XWindowAttributes a;
	if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable) {
		return 0;
	}
	// The strict comparison keeps, among windows of equal depth, the first one in XQueryTree's
	// order; a later subtree replaces it only by finding a deeper match.
	if (a.width == s_screenWidth && a.height == s_screenHeight && depth > bestDepth) {
		found = window;
		bestDepth = depth;
	}
	Window       root, parent, *children = nullptr;
	unsigned int count = 0;
	if (XQueryTree(display, window, &root, &parent, &children, &count)) {
		for (unsigned int i = 0; i < count; ++i) {
			if (Window w = s_findPicture(display, children[i], depth + 1, bestDepth)) {
				found = w;
			}
		}
		if (children) {
			XFree(children);
		}
	}
	return found;
}

bool GameSession::findWindow(int timeoutMs) {
	Display*   display = static_cast<Display*>(m_display.connection());
	const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
	const long until = steadyNowMs() + timeoutMs;
	while (steadyNowMs() <= until) {
		// The exit is checked first so that a game which quit reports its initScreen line when the
		// output has one.
		if (!m_program.running()) {
			const std::string failure = screenFailure();
			m_error = failure.empty() ? "the game ended before its window showed:\n" + output()
									  : "the game could not open its screen: " + failure + "\n" + output();
			return false;
		}
		Window       root, parent, *children = nullptr;
		unsigned int count = 0;
		bool         ours = false;
		if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
			for (unsigned int i = 0; i < count; ++i) {
				// Only the root's direct children are checked for a _NET_WM_PID equal to the
				// child's pid.
				if (s_cardinal(display, children[i], pidAtom) == long(m_program.pid())) {
					ours = true;
				}
			}
			if (children) {
				XFree(children);
			}
		}
		// Seeing our window is not enough: screenshot must also find a 640-wide picture, and in
		// doing so it records the origin that the mouse helpers use.
		if (ours && screenshot().width == s_screenWidth) {
			return true;
		}
		usleep(20000);
	}
	m_error = "no window of the game within " + std::to_string(timeoutMs) + " ms:\n" + output();
	return false;
}

bool GameSession::waitForEnd(int timeoutMs) {
	if (!m_program.waitForExit(timeoutMs)) {
		m_error = "the game still runs after " + std::to_string(timeoutMs) + " ms:\n" + output();
		return false;
	}
	// A logged screen failure counts as a failure even when the program exited on its own.
	const std::string failure = screenFailure();
	if (!failure.empty()) {
		m_error = "the game could not open its screen: " + failure + "\n" + output();
		return false;
	}
	return true;
}

std::string GameSession::screenFailure() const {
	// The leading newline lets a match at the very start of the output count as starting a line;
	// the result is that one line plus the display name.
	const std::string text = "\n" + output();
	const size_t      at = text.find("\ninitScreen: ");
	if (at == std::string::npos) {
		return std::string();
	}
	const size_t end = text.find('\n', at + 1);
	return text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1) + " (DISPLAY " +
			m_programDisplay + ")";
}

X11Picture GameSession::screenshot() {
	Display*     display = static_cast<Display*>(m_display.connection());
	const Window rootWindow = DefaultRootWindow(display);
	int          bestDepth = 0;
	// Syncing first makes the window tree reflect every request already sent on this connection.
	XSync(display, False);
	const Window picture = s_findPicture(display, rootWindow, 0, bestDepth);
	if (!picture) {
		return X11Picture();
	}
	Window child;
	int    x = 0, y = 0;
	XTranslateCoordinates(display, picture, rootWindow, 0, 0, &x, &y, &child);
	m_window = picture;
	m_iOriginX = x;
	m_iOriginY = y;
	// In full screen the window holding the picture covers the whole screen.
	Window       top = picture, root, parent = picture, *children = nullptr;
	unsigned int count = 0;
	// Climbs to the ancestor that is a direct child of the root and compares its size with the
	// display's size.
	while (XQueryTree(display, top, &root, &parent, &children, &count)) {
		if (children) {
			XFree(children);
		}
		if (parent == rootWindow) {
			break;
		}
		top = parent;
	}
	XWindowAttributes a;
	m_bFullscreen =
			XGetWindowAttributes(display, top, &a) && a.width == m_display.width() && a.height == m_display.height();
	// The root window shows what is on the screen, whatever window holds it.
	return readX11Area(display, rootWindow, x, y, s_screenWidth, s_screenHeight);
}

bool GameSession::waitFor(const std::function<bool(const X11Picture&)>& test, int timeoutMs, X11Picture* last) {
	const long until = steadyNowMs() + timeoutMs;
	for (;;) {
		const X11Picture shot = screenshot();
		if (last) {
			*last = shot;
		}
		// A shot that found no 640-wide window never reaches test.
		if (shot.width == s_screenWidth && test(shot)) {
			return true;
		}
		if (steadyNowMs() > until || !m_program.running()) {
			return false;
		}
		usleep(20000);
	}
}

bool GameSession::waitStill(int quietMs, int timeoutMs, X11Picture* last, const ScreenArea& area) {
	X11Picture previous;
	long       stillSince = steadyNowMs();
	const long until = stillSince + timeoutMs;
	while (steadyNowMs() <= until) {
		const X11Picture shot = screenshot();
		if (last) {
			*last = shot;
		}
		const X11Picture part = cropPicture(shot, area);
		// The quiet timer restarts whenever the crop is empty or changes, and previous starts
		// empty, so the first shot always restarts it; with quietMs 300 it takes about 16
		// identical polls in a row.
		if (part.width == 0 || part != previous) {
			stillSince = steadyNowMs();
		} else if (steadyNowMs() - stillSince >= quietMs) {
			return true;
		}
		previous = part;
		if (!m_program.running()) {
			return false;
		}
		usleep(20000);
	}
	return false;
}

bool GameSession::clickUntil(int x, int y, const std::function<bool(const X11Picture&)>& test, int timeoutMs) {
	const long until = steadyNowMs() + timeoutMs;
	// A do-while loop, so at least one click happens even with a zero timeout; each click waits up
	// to 1000 ms, so the whole call can run about a second past timeoutMs.
	do {
		if (!click(x, y)) {
			return false;
		}
		if (waitFor(test, 1000)) {
			return true;
		}
	} while (steadyNowMs() <= until && m_program.running());
	m_error = "clicks at " + std::to_string(x) + "," + std::to_string(y) + " changed nothing within " +
			std::to_string(timeoutMs) + " ms";
	return false;
}

bool GameSession::m_xdotool(const std::vector<std::string>& args) {
	std::vector<std::string> argv{ "/usr/bin/xdotool" };
	argv.insert(argv.end(), args.begin(), args.end());
	const ChildResult r = runProgramWithEnv(argv, { "DISPLAY=" + m_display.name(), "XAUTHORITY" }, 30000);
	if (r.exitStatus != 0) {
		m_error = "xdotool failed: " + r.output;
		return false;
	}
	return true;
}

bool GameSession::moveTo(int x, int y) {
	// The coordinates are relative to the game's screen and are offset by the origin from the last
	// screenshot, so a window that moved needs a fresh screenshot first.
	return m_xdotool({ "mousemove", std::to_string(m_iOriginX + x), std::to_string(m_iOriginY + y) });
}

bool GameSession::click(int x, int y) {
	return m_xdotool({ "mousemove", std::to_string(m_iOriginX + x), std::to_string(m_iOriginY + y), "click", "1" });
}

bool GameSession::press(int x, int y) {
	return m_xdotool({ "mousemove", std::to_string(m_iOriginX + x), std::to_string(m_iOriginY + y), "mousedown", "1" });
}

bool GameSession::release() {
	// Releases the button wherever the pointer is now.
	return m_xdotool({ "mouseup", "1" });
}

bool GameSession::key(const std::string& keys) {
	return m_xdotool({ "key", keys });
}

std::string keepScreenshot(const std::string& name, const X11Picture& picture) {
	const std::string dir = std::string(TX_BINARY_DIR) + "/e2e-screens";
	mkdir(dir.c_str(), 0755);
	std::string file = name;
	for (char& c : file) {
		// Slashes and spaces become underscores so the name stays one file inside e2e-screens; the
		// result is the path, or empty when writePng fails.
		c = (c == '/' || c == ' ') ? '_' : c;
	}
	const std::string path = dir + "/" + file + ".png";
	return writePng(path, picture) ? path : std::string();
}
