/*
 * Builds demo events stamped at DEMO_BASE_MS plus an offset, resets the game to known defaults and
 * reads or writes the settings store file under HOME. DemoPlayer writes its events to a demo file,
 * gives that file to the game's event queue for playback and registers itself as an event source.
 * Its poll runs the test's onPoll hook and posts quits while a dialog outlives the demo. Its
 * destructor detaches and drains the queue, so nothing reaches the next test.
 */
#include "tests/game/DialogTestSupport.h"

#include <cstdlib>

#include "engine/files/File.h"
#include "engine/input/EventQueue.h"
#include "engine/input/KeyCodes.h"
#include "ui/QVDialog.h"
#include "ui/QVDialogItemTextLine.h"
#include "tests/game/StartupFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FrameworkHarness.h"

HEvent demoAt(int ms, HEvent event) {
	// Example: demoAt(2004, e) stamps e with 102004.
	event.time = KyTime(uint32_t(DEMO_BASE_MS + ms), 0);
	return event;
}

HEvent demoClick(int ms, int x, int y) {
	return demoAt(ms, mouseButton(true, x, y));
}

HEvent demoKey(int ms, uint8_t character, int key) {
	return demoAt(ms, keyDown(key, character));
}

HEvent demoStamp(int ms) {
	return demoAt(ms, systemEvent(ET_TIMESTAMP));
}

HEvent demoQuit(int ms) {
	return demoAt(ms, systemEvent(ET_QUIT));
}

static std::string s_storePath() {
	const char* home = getenv("HOME");
	// With HOME unset the path starts at the root, as "/.orvalis/...".
	return std::string(home ? home : "") + "/.orvalis/registry_Orvalis_Tumblix";
}

std::string storeBytes() {
	return readWholeFile(s_storePath());
}

std::map<std::string, std::string> storeEntries() {
	return readStore(s_storePath());
}

void setStoreBytes(const std::string& bytes) {
	writeWholeFile(s_storePath(), bytes);
}

void dialogReset(Zorbin& game, bool didTutorial) {
	// Only the first field follows the argument; the rest are fixed.
	game.m_settings = ZBSettings{ didTutorial ? 1 : 0, 1, 1, 1, 1, 1, 0 };
	game.m_state = GS_INFO_START;
	game.m_animLeft = 0;
	game.m_animLength = 0;
	game.m_dragging = false;
	game.m_score = 0;
	game.m_levelIndex = 0;
	game.m_bPaused = false;
	game.m_pauseCount = 0;
	game.m_pausedTime = KyTime();
	game.m_beginPauseTime = KyTime();
	game.m_linksDisabled = false;
	game.m_bLinksDisabled = false;
	game.m_bMakerLinkDisabled = false;
	game.HPuzzleGame::m_now = KyTime(DEMO_BASE_MS, 0);
	game.m_setAudioMuted(false);
	game.m_playThemeMusic(true);
	game.m_uiManager.setCapture(nullptr);
	// Loading with true and saving both writes the store file from these values, so storeEntries
	// starts from them.
	game.m_loadHighScores(true);
	game.m_saveHighScores();
	game.m_saveSettings();
	drawRepaintAll(game);
}

DemoPlayer::DemoPlayer(Zorbin& game, const std::vector<HEvent>& events) : m_game(game) {
	const char*       home = getenv("HOME");
	// Falls back to "." when HOME is unset, unlike s_storePath.
	const std::string folder = std::string(home ? home : ".");
	writeDemo(folder + "/dialog.dem", events);
	m_files.init(folder.c_str());
	m_pFile = m_files.openFileForRead("dialog.dem");
	EXPECT_NE(m_pFile, nullptr);
	m_game.m_eventQueue.setPlaybackFile(m_pFile);
	m_game.m_eventQueue.addEventSource(this);
}

void DemoPlayer::detach() {
	HEventQueue& queue = m_game.m_eventQueue;
	// Clears and closes only while the queue still plays this file; the pointer is dropped either
	// way, so finished() is true afterwards.
	if (m_pFile != nullptr && queue.getPlaybackFile() == m_pFile) {
		queue.clearPlaybackFile();
		m_pFile->close();
	}
	m_pFile = nullptr;
}

DemoPlayer::~DemoPlayer() {
	HEventQueue& queue = m_game.m_eventQueue;
	// Removed first so the drain below cannot poll this source and post more quits.
	queue.removeEventSource(this);
	detach();
	m_files.shutdown();
	HEvent left;
	while (queue.getNextEvent(left, false)) {
	}
}

bool DemoPlayer::finished() const {
	return m_pFile == nullptr || m_game.m_eventQueue.getPlaybackFile() != m_pFile;
}

void DemoPlayer::poll(HEventQueue* queue) {
	if (onPoll) {
		// Example: framework time 102002 gives now 2002.
		onPoll(m_game, int(int64_t(m_game.HPuzzleGame::m_now.getTime64()) - DEMO_BASE_MS));
	}
	// With no open dialog a finished demo posts nothing.
	if (finished() && QVDialog::s_dialogStack.getCount() > 0) {
		++m_fallbackQuits;
		queue->postEvent(systemEvent(ET_QUIT));
	}
}

PauseState pauseState(Zorbin& game) {
	return PauseState{ game.m_bPaused, game.m_getPauseCount() };
}

int64_t gameClock(Zorbin& game) {
	// Example: framework 105000 and paused 1500 give 103500.
	return int64_t(game.HPuzzleGame::m_now.getTime64()) - int64_t(game.m_getPausedTime().getTime64());
}

std::vector<QVDialog*> runningDialogs() {
	std::vector<QVDialog*> dialogs;
	// The loop ends when peek returns null; index 0 is the innermost dialog.
	for (int i = 0; HObject* o = QVDialog::s_dialogStack.peek(i); ++i) {
		dialogs.push_back(static_cast<QVDialog*>(o));
	}
	return dialogs;
}

std::vector<std::string> topDialogTexts() {
	std::vector<std::string>     texts;
	const std::vector<QVDialog*> dialogs = runningDialogs();
	if (dialogs.empty()) {
		return texts;
	}
	for (QVDialogItem* item = dialogs[0]->getFirstItem(); item != nullptr; item = item->getNext()) {
		// Items that are not text lines are skipped, so indices count text lines only.
		if (auto* line = dynamic_cast<QVDialogItemTextLine*>(item)) {
			texts.push_back(line->getText());
		}
	}
	return texts;
}
