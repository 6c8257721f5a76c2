// GameDriver: the real game object run headless for tests and benchmarks:
// dummy video, the null audio device, a temporary home and working folder,
// the build's resource archive and a fake clock. Events reach the game from a
// demo file of 44-byte records (through the real main loop), from a live
// source that posts into the queue (journalled like real input), or one at a
// time through the same steps the main loop takes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Event.h"
#include "game/ZBBoard.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScopedEnv.h"

class Zorbin;

// What a test reads of the game between events.
struct GameSnapshot {
	int32_t  level = 0; // 1-based
	uint32_t score = 0;
	int32_t  burstsToGo = 0;
	int32_t  state = 0;
	float    timeLeft = 0.0f;
	int32_t  blankX = 0;
	int32_t  blankY = 0;
	int32_t  cells[ZBBoard::SIZE][ZBBoard::SIZE] = {}; // [row][column] types
	int32_t  reserveRow[ZBBoard::SIZE] = {};
	int32_t  reserveColumn[ZBBoard::SIZE] = {};

	bool        sameBoard(const GameSnapshot& other) const;
	bool        operator==(const GameSnapshot& other) const;
	std::string describe() const;
};

// One sound the game started, as the mixer received it.
struct PlayedSound {
	std::string name;
	int         volume;
	bool        looping;
};

// Builders of demo records; times are whatever the test says.
namespace demo {
HEvent              timestamp(uint64_t ms);
HEvent              quit(uint64_t ms);
HEvent              press(uint64_t ms, int x, int y); // left button down at (x, y)
HEvent              release(uint64_t ms, int x, int y);
HEvent              move(uint64_t ms, int x, int y);
HEvent              keyDown(uint64_t ms, int key, int character = 0);
HEvent              keyUp(uint64_t ms, int key, int character = 0);
HEvent              activate(uint64_t ms, bool gained);
HEvent              command(uint64_t ms, int data);
std::string         toBytes(const std::vector<HEvent>& events);
std::vector<HEvent> fromBytes(const std::string& bytes); // whole records only
}

class GameDriver {
public:
	enum { KEEP = -1000000 }; // a setting left out of the settings file

	struct Options {
		// Settings the settings file holds at start-up (music is always off).
		int         didTutorial = 1;
		int         startLevel = KEEP;
		int         keyboardMovesSpace = KEEP;
		int         alarmEnabled = KEEP;
		std::string extraCommandLine;     // more "+set name value" words
		bool        journal = false;      // "journal.bin" in the working folder
		std::string demoFile;             // played back instead of live input
		bool        tutorialWord = false; // "-tutorial" in the kept command line
		// No settings file at all: the game starts as from an empty home
		// (the settings above are then not written; music is on).
		bool emptyHome = false;
		// SDL's video driver for the run ("x11" shows the game on the X
		// server of DISPLAY); the audio driver is always the dummy one.
		std::string videoDriver = "dummy";
	};

	GameDriver();
	explicit GameDriver(const Options& options);
	~GameDriver(); // shuts the game down if it still runs

	// Start-up of the real game, as the program's m_run does it, on a game
	// object made afresh where the program's one lives; false when it failed
	// or when another driver's game still runs (the process has one game
	// object and one screen). The shutdown gives back the home, working
	// folder and environment the start found.
	bool start();
	void shutdown();

	Zorbin&        game();
	FakeClock&     clock() { return m_clock; }
	const TempDir& folder() const { return m_folder; }

	// One event through the main loop's steps (time, seeding, framework,
	// game); true when the game asked to leave the loop.
	bool handle(HEvent event);
	// A time stamp at ms: the frame that precedes it, then the event.
	bool tick(uint64_t ms);
	// Time stamps every stepMs until the predicate holds or untilMs passes;
	// true when the predicate held.
	bool runUntil(uint64_t untilMs, const std::function<bool()>& done, uint32_t stepMs = 16);
	// Time stamps every stepMs (the last one at exactly now + ms).
	void     wait(uint64_t ms, uint32_t stepMs = 16);
	void     frame(); // paint and present the dirty rectangles
	uint64_t now() const { return m_nowMs; }

	// The real main loop over a demo file made of these records, from start-up
	// to shutdown. observe sees each record, by index, once the game has
	// handled it, with the game's state then. The result is the number of
	// records handled, -1 when start-up failed. A demo that runs out without
	// ending the game is followed by quit events (each one closes a dialog,
	// the last one the game), so the run always returns.
	using Observer = std::function<void(int record, const HEvent& event, const GameSnapshot& state)>;
	int runDemo(const std::vector<HEvent>& records, const Observer& observe = Observer());
	int runDemoFile(const std::string& path, const Observer& observe = Observer());

	// The real main loop with live input, from start-up to shutdown: act is
	// asked, whenever the queue runs dry, to post what a player would do by
	// now (the fake clock's time) and returns false once it has posted its
	// quit. observe sees each ET_TIMESTAMP the queue stored, by its index in
	// the journal, once the game has handled it. The result is the number of
	// records journalled.
	using Actor = std::function<bool(GameDriver& driver, uint64_t nowMs)>;
	int runLive(const Actor& act, const Observer& observe = Observer());
	// Live play posts into the game's queue (stamped with the clock, and
	// journalled); otherwise the event is handled at once.
	void               post(const HEvent& event);
	const std::string& journal() const { return m_journal; } // of the last live run

	GameSnapshot snapshot();
	// Sounds started since the last call, in voice order; each finished at
	// once so that the next one of the same name can start.
	std::vector<PlayedSound> takeSounds();
	int                      countSound(const std::string& name, int volume = -1); // takes the sounds

	// Every driver's fake clock starts here, so that a test sees the same
	// times (and the same boards, from the first time stamp's seed) wherever
	// it runs in the process.
	enum : uint32_t { START_MS = 100000 };

private:
	class WatchedFile;
	class LiveSource;

	void        m_writeSettings();
	std::string m_commandLine() const;
	void        m_note(uint64_t ms);
	void        m_collectSounds();

	Options                  m_options;
	TempDir                  m_folder;
	FakeClock                m_clock;
	ScopedEnv                m_env; // HOME and SDL's drivers while the game runs
	std::string              m_savedCwd;
	bool                     m_started;
	uint64_t                 m_nowMs;
	std::vector<PlayedSound> m_sounds;
	const uint8_t*           m_loopingSeen[8] = {}; // per mixer voice
	bool                     m_live = false;
	std::string              m_journal;
};

// One game started for the whole process, for programs that play many runs
// on it (the benchmarks); says on standard error when it did not start.
GameDriver& sharedGameDriver();

// The times the game and its toolkit keep for a whole run, whatever game
// object runs (the last tick of a bonus read-out, the text caret's last
// repaint), back to their values at process start; a test that starts a
// game of its own calls this first.
void forgetRunTimes();
