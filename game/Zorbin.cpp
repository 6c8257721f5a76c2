// Zorbin: the static game object, its start-up, pause, quit and the
// full-screen switch with its device restart.
#include "game/Zorbin.h"

#include <cstring>

#include "engine/audio/SoundManager.h"
#include "engine/core/Messages.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Time.h"
#include "engine/files/ZIPFileSystem.h"
#include "engine/image/Image.h"
#include "engine/platform/ProcessGlobals.h"
#include "engine/platform/SystemRegistry.h"
#include "engine/video/DisplayDevice.h"

static const char* const kCompany = "Orvalis";
static const char* const kProduct = "Tumblix";
static const char* const kWindowTitle = "Tumblix(1.53.00)";
static const char* const kDefaultResources = "kerbon.orz";
static const char* const kSplashSample = "splash.ogg";
// "resourceFile" names a path under the resource folder of at most this
// many characters; the folder and the name together fit in kPathSize.
static const size_t kMaxResourceFileLength = 255;
enum { kPathSize = 1024 };

// The largest picture of the game is a 640 x 480 screen at 4 bytes a pixel
// (1.2 MB); a picture claiming more than this is refused before it is
// decoded, so a doctored archive cannot make a load allocate gigabytes.
static const int64_t kMaxPictureBytes = 16 * 1024 * 1024;
// Nothing the game reads comes near this; a member claiming more is refused
// before a byte is allocated for it.
static const int64_t kMaxMemberBytes = 64 * 1024 * 1024;

const HRect Zorbin::s_scoreRect(470, 150, 625, 175);
const HRect Zorbin::s_levelRect(520, 205, 575, 230);
const HRect Zorbin::s_toGoRect(520, 260, 575, 285);
const HRect Zorbin::s_bonusRect(100, 100, 380, 260);

Zorbin g_game;

Zorbin::Zorbin()
	: m_levelIndex(0), m_burstsToGo(0), m_timeLeft(0.0f), m_timeLimit(0.0f), m_secondsPerBurst(0.0f),
	  m_pendingStartBonus(0), m_lastBlank{ 0, 0 }, m_clickPos{ 0, 0 }, m_levelDigits{}, m_levelDigitCount(0),
	  m_dragging(false), m_timeBonus(0), m_startBonusShown(0), m_timerRect(43, 402, 43, 402), m_bitesSprite(SPR_BITES),
	  m_debugMode(false), m_linksDisabled(false), m_tutorialStep(0), m_score(0), m_board(m_rng), m_state(GS_PLAYING),
	  m_animLeft(0), m_animLength(0), m_settings{ 0, 1, 1, 1, 1, 1, 0 }, m_popups{}, m_levels{},
	  m_arenaRect(0, 0, 0, 0), m_klaxonChannel(-1), m_alarmPlaying(false), m_font(nullptr), m_debugSequence(0) {
	// Zeroed whole: each entry is stored as it is, name padding included.
	for (ZBHighScore& entry : m_highScores) {
		memset(&entry, 0, sizeof(entry));
		entry.m_marker = ZBHighScore::MARKER;
		stringCopy(entry.m_name, "nobody", sizeof(entry.m_name));
		entry.m_score = 0;
		entry.m_level = 1;
	}
}

// The sprites are plain members and go in reverse order with the object; a
// sprite frees nothing, so their surfaces went with m_shutdownDevices.
Zorbin::~Zorbin() {
}

const char* Zorbin::m_getTitle() {
	return kProduct;
}

bool Zorbin::m_areLinksDisabled() {
	return m_linksDisabled;
}

bool Zorbin::hasCommandLineWord(const char* word) {
	char        token[1024];
	const char* rest = getCommandLine();
	while (rest != nullptr && (rest = nextToken(token, sizeof(token), rest, " ;")) != nullptr) {
		if (stringCompareNoCase(token, word) == 0) {
			return true;
		}
	}
	return false;
}

bool Zorbin::m_isSoundDriverOn() {
	const char* driver = m_cvars.getVariableString("c_soundDriver");
	return driver == nullptr || stringCompareNoCase(driver, "null") != 0;
}

bool Zorbin::m_createGameDevices(bool fullscreen) {
	return m_createDevices(kWindowTitle, m_isSoundDriverOn(), fullscreen, 1, SCREEN_WIDTH, SCREEN_HEIGHT, 2, 16, 22050);
}

void Zorbin::m_runBenchmark() {
	const KyTime start = getTicks();
	for (int i = 0; i < 100; ++i) {
		m_pDisplayDevice->getDirtyRectList().add(HRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT));
		m_presentFrame();
	}
	const int elapsed = static_cast<int>(KyTime::difference(getTicks(), start));
	// A fast screen copies 100 frames within one tick; the rates are then
	// given for 1 ms, an upper bound, rather than a division by zero.
	const double ms = elapsed > 0 ? elapsed : 1;
	alert("Benchmark = %d iterations in %d ms = %.2f FPS or %.2f ms/blit", 100, elapsed, 100.0 / (ms * 0.001),
		  elapsed * 0.01);
}

