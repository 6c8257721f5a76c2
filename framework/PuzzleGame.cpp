// HPuzzleGame: construction, m_run, the base start-up with its default cvars, and shutdown.
#include "framework/PuzzleGame.h"

#include <sys/stat.h>

#include <cstring>

#include "engine/core/Messages.h"
#include "engine/files/File.h"
#include "engine/files/StandardFileSystem.h"
#include "engine/platform/ProcessGlobals.h"
#include "engine/platform/SystemRegistry.h"

HPuzzleGame* s_pGame = nullptr;

namespace {

// A cvar's text, "" for a missing one.
const char* s_cvarText(HCvarManager& cvars, const char* name) {
	const char* text = cvars.getVariableString(name);
	return text ? text : "";
}

HStandardFileSystem* s_openCurrentFolder() {
	HStandardFileSystem* fs = new HStandardFileSystem;
	if (!fs->init(".")) {
		fs->shutdown();
		delete fs;
		return nullptr;
	}
	return fs;
}

// Both names, seen from the current folder, are one existing file.
bool s_isSameFile(const char* a, const char* b) {
	struct stat first, second;
	return stat(a, &first) == 0 && stat(b, &second) == 0 && first.st_dev == second.st_dev &&
			first.st_ino == second.st_ino;
}

} // namespace

HPuzzleGame::HPuzzleGame()
	: m_loadingBarPos{ 0, 0 }, m_stateTop(-1), m_bLinksDisabled(false), m_bMakerLinkDisabled(false),
	  m_pDisplayDevice(nullptr), m_pAudioDevice(nullptr), m_pInputDevice(nullptr), m_pFileSystem(nullptr),
	  m_bMinimized(false), m_bPaused(false), m_bActive(false), m_musicVolume(0.25f), m_musicChannel(0), m_pauseCount(0),
	  m_rng(), m_bRngSeeded(false), m_pLogFileSystem(nullptr), m_pTraceFile(nullptr), m_pDemoFileSystem(nullptr),
	  m_pJournalFile(nullptr), m_pDemoFile(nullptr), m_pThemeMusic(nullptr), m_pThemeMusicData(nullptr),
	  m_bThemeMusicPlaying(false), m_bCursorVisible(true), m_lastCursorPos{ 0, 0 }, m_loadingBarDrawn(0, 0, 0, 0) {
	memset(m_states, -1, sizeof(m_states));
	m_dirtyRects.clear();
	m_rng.seed(0);
	s_pGame = this;
}

// Tests make more than one game; the pointer must not outlive its object.
HPuzzleGame::~HPuzzleGame() {
	if (s_pGame == this) {
		s_pGame = nullptr;
	}
}

void HPuzzleGame::m_run(const char* commandLine, const char* resourceDir, void*) {
	setCommandLine(commandLine);
	// Without a cvar store no setting can be read: the start-up has failed.
	if (m_cvars.initCvarManager() == 1 && m_init(commandLine, resourceDir)) {
		m_runMainLoop();
	}
	m_shutdownDevices();
	// A device restart keeps recording; only the end of the run stops it.
	m_closeRecordingFiles();
	m_shutdownServices();
}

