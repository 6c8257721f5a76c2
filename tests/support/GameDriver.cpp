/*
 * Drives the program's one game object g_game headless, in three ways: step by step through
 * handle, frame, tick, runUntil and wait; by playing a demo file through the real main loop; or by
 * running the main loop live while an actor callback posts events. start rebuilds g_game in place,
 * points HOME and the SDL drivers at a temporary folder holding a written settings file, and runs
 * cvar set-up and m_init. shutdown undoes all of this, and s_pRunning lets only one driver hold
 * the game at a time. During loop runs, small HFile and HEventSource wrappers on the event queue
 * detect when each record has been handled, so an observer gets a GameSnapshot after it.
 * m_collectSounds turns the mixer's voices into PlayedSound entries.
 */
#include "tests/support/GameDriver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <sstream>

#include "engine/audio/AudioMixerStreamingAudioSource.h"
#include "engine/audio/SoundManager.h"
#include "engine/files/File.h"
#include "engine/input/EventQueue.h"
#include "engine/input/EventSource.h"
#include "engine/input/KeyCodes.h"
#include "engine/platform/ProcessGlobals.h"
#include "ui/QVDialogItemTextLine.h"
#include "game/Zorbin.h"
#include "tests/support/FrameworkHarness.h"

namespace {
// Set by start and cleared by shutdown; a second driver's start fails while it is set.
GameDriver* s_pRunning = nullptr; // the driver whose game is started

HEvent s_event(int type, uint64_t ms) {
	HEvent e;
	e.type = type;
	e.time = KyTime::fromTime64(ms);
	return e;
}

void s_putLE32(std::string& out, int32_t v) {
	// For example, 5 becomes the bytes 05 00 00 00, lowest first; negative values keep their
	// two's-complement bits.
	const uint32_t u = static_cast<uint32_t>(v);
	for (int i = 0; i < 4; ++i) {
		out.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
	}
}

// One settings-store entry: name, NUL, 4-byte little-endian length, data.
void s_putSetting(std::string& out, const char* name, int32_t value) {
	// The length is always 4; for example, name "A" with value 1 gives 'A', 0, 04 00 00 00, 01 00
	// 00 00.
	out.append(name);
	out.push_back('\0');
	s_putLE32(out, 4);
	s_putLE32(out, value);
}
}

// ---------------------------------------------------------------------------

bool GameSnapshot::sameBoard(const GameSnapshot& o) const {
	// Only the blank position, the cells and the two reserve lines are compared; level, score,
	// state and time are ignored.
	return blankX == o.blankX && blankY == o.blankY && memcmp(cells, o.cells, sizeof cells) == 0 &&
			memcmp(reserveRow, o.reserveRow, sizeof reserveRow) == 0 &&
			memcmp(reserveColumn, o.reserveColumn, sizeof reserveColumn) == 0;
}

bool GameSnapshot::operator==(const GameSnapshot& o) const {
	// Full equality: the counters plus sameBoard.
	return level == o.level && score == o.score && burstsToGo == o.burstsToGo && state == o.state &&
			timeLeft == o.timeLeft && sameBoard(o);
}

std::string GameSnapshot::describe() const {
	// One summary line, then one line per board row, with each cell's type preceded by a space.
	std::ostringstream s;
	s << "level " << level << ", score " << score << ", to go " << burstsToGo << ", state " << state << ", time "
	  << timeLeft << ", blank (" << blankX << ", " << blankY << ")\n";
	for (int y = 0; y < ZBBoard::SIZE; ++y) {
		for (int x = 0; x < ZBBoard::SIZE; ++x) {
			s << ' ' << cells[y][x];
		}
		s << '\n';
	}
	return s.str();
}

// ---------------------------------------------------------------------------