int32_t Zorbin::m_startSplash() {
	int32_t voice = -1;
	m_soundManager.playSound(&voice, kSplashSample, 0, 192, 0, false);
	return voice;
}

void Zorbin::m_stopSplash(int32_t voice) {
	// The unload waits for a mix under way, so the audio thread never reads
	// the sample's memory after it is freed.
	if (voice != -1) {
		m_soundManager.stopVoice(voice);
		m_soundManager.unloadSample(kSplashSample);
	}
}

bool Zorbin::m_init(const char* commandLine, const char* resourceDir) {
	m_cvars.setVariable("companyName", kCompany, 0);
	m_cvars.setVariable("productName", kProduct, 0);
	if (!HPuzzleGame::m_init(commandLine, resourceDir)) {
		return false;
	}
	HImage::setMaxBytes(kMaxPictureBytes);
	HZIPFileSystem::setMaxMemberBytes(kMaxMemberBytes);

	// Read with room to spare, so that a name too long to keep shows itself
	// rather than being cut into another path.
	char             resourceFile[kPathSize];
	HSystemRegistry* registry = getSystemRegistry();
	stringCopy(resourceFile, kDefaultResources, sizeof(resourceFile));
	if (registry->open(&m_cvars, kCompany, kProduct)) {
		registry->getString("resourceFile", resourceFile, sizeof(resourceFile));
		char flag[8];
		int  length = 0;
		if (registry->getValue("disableLinks", flag, sizeof(flag), &length)) {
			m_linksDisabled = true;
		}
		registry->close();
	}

	const char* dir = resourceDir != nullptr ? resourceDir : "";
	char        path[kPathSize];
	if (strlen(resourceFile) > kMaxResourceFileLength || strlen(dir) + strlen(resourceFile) >= sizeof(path)) {
		m_reportMissingResources(resourceFile);
		return false;
	}
	stringCopy(path, dir, sizeof(path));
	stringAppend(path, resourceFile, sizeof(path));
	if (!m_mountResources(path, true)) {
		return false;
	}

	m_initLevels();
	m_loadSettings();

	if (!m_createGameDevices(m_settings.m_fullscreen != 0)) {
		return false;
	}
	logPrint("...done initializing subsystems\n");

	if (hasCommandLineWord("-benchmark")) {
		m_runBenchmark();
	}

	const int32_t splashVoice = m_startSplash();
	logPrint("...loading assets\n");
	const bool loaded = m_loadAssets();
	m_stopSplash(splashVoice);
	if (!loaded) {
		return false;
	}

	m_createControls();
	m_loadHighScores(false);
	m_animLeft = 0;
	m_animLength = 0;
	m_state = GS_INFO_START;
	m_playThemeMusic(true);
	return true;
}

void Zorbin::m_shutdownServices() {
	HPuzzleGame::m_shutdownServices();
}

QVSprite* Zorbin::m_getCursorSprite() {
	return &m_sprites[SPR_CURSOR];
}

bool Zorbin::m_canDraw() {
	return HPuzzleGame::m_canDraw();
}

void Zorbin::m_setActive(bool active) {
	if (!active && m_state != GS_INFO_START) {
		m_dragging = false;
		m_setPaused(true);
	}
	HPuzzleGame::m_setActive(active);
}

void Zorbin::m_setPaused(bool paused) {
	if (m_bPaused == paused) {
		return;
	}
	if (paused) {
		m_beginPause();
		m_stopAlarm();
		m_bPaused = true;
	} else {
		m_endPause();
		m_bPaused = false;
	}
}

bool Zorbin::m_quit() {
	m_state = GS_QUIT;
	m_playThemeMusic(false);
	m_stopAlarm();
	m_animLength = 0;
	m_animLeft = 0;
	return true;
}

void Zorbin::toggleFullscreen() {
	const bool previous = m_settings.m_fullscreen != 0;
	m_settings.m_fullscreen = previous ? 0 : 1;
	if (m_toggleFullscreen()) {
		// Saved now: a quit before the next level start would lose it.
		m_saveSettings();
		return;
	}

	// The display cannot switch in place: every device is made anew, and
	// with it every surface and sample.
	const bool tutorialShown = m_sprites[SPR_TUTORIAL_1].isLoaded() || m_sprites[SPR_TUTORIAL_HAND].isLoaded();
	m_shutdownDevices();
	if (!m_createGameDevices(!previous)) {
		// Back to the mode that worked a moment ago. Only the devices that
		// the failed attempt made go: the game's own part is released already,
		// and a second unload would count its pictures below zero.
		HPuzzleGame::m_shutdownDevices();
		m_settings.m_fullscreen = previous ? 1 : 0;
		if (!m_createGameDevices(previous)) {
			alert("toggleFullscreen - could not restart subsystems!");
			m_quit();
			return;
		}
	}
	m_saveSettings();
	m_loadAssets();
	if (tutorialShown) {
		m_loadTutorialImages();
	}
	m_playThemeMusic(true);
	m_invalidateAll();
}
