// The installed game run as a player runs it: its own process on a virtual X
// server, a fresh home folder, input through the X server (xdotool) and what
// its window shows read back from the server.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/support/X11Picture.h"

// The build installed (cmake --install) once per test program into a
// temporary prefix: bin/ with both programs, Resources/ with the archive.
class InstalledGame {
public:
	static const InstalledGame& get();

	bool               ok() const { return m_error.empty(); }
	const std::string& error() const { return m_error; }
	std::string        program(const std::string& name) const { return m_dir.path() + "/bin/" + name; }
	std::string        archive() const { return m_dir.path() + "/Resources/kerbon.orz"; }
	bool               has(const std::string& name) const;

private:
	InstalledGame();
	TempDir     m_dir;
	std::string m_error;
};

// An area of the game's 640 x 480 screen.
struct ScreenArea {
	int x = 0;
	int y = 0;
	int width = 640;
	int height = 480;
};

X11Picture cropPicture(const X11Picture& picture, const ScreenArea& area);

// The settings store's file: entries {name, NUL, 4-byte little-endian length,
// data}. False when the bytes are not exactly such a sequence.
bool    parseSettings(const std::string& bytes, std::map<std::string, std::string>& out);
int32_t settingInt(const std::map<std::string, std::string>& settings, const std::string& name, int32_t missing = -1);

class GameSession {
public:
	explicit GameSession(VirtualDisplay& display);
	~GameSession(); // kills the game if it still runs

	// Starts the program with HOME a fresh folder (or home, when given) on the
	// display, SDL's X11 video driver and the dummy audio driver unless env
	// says otherwise.
	bool start(const std::string& program, const std::vector<std::string>& args,
			   const std::vector<std::string>& env = {});
	void setHome(const std::string& home) { m_home = home; }
	// The program runs in a folder of the session's own, where it writes
	// "journal.bin" and reads a demo named without a path.
	const std::string& folder() const { return m_dir.path(); }

	// Finds the program's window and where its 640 x 480 picture lies. A
	// game that ends first fails with what it said, and one that could not
	// open its screen is told apart from one that ended.
	bool findWindow(int timeoutMs = 20000);
	// Waits for the program to end by itself. False, with the reason in
	// lastError, when it still runs after timeoutMs or when it ended because
	// it could not open its screen (it ends with status 0 then as well).
	bool waitForEnd(int timeoutMs);
	// The game's own word that it could not open its screen (its "initScreen:"
	// line, on the display it was given), or "" when it said no such thing.
	std::string screenFailure() const;
	bool        isFullscreen() const { return m_bFullscreen; }

	X11Picture screenshot(); // empty once the window is gone
	// Polls the screen (every 20 ms or so) until test holds, for at most timeoutMs.
	bool waitFor(const std::function<bool(const X11Picture&)>& test, int timeoutMs, X11Picture* last = nullptr);
	// Until the area shows the same pixels for quietMs in a row.
	bool waitStill(int quietMs, int timeoutMs, X11Picture* last = nullptr, const ScreenArea& area = ScreenArea());
	// Clicks at (x, y), again and again, until test holds: a click the game
	// does not take (one made during an animation) is simply made again once
	// a second has gone by without the change. False when test does not hold
	// within timeoutMs.
	bool clickUntil(int x, int y, const std::function<bool(const X11Picture&)>& test, int timeoutMs);

	// Input in game coordinates, through the X server.
	bool moveTo(int x, int y);
	bool click(int x, int y);
	bool press(int x, int y);
	bool release();
	bool key(const std::string& keys); // xdotool names: "Return", "alt+Return"

	RunningProgram&    process() { return m_program; }
	std::string        output() const { return readWholeFile(m_dir.file("output.txt")); }
	const std::string& home() const { return m_home; }
	std::string        settingsFile() const { return m_home + "/.orvalis/registry_Orvalis_Tumblix"; }
	const std::string& lastError() const { return m_error; }

private:
	bool m_xdotool(const std::vector<std::string>& args);

	VirtualDisplay& m_display;
	std::string     m_programDisplay; // the DISPLAY the program was given
	TempDir         m_dir;
	std::string     m_home;
	RunningProgram  m_program;
	unsigned long   m_window = 0;
	int             m_iOriginX = 0;
	int             m_iOriginY = 0;
	bool            m_bFullscreen = false;
	std::string     m_error;
};

// Keeps a picture as a test output in the build folder (e2e-screens/), and
// says where.
std::string keepScreenshot(const std::string& name, const X11Picture& picture);
