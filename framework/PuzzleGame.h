// HPuzzleGame: the base of the game object. Owns every platform service the
// game uses and drives the process from m_run through the main loop to the
// two halves of the shutdown.
#pragma once

#include <cstdint>

#include "engine/audio/AudioMixerStreamingAudioSource.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/KyTime.h"
#include "engine/core/MersenneTwisterRNG.h"
#include "engine/input/Event.h"
#include "engine/input/EventQueue.h"
#include "engine/script/CvarManager.h"
#include "engine/video/DirtyRectList.h"
#include "engine/video/Rect.h"
#include "ui/QVSprite.h"
#include "ui/UIManager.h"

class H2DDisplayDevice;
class HAudioDevice;
class HFile;
class HFileSystem;
class HInputDevice;
class HOggVorbisAudioStream;
class HStandardFileSystem;
class UIControl;
struct HFont;

// Results of m_messageBox.
enum {
	MBR_NONE = 0, // no choice made (Cancel, Enter without a default, a time-out)
	MBR_OK = 1,
	MBR_CLOSED = 2 // the window was closed while the box was up
};

// An object a collision map is loaded into; no class of this game has one.
class HCollisionMap {
public:
	virtual ~HCollisionMap() = default;
	virtual bool load(HFileSystem* fileSystem, const char* name) = 0;
};

// Entries of the loading-screen list loaders; a null name skips the entry.
struct HSpriteListEntry {
	QVSprite*   pSprite;
	const char* szName;
};

struct HCollisionMapListEntry {
	HCollisionMap* pMap;
	const char*    szName;
};

class HPuzzleGame {
public:
	enum {
		STATE_COUNT = 32,
		STATE_RECORD_SIZE = 36, // top (LE32) + 32 entries
		URL_SIZE = 1024,
		CONFIG_TEXT_SIZE = 1024 // bytes of "config.txt" read, terminator included
	};
	enum { LOADING_BAR = 0, LOADING_BACKGROUND = 1, LOADING_LEFT_LOGO = 2, LOADING_RIGHT_LOGO = 3 };

	HPuzzleGame();

	// Virtual operations, in slot order.
	virtual ~HPuzzleGame();
	virtual void        m_setCursorVisible(bool visible);
	virtual float       m_getMusicVolume() = 0;
	virtual float       m_getSoundVolume() = 0;     // factor applied by m_playSound
	virtual int         m_drawCursorInDirtyRects(); // rectangles drawn into
	virtual void        m_openPartnerURL(const char* defaultURL, const char* company, const char* product);
	virtual const char* m_getTitle() = 0;
	virtual bool        m_isPaused();
	virtual bool        m_areLinksDisabled();
	virtual bool        m_isMakerLinkDisabled();
	virtual bool        m_stateContains(int8_t state);
	virtual void        m_pushState(int8_t state); // nothing on a full stack
	virtual void        m_popState();              // nothing on an empty stack
	virtual void        m_resetStates(int8_t state);
	virtual int         m_peekState(int offset);              // -1 outside the stack
	virtual int         m_saveStates(void* buffer, int size); // 36, or 0 for a short buffer
	virtual bool        m_loadStates(const void* buffer, int size);
	virtual bool        m_needsContinuousUpdate();
	virtual void        m_invalidateCursor();
	virtual void        m_registerDefaultCvars();
	virtual bool        m_init(const char* commandLine, const char* resourceDir);
	virtual void        m_shutdownDevices();
	virtual void        m_shutdownServices();
	virtual int     m_messageBox(int x, int y, int okDelayMs, const char* background, const char* ok, const char* okLit,
								 const char* cancel, const char* cancelLit);
	virtual int     m_slideShow(int x, int y, const char* close, const char* closeLit, const char* next,
								const char* nextLit, const char* previous, const char* previousLit,
								const char* const* pageNames, int pageCount);
	virtual bool    m_useSpriteCursor();
	virtual void    m_addControl(UIControl* control);    // owned from then on; refused: deleted
	virtual void    m_removeControl(UIControl* control); // unlinked, not deleted
	virtual uint8_t m_handleEvent(HEvent* event) = 0;    // 1 ends the main loop
	virtual void    m_paintRect(HRect* rect, bool inDialog) = 0;
	virtual void    m_paintOverlay(HRect* rect, bool inDialog);
	virtual QVSprite* m_getCursorSprite();
	virtual void      m_drawSoftwareCursor(HRect* clip);
	virtual bool      m_canDraw();
	virtual void      m_afterPaint();
	virtual void      m_setActive(bool active);
	virtual bool      m_createAudioDevice(HFileSystem* fileSystem, int channels, int bits, int rate);
	virtual bool      m_createDisplayDevice(const char* title, bool fullscreen, int flag, int width, int height);
	virtual bool      m_createInputDevice();
	virtual bool      m_createDevices(const char* title, bool soundOn, bool fullscreen, int flag, int width, int height,
									  int channels, int bits, int rate);
	virtual bool      m_loadThemeMusic(const char* name, HFileSystem* fileSystem, int loopStartSample);
	virtual void      m_freeThemeMusic();
	virtual void      m_rewindThemeMusic();
	virtual void      m_playThemeMusic(bool on);
	virtual void      m_destroyAudioDevice();
	virtual void      m_destroyDisplayDevice();
	virtual void      m_destroyInputDevice();
	virtual bool      m_toggleFullscreen();
	virtual void      m_showSystemCursor(bool show);
	virtual void      m_openURL(const char* url); // ends the process
	virtual bool      m_mountResources(const char* path, bool preload);
	virtual void      m_unmountResources();
	virtual void      m_beginPause();
	virtual void      m_endPause();
	virtual int       m_getPauseCount();
	virtual KyTime    m_getPausedTime(); // includes a pause under way
	virtual void      m_resetPausedTime();