namespace demo {
// Unlike the FrameworkHarness helpers, each demo event carries its own time, because it goes into
// a demo file instead of through the queue.
HEvent timestamp(uint64_t ms) {
	return s_event(ET_TIMESTAMP, ms);
}
HEvent quit(uint64_t ms) {
	return s_event(ET_QUIT, ms);
}

HEvent press(uint64_t ms, int x, int y) {
	HEvent e = s_event(ET_KEYDOWN, ms);
	e.key = KC_LBUTTON;
	e.x = x;
	e.y = y;
	return e;
}

HEvent release(uint64_t ms, int x, int y) {
	// A release is the matching press with the type flipped to key-up.
	HEvent e = press(ms, x, y);
	e.type = ET_KEYUP;
	return e;
}

HEvent move(uint64_t ms, int x, int y) {
	HEvent e = s_event(ET_MOUSEMOVE, ms);
	e.x = x;
	e.y = y;
	return e;
}

HEvent keyDown(uint64_t ms, int key, int character) {
	HEvent e = s_event(ET_KEYDOWN, ms);
	e.key = key;
	e.character = static_cast<uint8_t>(character);
	return e;
}

HEvent keyUp(uint64_t ms, int key, int character) {
	HEvent e = keyDown(ms, key, character);
	e.type = ET_KEYUP;
	return e;
}

HEvent activate(uint64_t ms, bool gained) {
	HEvent e = s_event(ET_ACTIVATE, ms);
	e.data = gained ? 1 : 0;
	return e;
}

HEvent command(uint64_t ms, int data) {
	HEvent e = s_event(ET_COMMAND, ms);
	e.data = data;
	return e;
}

std::string toBytes(const std::vector<HEvent>& events) {
	std::string out;
	uint8_t     record[HEvent::RECORD_SIZE];
	for (const HEvent& e : events) {
		// Each event becomes one fixed RECORD_SIZE record, and the records are joined with nothing
		// between them.
		e.toRecord(record);
		out.append(reinterpret_cast<const char*>(record), sizeof record);
	}
	return out;
}

std::vector<HEvent> fromBytes(const std::string& bytes) {
	std::vector<HEvent> events;
	// A trailing partial record is dropped: 2.5 records' worth of bytes gives 2 events.
	for (size_t at = 0; at + HEvent::RECORD_SIZE <= bytes.size(); at += HEvent::RECORD_SIZE) {
		HEvent e;
		e.fromRecord(reinterpret_cast<const uint8_t*>(bytes.data() + at));
		events.push_back(e);
	}
	return events;
}
}

// ---------------------------------------------------------------------------

// Stands between the queue and the demo file: each new record the queue asks
// for means the one before it has been handled.
class GameDriver::WatchedFile : public HFile {
public:
	WatchedFile(HFile* real, std::function<void(int)> handled) : m_pReal(real), m_handled(handled) {}

	// A read that starts at a record boundary means the queue wants the next record, so the one
	// before it (m_records - 1) is reported as handled. The first read reports nothing.
	int32_t read(void* buffer, int32_t length) override {
		if (m_partial == 0) {
			if (m_records > 0) {
				m_handled(m_records - 1);
			}
			++m_records;
		}
		const int32_t n = m_pReal->read(buffer, length);
		// A short read leaves m_partial nonzero, so the read that finishes the record is not
		// counted as a new one. With RECORD_SIZE 20, reads of 8 and then 12 make one record. End
		// of file or an error resets it to 0.
		m_partial = n > 0 ? (m_partial + n) % HEvent::RECORD_SIZE : 0;
		return n;
	}
	int32_t write(const void* buffer, int32_t length) override { return m_pReal->write(buffer, length); }
	int     rewind() override { return m_pReal->rewind(); }
	// The queue closes a demo it has played to its end; otherwise the
	// framework closes the real file at shutdown.
	void close() override { m_pReal->close(); }

	// Not owned: the queue or the framework closes it.
	HFile*                   m_pReal;
	std::function<void(int)> m_handled;
	int                      m_records = 0;
	int32_t                  m_partial = 0;
};

// The journal as it is written, so that a live run knows what the game has
// been handed.
class JournalTap : public HFile {
public:
	explicit JournalTap(HFile* real) : m_pReal(real) {}

	int32_t read(void*, int32_t) override { return 0; }
	// Every byte written is kept. With no real file, the write still reports the full length as
	// done.
	int32_t write(const void* buffer, int32_t length) override {
		m_bytes.append(static_cast<const char*>(buffer), static_cast<size_t>(length > 0 ? length : 0));
		return m_pReal ? m_pReal->write(buffer, length) : length;
	}
	int  rewind() override { return 0; }
	void flush() override {
		if (m_pReal) {
			m_pReal->flush();
		}
	}
	// The real file is not closed here; runLive hands it back to the queue afterwards.
	void close() override {}

