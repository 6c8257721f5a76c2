// Zorbin: the game itself on top of the framework: its data, start-up and
// shutdown, the sprite table, sounds, scores and settings, moves and levels,
// the per-frame update, input, drawing and the game's dialogs and panel.
// There is one, the static g_game; dialogs and panel buttons reach it there.
#pragma once

#include <cstdint>

#include "engine/core/KyTime.h"
#include "engine/video/Rect.h"
#include "framework/PuzzleGame.h"
#include "ui/QVSprite.h"
#include "game/ZBBoard.h"
#include "game/ZBBoardView.h"
#include "game/ZBGameState.h"
#include "game/ZBHighScore.h"
#include "game/ZBLevelInfo.h"
#include "game/ZBScorePopup.h"
#include "game/ZBSettings.h"
#include "game/ZBSprites.h"

class ZBCell;
struct HEvent;
struct HFont;

struct ZBPoint {
	int32_t x;
	int32_t y;
};

class Zorbin : public HPuzzleGame, public ZBBoardView {
public:
	enum {
		LEVEL_COUNT = 38,
		POPUP_COUNT = 8,
		HIGH_SCORE_COUNT = 5,
		LEVEL_DIGITS_SIZE = 16, // at most 15 digits and the terminating 0
		SCREEN_WIDTH = 640,
		SCREEN_HEIGHT = 480,
		THEME_LOOP_START = 66016 // sample where the theme music loops back to
	};
	// The directions of handleArrowKey.
	enum { ARROW_DOWN = 0, ARROW_LEFT = 1, ARROW_RIGHT = 2, ARROW_UP = 3 };

	Zorbin();
	~Zorbin() override; // unloads nothing; m_shutdownDevices has

	// --- Zorbin.cpp: framework overrides, start-up, pause, quit, full screen
	const char* m_getTitle() override;
	bool        m_areLinksDisabled() override;
	bool        m_init(const char* commandLine, const char* resourceDir) override;
	void        m_shutdownServices() override;
	QVSprite*   m_getCursorSprite() override; // entry 24
	bool        m_canDraw() override;
	void        m_setActive(bool active) override;
	void        m_setPaused(bool paused);
	bool        m_quit();
	void        toggleFullscreen();
	// Whether the kept command line holds the word ("-benchmark", "-tutorial").
	static bool hasCommandLineWord(const char* word);
	bool        m_isSoundDriverOn(); // the cvar "c_soundDriver" is not "null"
	bool        m_createGameDevices(bool fullscreen);
	void        m_runBenchmark();
	int32_t     m_startSplash();             // the splash's voice, or -1
	void        m_stopSplash(int32_t voice); // stops it and frees its sample

	// The HUD areas the game repaints when their numbers change.
	static const HRect s_scoreRect;
	static const HRect s_levelRect;
	static const HRect s_toGoRect;
	static const HRect s_bonusRect;

	// --- ZorbinAssets.cpp: the sprite table, loading and unloading
	void               m_shutdownDevices() override;
	void               m_destroyAudioDevice() override; // forgets the alarm voice first
	bool               m_loadAssets();
	bool               m_loadLoadingSprites();
	void               m_unloadLoadingSprites();
	void               m_drawProgress(float fraction);
	bool               m_loadBitmaps();
	bool               m_loadSounds(bool withProgress); // true when the theme music loaded
	void               m_loadTutorialImages();
	void               m_unloadTutorialImages();
	void               m_unloadSprites();
	static const char* getSpriteFileName(int index); // null for the entries without a file
	bool               m_loadSprite(int index);      // the entry's own file
	static int         getInfoSprite(int state);     // picture of GS_INFO_START..GS_INFO_BLUE; -1 otherwise

	// --- ZorbinSound.cpp: sound and music toggles, the alarm
	float m_getMusicVolume() override;
	float m_getSoundVolume() override;
	void  m_playThemeMusic(bool on) override;
	void  toggleMusic();
	void  toggleSound();
	void  m_startAlarm(int volume); // 0..255
	void  m_stopAlarm();
	void  m_playGuiClick();

	// --- ZorbinScores.cpp: high scores and settings in the settings store
	int  m_getHighScoreRank(); // 0..4, or -1
	void m_saveHighScores();
	void m_loadHighScores(bool reset);
	void m_saveSettings();
	bool m_loadSettings(); // always true

	// --- ZorbinLevels.cpp: moves, board resolution, the level table
	bool m_isGameInProgress();
	bool m_isBoardInPlay();
	void m_clickTile(int x, int y);
	void m_dragTile(int x, int y);
	void m_initLevels();
	void handleArrowKey(int direction); // an ARROW_ code
	void m_addScorePopup(int points);
	void m_resolveBoard(bool& wildcardEntered);
	void m_returnToStart();
	void m_leaveInfoScreen(); // on to the level intro, first starting a game from the start screen
	void m_restartGame();
	void m_startGame(int startLevel); // 1-based
	void m_nextLevel();

