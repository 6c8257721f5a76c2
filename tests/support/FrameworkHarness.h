// Harness for tests of HPuzzleGame and of everything that runs on it, headless.
//   FrameworkTestEnv env;  // temp HOME and working folder, dummy SDL drivers, fake clock, tiny resources
//   FrameworkTestGame game(env.archivePath()); game.script.add({mouseMove(3, 4), keyDown(KC_A)});
//   game.run("+set c_soundDriver null");  // m_run; the script ends with ET_QUIT; then read game.events,
//   game.painted, game.releases, game.display()->updates (while running: game.onFrame) and LinkRecorder::urls().
//   Or game.start(...), call m_invalidateRect / m_drawFrame / ... directly, then game.stop().
//   A TEST_F on FrameworkGameTest has both as members and stops the game when it ends.
// FrameworkTestGame logs what reaches it and paints patternAt(x, y); its display device is a
// RecordingDisplayDevice made through the virtual factory; links go to the LinkRecorder seam.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Event.h"
#include "engine/input/EventSource.h"
#include "engine/video/MemorySurface.h"
#include "engine/video/SDLDisplayDevice.h"
#include "framework/PuzzleGame.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScopedEnv.h"

// Events as the input device posts them; the queue stamps the time.
HEvent mouseMove(int x, int y);
HEvent mouseButton(bool down, int x, int y); // left button
HEvent keyDown(int key, uint8_t character = 0);
HEvent keyUp(int key);
HEvent systemEvent(int type, int data = 0); // ET_QUIT, ET_ACTIVATE, ET_PAINT, ...

// Posts one burst of events per poll of the queue, and nothing on the poll
// after it, so that a frame is drawn between bursts; a burst may first set
// the fake clock. When the script is used up it posts one ET_QUIT (quitWhenDone).
class ScriptedEventSource : public HEventSource {
public:
	explicit ScriptedEventSource(FakeClock* clock = nullptr) : m_pClock(clock) {}

	void   add(const std::vector<HEvent>& burst, int64_t clockMs = -1);
	void   poll(HEventQueue* queue) override;
	void   setClock(FakeClock* clock) { m_pClock = clock; }
	size_t pending() const { return m_bursts.size() - m_next; }

	bool quitWhenDone = true;
	int  polls = 0;

private:
	struct Burst {
		std::vector<HEvent> events;
		int64_t             clockMs;
	};
	std::vector<Burst> m_bursts;
	size_t             m_next = 0;
	bool               m_bQuitPosted = false;
	bool               m_bRest = false;
	FakeClock*         m_pClock;
};

// The SDL display device, logging what reaches the platform and the surfaces
// made and freed.
class RecordingDisplayDevice : public HSDL2DDisplayDevice {
public:
	explicit RecordingDisplayDevice(HCvarManager* owner) : HSDL2DDisplayDevice(owner) {}
	// A device with its screen open, made the current display; null when the screen cannot open.
	static RecordingDisplayDevice* create(HCvarManager* owner, const char* title, bool fullscreen, int flag, int width,
										  int height);

	H2DMemorySurface* createSurfaceFromImage(const HImage* image) override;
	void              destroySurface(H2DSurface* surface) override;
	void              showCursor(bool show) override;
	void              updateRects(const HRect* rects, int count) override;

	uint16_t pixel(int x, int y);
	void     fill(uint16_t value); // the frame buffer, nothing made dirty

	std::vector<std::vector<HRect>> updates; // one entry per updateRects call
	int                             surfaceCreates = 0;
	int                             surfaceDestroys = 0;
	int                             lastShowCursor = -1; // -1 never called, else 0 or 1
};

class FrameworkTestGame : public HPuzzleGame {
public:
	enum Failure { FAIL_NONE, FAIL_MOUNT, FAIL_DISPLAY, FAIL_INPUT, FAIL_AUDIO };

	// resources: the archive or folder m_init mounts; "" mounts nothing.
	explicit FrameworkTestGame(const std::string& resources = "", bool preload = true);
	~FrameworkTestGame() override;

	void run(const char* commandLine = ""); // m_run with the resource path
	// m_run's steps by hand, for tests that drive the loop's parts themselves:
	// cvar store and m_init; then the two shutdown halves.
	bool                    start(const char* commandLine = "");
	void                    stop();
	RecordingDisplayDevice* display() const { return static_cast<RecordingDisplayDevice*>(m_pDisplayDevice); }
	static uint16_t         patternAt(int x, int y); // what m_paintRect paints at (x, y)