	HFile*      m_pReal;
	std::string m_bytes;
};

class GameDriver::LiveSource : public HEventSource {
public:
	LiveSource(GameDriver& driver, const Actor& act, const Observer& observe, JournalTap& tap)
		: m_driver(driver), m_act(act), m_observe(observe), m_tap(tap) {}

	void poll(HEventQueue*) override {
		// The ring is empty: everything journalled so far has been handled.
		const int records = static_cast<int>(m_tap.m_bytes.size() / HEvent::RECORD_SIZE);
		if (records > m_seen) {
			m_seen = records;
			HEvent last;
			last.fromRecord(reinterpret_cast<const uint8_t*>(m_tap.m_bytes.data()) +
							(records - 1) * HEvent::RECORD_SIZE);
			m_driver.m_collectSounds();
			// The observer is called only when the newest record is a timestamp, and it gets that
			// record's index.
			if (last.type == ET_TIMESTAMP && m_observe) {
				m_observe(records - 1, last, m_driver.snapshot());
			}
		}
		// The actor runs on every poll until it returns false once; after that it is never called
		// again.
		if (m_acting) {
			m_acting = m_act(m_driver, m_driver.m_clock.now());
		}
	}

	GameDriver& m_driver;
	Actor       m_act;
	Observer    m_observe;
	JournalTap& m_tap;
	int         m_seen = 0;
	bool        m_acting = true;
};

// Once the demo has played to its end (the queue has let the file go), posts
// a quit whenever the queue runs dry.
class QuitAfterDemo : public HEventSource {
public:
	void poll(HEventQueue* queue) override {
		// The queue gives up the playback file at the end of the demo. From then on, every poll
		// posts a quit with time 0.
		if (!queue->getPlaybackFile()) {
			queue->postEvent(demo::quit(0));
		}
	}
};

// ---------------------------------------------------------------------------

GameDriver::GameDriver() : GameDriver(Options()) {
}

GameDriver::GameDriver(const Options& options)
	: m_options(options), m_clock(START_MS), m_started(false), m_nowMs(m_clock.now()) {
}

GameDriver::~GameDriver() {
	// Does nothing if the game was never started or has already been shut down.
	shutdown();
}

void GameDriver::m_note(uint64_t ms) {
	// Keeps the latest time seen; earlier times are ignored.
	if (ms > m_nowMs) {
		m_nowMs = ms;
	}
}

void GameDriver::m_writeSettings() {
	// With emptyHome, no settings file is written, so the game starts with no stored settings.
	if (m_options.emptyHome) {
		return;
	}
	const std::string dir = m_folder.file(".orvalis");
	mkdir(dir.c_str(), 0700);
	std::string bytes;
	const struct {
		const char* key;
		int         value;
	} settings[] = {
		{ "Did Tutorial", m_options.didTutorial },
		{ "Start Level", m_options.startLevel },
		{ "Keyboard Moves Space", m_options.keyboardMovesSpace },
		{ "Alarm Enabled", m_options.alarmEnabled },
		{ "Music Enabled", 0 }, // no theme music decoding behind the tests' backs
	};
	for (const auto& s : settings) {
		// Entries set to KEEP are left out of the file. The music entry is always written, as 0.
		if (s.value != KEEP) {
			s_putSetting(bytes, s.key, s.value);
		}
	}
	// Written with mode 0600 inside the home folder's settings subfolder, which is created just
	// above.
	writeWholeFile(dir + "/registry_Orvalis_Tumblix", bytes, 0600);
}

std::string GameDriver::m_commandLine() const {
	// The defaults alone give "+set c_soundDriver null +set qv_spriteCursor 0". With journal and
	// demoFile "demo.bin", this gains " +set qv_journal 1 +set qv_demoFile demo.bin".
	std::string line = "+set c_soundDriver null +set qv_spriteCursor 0";
	if (m_options.journal) {
		line += " +set qv_journal 1";
	}
	if (!m_options.demoFile.empty()) {
		line += " +set qv_demoFile " + m_options.demoFile;
	}
	if (m_options.tutorialWord) {
		line += " -tutorial";
	}
	if (!m_options.extraCommandLine.empty()) {
		line += " " + m_options.extraCommandLine;
	}
	return line;
}