	// --- ZorbinUpdate.cpp: the per-frame state machine
	bool m_update(); // false once the game is quitting

	// --- ZorbinInput.cpp: event dispatch and keys
	uint8_t m_handleEvent(HEvent* event) override; // 1 leaves the main loop
	void    m_handleKeyDown(HEvent* event);
	void    m_handleKeyUp(HEvent* event);

	// --- ZorbinDraw.cpp: painting, the board and its cells
	void      m_paintRect(HRect* rect, bool inDialog) override;
	void      m_drawTiles(const HRect& rect);
	void      m_drawTilesSliding(const HRect& rect);
	void      m_drawTilesRefilling(const HRect& rect);
	void      m_drawCell(ZBCell& cell, int x, int y, const HRect& rect);
	QVSprite* m_getCellSprite(ZBCell& cell); // also stored in the cell
	void      m_invalidateSlide();
	void      m_invalidateArena();
	// What the board's explosion countdown asks of the drawing.
	QVSprite* getCellSprite(ZBCell& cell) override;
	void      getSpriteSize(const QVSprite* sprite, int& width, int& height) override;
	HRect     getArenaRect() override;
	void      invalidateRect(const HRect& rect) override;

	// --- ZorbinHud.cpp: HUD numbers, timer bar, score pop-ups, tutorial
	void      m_drawHud(const HRect& rect);
	void      m_drawTimer(const HRect& rect);
	void      m_drawNumber(const char* text, int x, int y, const HRect& clip);
	QVSprite* m_getDigitSprite(char c); // '0'..'9' and ','; null otherwise
	void      m_drawScorePopups(const HRect& rect);
	void      m_drawTutorial(const HRect& rect);
	bool      m_getTutorialHandRect(HRect& out);
	void      m_updateScorePopups(int elapsedMs);
	void      m_updateTimer();

	// --- ZorbinDialogs.cpp: game over, enter name, high scores, options
	void m_showGameOver();
	void m_enterName();
	void m_addHighScore(const char* name);
	void m_showHighScores();
	void m_showOptions();

	// --- ZorbinPanel.cpp: the side-panel buttons and the two web links
	void m_createControls();
	void m_createFirstControls();
	void m_openPartnerPage();
	void m_openMakerPage();

	// --- data, in the order the game keeps it
	// levels and moves (ZorbinLevels.cpp)
	int32_t m_levelIndex; // 0-based; -1 before the first level
	int32_t m_burstsToGo;
	float   m_timeLeft;  // seconds
	float   m_timeLimit; // seconds; also the timer's cap
	float   m_secondsPerBurst;
	int32_t m_pendingStartBonus; // points still to add after the first level
	ZBPoint m_lastBlank;         // blank cell before the last slide
	ZBPoint m_clickPos;          // screen point of the last move; pop-ups start there
	// typed level jump (ZorbinInput.cpp)
	char    m_levelDigits[LEVEL_DIGITS_SIZE];
	int32_t m_levelDigitCount;
	bool    m_dragging; // the left button is held on the board
	// bonuses (ZorbinUpdate.cpp)
	int32_t m_timeBonus;
	int32_t m_startBonusShown;
	// Game clock of the last tick of a bonus read-out: 0 at program start and
	// kept for the whole run, past any game object (a test program that runs
	// many games puts it back to 0 before each).
	static KyTime s_lastBonusClick;
	// timer bar (ZorbinHud.cpp)
	HRect   m_timerRect;
	int32_t m_bitesSprite; // 43..45
	// switches (ZorbinInput.cpp, Zorbin.cpp)
	bool     m_debugMode;
	bool     m_linksDisabled; // the settings store holds "disableLinks"
	int32_t  m_tutorialStep;  // 0..5
	uint32_t m_score;
	ZBBoard  m_board;
	// state machine (ZorbinUpdate.cpp)
	int32_t m_state;      // a ZBGameState
	int32_t m_animLeft;   // ms
	int32_t m_animLength; // ms
	KyTime  m_now;        // game clock: event time less paused time
	KyTime  m_lastUpdate; // 0: none yet
	// settings (ZorbinScores.cpp)
	ZBSettings   m_settings;
	ZBScorePopup m_popups[POPUP_COUNT];
	ZBLevelInfo  m_levels[LEVEL_COUNT];
	// sprite table (ZorbinAssets.cpp)
	HRect    m_arenaRect;
	QVSprite m_sprites[SPR_COUNT];
	// alarm (ZorbinSound.cpp)
	int32_t m_klaxonChannel; // sound-manager voice; -1 none
	bool    m_alarmPlaying;
	// high scores (ZorbinScores.cpp)
	ZBHighScore m_highScores[HIGH_SCORE_COUNT];
	HFont*      m_font; // over entry 1, 8 x 12 cells; null when none
	// input handler state kept for the whole run (ZorbinInput.cpp)
	KyTime  m_activationTime; // last time the window gained the focus
	int32_t m_debugSequence;  // 0..2 of Backspace, "q", Backspace
};

extern Zorbin g_game;