	// The start-up a game does: names, base start-up, mount, devices, the script.
	bool        m_init(const char* commandLine, const char* resourceDir) override;
	uint8_t     m_handleEvent(HEvent* event) override; // logs; 1 on ET_QUIT
	void        m_paintRect(HRect* rect, bool inDialog) override;
	void        m_afterPaint() override;
	float       m_getMusicVolume() override { return musicVolume; }
	float       m_getSoundVolume() override { return soundVolume; }
	const char* m_getTitle() override { return "Tumblix test"; }
	QVSprite*   m_getCursorSprite() override { return cursorSprite.isLoaded() ? &cursorSprite : nullptr; }
	bool        m_createDisplayDevice(const char* title, bool fullscreen, int flag, int width, int height) override;
	bool        m_createInputDevice() override;
	bool        m_createAudioDevice(HFileSystem* fileSystem, int channels, int bits, int rate) override;
	void        m_destroyAudioDevice() override;
	void        m_destroyInputDevice() override;
	void        m_destroyDisplayDevice() override;
	void        m_unmountResources() override;
	void        m_shutdownDevices() override;
	void        m_shutdownServices() override;

	Failure                  failAt = FAIL_NONE;
	std::string              resources;
	bool                     preload;
	ScriptedEventSource      script;
	std::vector<HEvent>      events;  // every event m_handleEvent saw
	std::vector<HRect>       painted; // every rectangle m_paintRect saw
	std::vector<bool>        paintedInDialog;
	std::vector<std::string> releases; // "audio", "input", "display", "resources", "cvars" as released
	int                      afterPaints = 0;
	int                      inits = 0; // successful m_init calls
	float                    musicVolume = 1.0f;
	float                    soundVolume = 1.0f;
	QVSprite                 cursorSprite; // CURSOR_SIZE square from an in-memory image, when the display is made
	std::function<void(FrameworkTestGame&)> onFrame; // after each m_afterPaint

	enum { CURSOR_SIZE = 8 };

private:
	H2DMemorySurface m_pattern;
};

// Replaces the browser launch for its lifetime; every URL handed over is kept.
class LinkRecorder {
public:
	LinkRecorder();
	~LinkRecorder();
	static std::vector<std::string>& urls();
};

// The process settings for a headless framework test, undone at the end:
// HOME and the working folder (where "trace.txt" and "journal.bin" go) in a
// fresh temporary folder, the dummy SDL video and audio drivers, a fake
// clock, the settings store closed, and resources: a folder and a stored
// ZIP "kerbon.orz" holding "cursor.tga" (8 x 8), "background.tga"
// (640 x 480), "bar.tga" (100 x 10), "logo.tga" (20 x 10) and "config.txt"
// (partnerURL=http://config.example/).
class FrameworkTestEnv {
public:
	explicit FrameworkTestEnv(uint32_t clockStartMs = 1000);
	~FrameworkTestEnv();

	const std::string& root() const { return m_temp.path(); }
	std::string        home() const { return root() + "/home"; }
	std::string        workDir() const { return root() + "/run"; }
	std::string        resourceFolder() const { return root() + "/res"; }
	std::string        archivePath() const { return root() + "/kerbon.orz"; }
	// A stored ZIP of the given members at root()/name; returns its path.
	std::string writeArchive(const std::string&                                      name,
							 const std::vector<std::pair<std::string, std::string>>& members) const;
	// A settings entry of the test game's store (company "Orvalis", product "Tumblix").
	void setSetting(const std::string& key, const std::string& value) const;

	FakeClock clock;

private:
	TempDir         m_temp;
	DummySDLDrivers m_drivers;
	ScopedEnv       m_home;
	std::string     m_savedCwd;
};

// The set-up most framework tests share: the headless environment and one
// test game in it, stopped when the test ends (stopping is safe on a game
// never started or already stopped). Set game.resources, failAt, script or
// onFrame first, then start or run it.
//   class Services : public FrameworkGameTest {};
//   TEST_F(Services, X) { game.resources = env.archivePath(); ASSERT_TRUE(start("+set qv_trace 1")); ... }
class FrameworkGameTest : public ::testing::Test {
protected:
	// The game's start-up, or its whole m_run, with the silent sound driver
	// and then the given "+set" words.
	bool start(const std::string& options = "");
	void run(const std::string& options = "");
	void TearDown() override;

	FrameworkTestEnv  env;
	FrameworkTestGame game;
};

// The process's one settings store closed, as at process start. A close that
// could not write its file keeps the entries and the path it had (under an
// earlier test's home) for a later try; a test's set-up forgets them, so
// that they are neither read nor written in its own home.
void closeSettingsStore();

// "(x1,y1,x2,y2)", and the rectangles one after another, for messages and comparisons.
std::string rectText(const HRect& rect);
std::string rectsText(const std::vector<HRect>& rects);

// Bytes of a 32-bit TGA, top row first, every pixel (b, g, r, a).
std::string tgaBytes(int width, int height, uint8_t b, uint8_t g, uint8_t r, uint8_t a = 255);