bool GameDriver::start() {
	// A driver that is already started returns true without starting the game again.
	if (m_started) {
		return true;
	}
	if (s_pRunning != nullptr) {
		fprintf(stderr, "the game object is still started by another driver\n");
		return false;
	}
	// A fresh game object where the program's one lives, as at process start:
	// nothing of an earlier test's game (its settings, controls, pointers to
	// devices it has shut down) reaches this one.
	g_game.~Zorbin();
	new (&g_game) Zorbin();
	// The static times and the settings store are not part of g_game, so they are reset
	// separately.
	forgetRunTimes();
	closeSettingsStore();
	char cwd[4096];
	// If the working folder cannot be read, "/" is used as the place shutdown returns to.
	m_savedCwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
	m_env.set("HOME", m_folder.path().c_str());
	m_env.set("SDL_VIDEODRIVER", m_options.videoDriver.c_str());
	m_env.set("SDL_AUDIODRIVER", "dummy");
	m_writeSettings();
	// If the chdir fails, the environment is restored, but g_game stays rebuilt and nothing is
	// marked started.
	if (chdir(m_folder.path().c_str()) != 0) {
		m_env.restore();
		return false;
	}
	const std::string line = m_commandLine();
	// Resources come from the build folder fixed at compile time.
	const std::string resources = std::string(TX_BINARY_DIR) + "/Resources/";
	setCommandLine(line.c_str());
	// Both are set before init, so a failed m_init is still cleaned up by shutdown or the
	// destructor.
	m_started = true;
	s_pRunning = this;
	return g_game.m_cvars.initCvarManager() == 1 && g_game.m_init(line.c_str(), resources.c_str());
}

void GameDriver::shutdown() {
	if (!m_started) {
		return;
	}
	// Cleared first, so a second call returns at once. Services go after devices, then the working
	// folder and the environment are restored.
	m_started = false;
	g_game.m_shutdownDevices();
	g_game.m_shutdownServices();
	s_pRunning = nullptr;
	if (chdir(m_savedCwd.c_str()) != 0) {
		perror("chdir");
	}
	m_env.restore();
}

Zorbin& GameDriver::game() {
	return g_game;
}

bool GameDriver::handle(HEvent event) {
	m_note(event.time.getTime64());
	// The fake clock only moves forward, and the 64-bit time is cut to 32 bits.
	if (event.time.getTime64() > m_clock.now()) {
		m_clock.set(static_cast<uint32_t>(event.time.getTime64()));
	}
	// The main loop's steps for one event taken from the queue (its clock is
	// the framework's, not the game clock of the same name).
	static_cast<HPuzzleGame&>(g_game).m_now = event.time;
	// The generator is seeded once per game object, from the low part of the first event time that
	// is not zero.
	if (!g_game.m_bRngSeeded && event.time.getTime64() != 0) {
		g_game.m_rng.seed(event.time.getLow());
		g_game.m_bRngSeeded = true;
	}
	bool leave = false;
	// The game's handler sees the event only when the system handler did not take it; a return of
	// 1 asks to leave.
	if (!g_game.m_handleSystemEvent(&event)) {
		leave = g_game.m_handleEvent(&event) == 1;
	}
	// Sounds started by this event are reported and, unless looping, stopped right away.
	m_collectSounds();
	return leave;
}

void GameDriver::frame() {
	// Draws the frame, then the cursor into the rectangles just made dirty, then presents the
	// result.
	g_game.m_drawFrame(false);
	g_game.m_drawCursorInDirtyRects();
	g_game.m_presentFrame();
}

bool GameDriver::tick(uint64_t ms) {
	// The frame is drawn before the timestamp is handled, so that timestamp's effects appear on
	// the next frame.
	frame();
	return handle(demo::timestamp(ms));
}