	// The "Missing Resource File" box, naming the archive or folder.
	void m_reportMissingResources(const char* name);

	// The one entry point; returns when the game has ended. extra is not used.
	void m_run(const char* commandLine, const char* resourceDir, void* extra);

	// Main loop, painting, invalidation.
	int  m_runMainLoop();                    // 1 when the game asked to quit
	bool m_handleSystemEvent(HEvent* event); // true: consumed by a control
	void m_drawFrame(bool inDialog);
	void m_presentFrame();
	void m_invalidateRect(const HRect& rect); // clamped to the screen
	void m_invalidateAll();
	void m_refreshControlHover();

	// Music and sound.
	void m_setMusicVolume(float volume);
	void m_playSound(const char* name, int volume, uint8_t flag, bool allowOverlap);
	void m_setAudioMuted(bool muted);

	// The generic loading screen and its list loaders.
	bool m_setupLoadingScreen(const char* background, const char* leftLogo, const char* rightLogo, const char* bar,
							  int barX, int barY);
	void m_drawLoadingProgress(float fraction, const char* text, HFont* font);
	void m_unloadLoadingScreen();
	bool m_loadSpriteList(HSpriteListEntry* entries, int count, float span, const char* text, HFont* font);
	bool m_loadCollisionMapList(HCollisionMapListEntry* entries, int count);
	bool m_loadSoundList(const char* musicName, int loopStart, const char* const* names, float from, float to);
	bool m_loadAssetList(HSpriteListEntry* entries, int count, const char* musicName, int loopStart,
						 const char* const* soundNames, const char* background, const char* leftLogo,
						 const char* rightLogo, const char* bar, int barX, int barY, float endFraction,
						 const char* text, HFont* font);

	// Fields, in declaration order. The game and the toolkit read them directly.
	QVSprite                        m_loadingSprites[4];   // bar, background, left logo, right logo
	int32_t                         m_loadingBarPos[2];    // x, y where the bar starts
	int8_t                          m_states[STATE_COUNT]; // -1 marks an empty entry
	int32_t                         m_stateTop;            // -1 when empty
	bool                            m_bLinksDisabled;      // settings key "disableLinks" exists
	bool                            m_bMakerLinkDisabled;  // settings key "disableOrvalisLink" exists
	H2DDisplayDevice*               m_pDisplayDevice;      // owned
	HAudioDevice*                   m_pAudioDevice;        // owned
	HInputDevice*                   m_pInputDevice;        // the singleton; not owned
	HFileSystem*                    m_pFileSystem;         // the mounted resources; owned
	HDirtyRectList                  m_dirtyRects;          // what the next frame repaints
	bool                            m_bMinimized;
	bool                            m_bPaused; // written only by the game; the loop then waits
	bool                            m_bActive;
	float                           m_musicVolume;  // 0 to 1
	int32_t                         m_musicChannel; // mixer handle of the music; -1 none
	int32_t                         m_pauseCount;
	KyTime                          m_pausedTime;
	KyTime                          m_beginPauseTime; // 0: no pause under way
	KyTime                          m_endPauseTime;
	HCvarManager                    m_cvars;
	HEventQueue                     m_eventQueue;
	HSoundManager                   m_soundManager;
	HMersenneTwisterRNG             m_rng; // seeded once, from the first nonzero event time
	bool                            m_bRngSeeded;
	UIManager                       m_uiManager;
	HStandardFileSystem*            m_pLogFileSystem; // "." holding "trace.txt" and "journal.bin"
	HFile*                          m_pTraceFile;
	HStandardFileSystem*            m_pDemoFileSystem;
	HFile*                          m_pJournalFile;
	HFile*                          m_pDemoFile;
	KyTime                          m_now;         // time of the last event taken from the queue
	HOggVorbisAudioStream*          m_pThemeMusic; // owned
	HAudioMixerStreamingAudioSource m_mixer;
	uint8_t*                        m_pThemeMusicData; // the whole music file, from malloc; owned
	bool                            m_bThemeMusicPlaying;
	bool                            m_bCursorVisible;
	int32_t                         m_lastCursorPos[2]; // where the software cursor was last drawn
	HRect                           m_loadingBarDrawn;  // extent of the loading bar drawn so far

private:
	void m_closeRecordingFiles(); // journal, demo and their file system

	HPuzzleGame(const HPuzzleGame&) = delete;
	HPuzzleGame& operator=(const HPuzzleGame&) = delete;
};

// The game object, set by its constructor; the toolkit, sprites and the help
// text reach the game through it.
extern HPuzzleGame* s_pGame;