bool HPuzzleGame::m_init(const char* commandLine, const char* resourceDir) {
	m_registerDefaultCvars();
	if (commandLine) {
		m_cvars.parseCommandLine(commandLine);
	}
	setResourceDir(resourceDir);

	if (m_cvars.getVariableInt("qv_trace") != 0) {
		if (!m_pLogFileSystem) {
			m_pLogFileSystem = s_openCurrentFolder();
		}
		if (m_pLogFileSystem && !m_pTraceFile) {
			m_pTraceFile = m_pLogFileSystem->openFileForWrite("trace.txt");
			if (m_pTraceFile) {
				setLogFile(m_pTraceFile);
			}
		}
	}
	const char* demo = s_cvarText(m_cvars, "qv_demoFile");
	// Opening the journal for writing would empty the demo about to be played.
	const bool journalIsDemo = *demo && !m_pJournalFile && s_isSameFile(demo, "journal.bin");
	if (journalIsDemo && m_cvars.getVariableInt("qv_journal") != 0) {
		logPrint("...***the journal is the demo being played: not recording***\n");
	}
	if (m_cvars.getVariableInt("qv_journal") != 0 && !journalIsDemo) {
		if (!m_pLogFileSystem) {
			m_pLogFileSystem = s_openCurrentFolder();
		}
		if (m_pLogFileSystem && !m_pJournalFile) {
			m_pJournalFile = m_pLogFileSystem->openFileForWrite("journal.bin");
			if (m_pJournalFile) {
				m_eventQueue.setJournalFile(m_pJournalFile);
			}
		}
	}
	if (*demo && !m_pDemoFile) {
		if (!m_pDemoFileSystem) {
			m_pDemoFileSystem = s_openCurrentFolder();
		}
		if (m_pDemoFileSystem) {
			m_pDemoFile = m_pDemoFileSystem->openFileForRead(demo);
			if (m_pDemoFile) {
				m_eventQueue.setPlaybackFile(m_pDemoFile);
			}
		}
	}

	HSystemRegistry* registry = getSystemRegistry();
	if (!registry ||
		!registry->open(&m_cvars, s_cvarText(m_cvars, "companyName"), s_cvarText(m_cvars, "productName"))) {
		return true;
	}
	// Only the keys' presence counts; an empty value disables as well.
	uint8_t value[8];
	int     length = 0;
	if (registry->getValue("disableLinks", value, sizeof(value), &length)) {
		m_bLinksDisabled = true;
	}
	if (registry->getValue("disableOrvalisLink", value, sizeof(value), &length)) {
		m_bMakerLinkDisabled = true;
	}
	registry->close();
	return true;
}

void HPuzzleGame::m_registerDefaultCvars() {
	m_cvars.setVariable("c_soundDriver", "default", 0);
	m_cvars.setVariable("c_dxversion", "0", 0);
	m_cvars.setVariable("qv_trace", "0", 0);
	m_cvars.setVariable("qv_journal", "0", 0);
	m_cvars.setVariable("qv_demoFile", "", 0);
	m_cvars.setVariable("qv_spriteCursor", "1", 0);
	m_cvars.setVariable("c_hklm", "0", 0);
}

void HPuzzleGame::m_shutdownDevices() {
	m_destroyAudioDevice();
	m_destroyInputDevice();
	debugTrace("...destroying graphics device\n");
	if (m_pDisplayDevice) {
		m_destroyDisplayDevice();
	}
}

void HPuzzleGame::m_closeRecordingFiles() {
	if (m_pJournalFile) {
		m_eventQueue.clearJournalFile();
		m_pJournalFile->close();
		m_pJournalFile = nullptr;
	}
	if (m_pDemoFile) {
		// The queue closes and forgets a demo that played to its end.
		if (m_eventQueue.getPlaybackFile() == m_pDemoFile) {
			m_eventQueue.clearPlaybackFile();
			m_pDemoFile->close();
		}
		m_pDemoFile = nullptr;
	}
	if (m_pDemoFileSystem) {
		m_pDemoFileSystem->shutdown();
		delete m_pDemoFileSystem;
		m_pDemoFileSystem = nullptr;
	}
}

void HPuzzleGame::m_shutdownServices() {
	m_uiManager.destroyAllControls();
	m_unmountResources();
	m_closeRecordingFiles(); // nothing left when the run closed them
	if (m_pTraceFile) {
		setLogFile(nullptr);
		m_pTraceFile->close();
		m_pTraceFile = nullptr;
	}
	if (m_pLogFileSystem) {
		m_pLogFileSystem->shutdown();
		delete m_pLogFileSystem;
		m_pLogFileSystem = nullptr;
	}
	debugTrace("...shutting down cvm\n");
	m_cvars.shutdownCvarManager();
}