bool GameDriver::runUntil(uint64_t untilMs, const std::function<bool()>& done, uint32_t stepMs) {
	// Steps by stepMs from the latest time and checks done after each tick. From 1000 toward 1100
	// in steps of 50, the ticks come at 1050 and 1100.
	while (m_nowMs < untilMs) {
		tick(m_nowMs + stepMs);
		if (done()) {
			return true;
		}
	}
	return done();
}

void GameDriver::wait(uint64_t ms, uint32_t stepMs) {
	// The last step is cut to the end time: waiting 120 ms from 1000 in steps of 50 ticks at 1050,
	// 1100 and 1120.
	const uint64_t until = m_nowMs + ms;
	while (m_nowMs < until) {
		tick(std::min<uint64_t>(m_nowMs + stepMs, until));
	}
}

int GameDriver::runDemo(const std::vector<HEvent>& records, const Observer& observe) {
	// The demo is written as demo.bin in the driver's folder and played by that name.
	writeWholeFile(m_folder.file("demo.bin"), demo::toBytes(records));
	return runDemoFile("demo.bin", observe);
}

int GameDriver::runDemoFile(const std::string& name, const Observer& observe) {
	// A name that does not start with '/' is read from the driver's folder. The records are kept
	// so the observer can be given each event.
	const std::vector<HEvent> records = demo::fromBytes(readWholeFile(name[0] == '/' ? name : m_folder.file(name)));
	// Set before start, so the demo file goes into the command line.
	m_options.demoFile = name;
	if (!start()) {
		return -1;
	}
	HFile* real = g_game.m_eventQueue.getPlaybackFile();
	if (!real) {
		return -1;
	}
	int         handled = 0;
	// Called by WatchedFile once per record handled. Sounds are collected first so they belong to
	// that record, and an index past the file is not observed.
	WatchedFile watched(real, [&](int record) {
		handled = record + 1;
		m_collectSounds();
		if (observe && record < static_cast<int>(records.size())) {
			observe(record, records[record], snapshot());
		}
	});
	// The queue reads through the watcher from here until the demo ends.
	g_game.m_eventQueue.setPlaybackFile(&watched);
	QuitAfterDemo quitter;
	g_game.m_eventQueue.addEventSource(&quitter);
	g_game.m_runMainLoop();
	g_game.m_eventQueue.removeEventSource(&quitter);
	m_collectSounds();
	// The quit that ended the loop was handled too.
	handled = watched.m_records;
	// No later read comes to report the last record, so it is observed here after the loop has
	// ended.
	if (observe && handled > 0 && handled <= static_cast<int>(records.size())) {
		observe(handled - 1, records[handled - 1], snapshot());
	}
	// The watcher lives on this stack frame, so the queue is given the real file back if it still
	// holds the watcher.
	if (g_game.m_eventQueue.getPlaybackFile() == &watched) {
		g_game.m_eventQueue.setPlaybackFile(real);
	}
	// Advances m_nowMs to the demo's latest time, since these events did not pass through handle.
	for (const HEvent& e : records) {
		m_note(e.time.getTime64());
	}
	shutdown();
	return handled;
}

int GameDriver::runLive(const Actor& act, const Observer& observe) {
	if (!start()) {
		return -1;
	}
	// The tap wraps the game's journal file, which may be null, so every journal write is also
	// copied into memory.
	JournalTap tap(g_game.m_pJournalFile);
	g_game.m_eventQueue.setJournalFile(&tap);
	LiveSource source(*this, act, observe, tap);
	g_game.m_eventQueue.addEventSource(&source);
	// While m_live is set, post sends events to the queue, and the actor's events then run through
	// the real loop.
	m_live = true;
	g_game.m_runMainLoop();
	m_live = false;
	m_collectSounds();
	const int records = static_cast<int>(tap.m_bytes.size() / HEvent::RECORD_SIZE);
	// The last record is observed whatever its type, because the loop ended before another poll
	// could report it.
	if (observe && records > 0) {
		HEvent last;
		last.fromRecord(reinterpret_cast<const uint8_t*>(tap.m_bytes.data()) + (records - 1) * HEvent::RECORD_SIZE);
		observe(records - 1, last, snapshot());
	}
	g_game.m_eventQueue.removeEventSource(&source);
	g_game.m_eventQueue.setJournalFile(tap.m_pReal);
	// The journal bytes are kept in m_journal before shutdown, and the real file is given back to
	// the queue.
	m_journal = tap.m_bytes;
	shutdown();
	return records;
}

void GameDriver::post(const HEvent& event) {
	// Outside a live run, an event is handled at once, in the caller's frame.
	if (m_live) {
		g_game.m_eventQueue.postEvent(event);
	} else {
		handle(event);
	}
}

GameSnapshot GameDriver::snapshot() {
	const Zorbin& g = g_game;
	GameSnapshot  s;
	// The level is reported counting from 1, not from 0.
	s.level = g.m_levelIndex + 1;
	s.score = g.m_score;
	s.burstsToGo = g.m_burstsToGo;
	s.state = g.m_state;
	s.timeLeft = g.m_timeLeft;
	s.blankX = g.m_board.m_blankX;
	s.blankY = g.m_board.m_blankY;
	for (int y = 0; y < ZBBoard::SIZE; ++y) {
		for (int x = 0; x < ZBBoard::SIZE; ++x) {
			s.cells[y][x] = g.m_board.m_cells[y][x].m_type;
		}
	}
	for (int i = 0; i < ZBBoard::SIZE; ++i) {
		s.reserveRow[i] = g.m_board.m_reserveRow[i].m_type;
		s.reserveColumn[i] = g.m_board.m_reserveColumn[i].m_type;
	}
	return s;
}

void GameDriver::m_collectSounds() {
	// The null audio device never pulls the mixer, so every sound would play
	// forever: each one is reported and finished here, but a looping one
	// (the alarm) only reported, once per start.
	HAudioMixerStreamingAudioSource& mixer = g_game.m_mixer;
	for (int v = 0; v < HAudioMixerStreamingAudioSource::MAX_VOICES; ++v) {
		const HAudioVoice& voice = mixer.getVoice(v);
		const uint8_t*     data = voice.m_pData.load();
		if (!data) {
			// An empty voice forgets the looping sound it had, so a later start of that loop is
			// reported again.
			m_loopingSeen[v] = nullptr;
			continue;
		}
		const bool looping = voice.m_iLoops.load() != 0;
		// A looping voice whose data has already been reported is skipped.
		if (looping && m_loopingSeen[v] == data) {
			continue;
		}
		PlayedSound sound;
		sound.volume = voice.m_uVolume.load();
		sound.looping = looping;
		// The name comes from the sound manager slot whose template uses the same data. With no
		// match, the name is empty.
		for (int i = 0; i < HSoundManager::MAX_SLOTS; ++i) {
			const HSoundManager::Slot& slot = g_game.m_soundManager.getSlot(i);
			if (slot.m_szName[0] && slot.m_template.m_pData == data) {
				sound.name = slot.m_szName;
				break;
			}
		}
		m_sounds.push_back(sound);
		if (looping) {
			m_loopingSeen[v] = data;
		} else {
			mixer.stopVoice(v);
		}
	}
}

std::vector<PlayedSound> GameDriver::takeSounds() {
	// Voices still playing are collected first, then the list is handed over and emptied.
	m_collectSounds();
	std::vector<PlayedSound> out;
	out.swap(m_sounds);
	return out;
}

int GameDriver::countSound(const std::string& name, int volume) {
	int n = 0;
	for (const PlayedSound& s : takeSounds()) {
		// Counting uses takeSounds, so it empties the list. A negative volume matches any volume.
		n += s.name == name && (volume < 0 || s.volume == volume);
	}
	return n;
}

void forgetRunTimes() {
	// These statics outlive any one game object and are not reset when g_game is rebuilt, so start
	// clears them here.
	Zorbin::s_lastBonusClick = KyTime();
	QVDialogItemTextLine::s_lastBlinkRefresh = KyTime();
}

GameDriver& sharedGameDriver() {
	// Made and started on first use and never destroyed, so its game stays started for every later
	// test that shares it. A failed start is only printed.
	static GameDriver* driver = [] {
		GameDriver* d = new GameDriver();
		if (!d->start()) {
			fprintf(stderr, "the game did not start\n");
		}
		return d;
	}();
	return *driver;
}
