// Zorbin's sprite table: the file of every entry, the start-up loading behind
// the progress bar, the tutorial pictures and the unloads.
#include "game/Zorbin.h"

#include <cmath>

#include "engine/audio/SoundManager.h"
#include "engine/core/Messages.h"
#include "engine/files/FileSystem.h"
#include "engine/video/DisplayDevice.h"

// The file of every entry by index; null where the entry holds nothing.
static const char* const kSpriteFiles[SPR_COUNT] = {
	"background.jpg",              // 0
	"font.tga",                    // 1
	"timer.tga",                   // 2
	"progress.tga",                // 3
	"arena.jpg",                   // 4
	"loading.jpg",                 // 5
	"info_start.jpg",              // 6
	"info_blackjellybean.jpg",     // 7
	"info_hint.jpg",               // 8
	"info_wildcard.jpg",           // 9
	"info_red.jpg",                // 10
	"info_green.jpg",              // 11
	"info_blue.jpg",               // 12
	"tutorial_1.jpg",              // 13
	"tutorial_2.jpg",              // 14
	"tutorial_3.jpg",              // 15
	"tutorial_4.jpg",              // 16
	"tutorial_5.jpg",              // 17
	"tutorial_6.jpg",              // 18
	"tutorial_hand.tga",           // 19
	"pause.jpg",                   // 20
	"level.tga",                   // 21
	"time_bonus.tga",              // 22
	"startlevel_bonus.tga",        // 23
	"cursor.tga",                  // 24
	nullptr,                       // 25
	"icon_pause.tga",              // 26
	"icon_resume.tga",             // 27
	"logo.tga",                    // 28
	"logo_lit.tga",                // 29
	"icon_resume_lit.tga",         // 30
	"icon_pause_lit.tga",          // 31
	"icon_options.tga",            // 32
	"icon_options_lit.tga",        // 33
	"icon_highscores.tga",         // 34
	"icon_highscores_lit.tga",     // 35
	"icon_restart.tga",            // 36
	"icon_restart_lit.tga",        // 37
	"icon_exit.tga",               // 38
	"icon_exit_lit.tga",           // 39
	"icon_click_to_start_lit.tga", // 40
	"partnerlogo.tga",             // 41
	"partnerlogo_lit.tga",         // 42
	"bites00.tga",                 // 43
	"bites01.tga",                 // 44
	"bites02.tga",                 // 45
	"tile_red.tga",                // 46
	"anim_tile_red_ex00.tga",      // 47
	"anim_tile_red_ex01.tga",      // 48
	"anim_tile_red_ex02.tga",      // 49
	"anim_tile_red_ex03.tga",      // 50
	"anim_tile_red_ex04.tga",      // 51
	"anim_tile_red_ex05.tga",      // 52
	"anim_tile_red_ex06.tga",      // 53
	"anim_tile_red_ex07.tga",      // 54
	"anim_tile_red_ex08.tga",      // 55
	"anim_tile_red_ex09.tga",      // 56
	"anim_tile_red_ex10.tga",      // 57
	"tile_blue.tga",               // 58
	"anim_tile_blue_ex00.tga",     // 59
	"anim_tile_blue_ex01.tga",     // 60
	"anim_tile_blue_ex02.tga",     // 61
	"anim_tile_blue_ex03.tga",     // 62
	"anim_tile_blue_ex04.tga",     // 63
	"anim_tile_blue_ex05.tga",     // 64
	"anim_tile_blue_ex06.tga",     // 65
	"anim_tile_blue_ex07.tga",     // 66
	"anim_tile_blue_ex08.tga",     // 67
	"anim_tile_blue_ex09.tga",     // 68
	"anim_tile_blue_ex10.tga",     // 69
	"tile_green.tga",              // 70
	"anim_tile_green_ex00.tga",    // 71
	"anim_tile_green_ex01.tga",    // 72
	"anim_tile_green_ex02.tga",    // 73
	"anim_tile_green_ex03.tga",    // 74
	"anim_tile_green_ex04.tga",    // 75
	"anim_tile_green_ex05.tga",    // 76
	"anim_tile_green_ex06.tga",    // 77
	"anim_tile_green_ex07.tga",    // 78
	"anim_tile_green_ex08.tga",    // 79
	"anim_tile_green_ex09.tga",    // 80
	"anim_tile_green_ex10.tga",    // 81
	"tile_yellow.tga",             // 82
	"anim_tile_yellow_ex00.tga",   // 83
	"anim_tile_yellow_ex01.tga",   // 84
	"anim_tile_yellow_ex02.tga",   // 85
	"anim_tile_yellow_ex03.tga",   // 86
	"anim_tile_yellow_ex04.tga",   // 87
	"anim_tile_yellow_ex05.tga",   // 88
	"anim_tile_yellow_ex06.tga",   // 89
	"anim_tile_yellow_ex07.tga",   // 90
	"anim_tile_yellow_ex08.tga",   // 91
	"anim_tile_yellow_ex09.tga",   // 92
	"anim_tile_yellow_ex10.tga",   // 93
	"tile_orange.tga",             // 94
	"anim_tile_orange_ex00.tga",   // 95
	"anim_tile_orange_ex01.tga",   // 96
	"anim_tile_orange_ex02.tga",   // 97
	"anim_tile_orange_ex03.tga",   // 98
	"anim_tile_orange_ex04.tga",   // 99
	"anim_tile_orange_ex05.tga",   // 100
	"anim_tile_orange_ex06.tga",   // 101
	"anim_tile_orange_ex07.tga",   // 102
	"anim_tile_orange_ex08.tga",   // 103
	"anim_tile_orange_ex09.tga",   // 104
	"anim_tile_orange_ex10.tga",   // 105
	"tile_purple.tga",             // 106
	"anim_tile_purple_ex00.tga",   // 107
	"anim_tile_purple_ex01.tga",   // 108
	"anim_tile_purple_ex02.tga",   // 109
	"anim_tile_purple_ex03.tga",   // 110
	"anim_tile_purple_ex04.tga",   // 111
	"anim_tile_purple_ex05.tga",   // 112
	"anim_tile_purple_ex06.tga",   // 113
	"anim_tile_purple_ex07.tga",   // 114
	"anim_tile_purple_ex08.tga",   // 115
	"anim_tile_purple_ex09.tga",   // 116
	"anim_tile_purple_ex10.tga",   // 117
	"tile_blocker.tga",            // 118
	"anim_tile_blocker_ex00.tga",  // 119
	"anim_tile_blocker_ex01.tga",  // 120
	"anim_tile_blocker_ex02.tga",  // 121
	"anim_tile_blocker_ex03.tga",  // 122
	"anim_tile_blocker_ex04.tga",  // 123
	"anim_tile_blocker_ex05.tga",  // 124
	"anim_tile_blocker_ex06.tga",  // 125
	"anim_tile_blocker_ex07.tga",  // 126
	"anim_tile_blocker_ex08.tga",  // 127
	"anim_tile_blocker_ex09.tga",  // 128
	"anim_tile_blocker_ex10.tga",  // 129
	"tile_wild.tga",               // 130
	"anim_tile_wild_ex00.tga",     // 131
	"tile_bear.tga",               // 132
	"tile_cherries.tga",           // 133
	"tile_chocolate.tga",          // 134
	"tile_grapefruit.tga",         // 135
	"tile_lifesaver.tga",          // 136
	"tile_peppermint.tga",         // 137
	"tile_worm.tga",               // 138
	"anim_tile_generic00.tga",     // 139
	"anim_tile_generic01.tga",     // 140
	"anim_tile_generic02.tga",     // 141
	"anim_tile_generic03.tga",     // 142
	"anim_tile_generic04.tga",     // 143
	"anim_tile_generic05.tga",     // 144
	"anim_tile_generic06.tga",     // 145
	"anim_tile_generic07.tga",     // 146
	"anim_tile_generic08.tga",     // 147
	"anim_tile_generic09.tga",     // 148
	"anim_tile_generic10.tga",     // 149
	"font_comma.tga",              // 150
	"font_zero.tga",               // 151
	"font_one.tga",                // 152
	"font_two.tga",                // 153
	"font_three.tga",              // 154
	"font_four.tga",               // 155
	"font_five.tga",               // 156
	"font_six.tga",                // 157
	"font_seven.tga",              // 158
	"font_eight.tga",              // 159
	"font_nine.tga",               // 160
	nullptr,                       // 161
	nullptr,                       // 162
};

// The pictures loaded at start-up, in the order they are read. Each counts one
// step of the bar; the partner pair, read after the logos, is not counted.
static const uint8_t kStartupSprites[] = {
	SPR_TIMER,
	SPR_TIME_BONUS,
	SPR_STARTLEVEL_BONUS,
	SPR_LEVEL,
	SPR_CURSOR,
	SPR_BITES,
	SPR_BITES + 1,
	SPR_BITES + 2,
	SPR_ICON_RESUME,
	SPR_ICON_RESUME_LIT,
	SPR_ICON_PAUSE,
	SPR_ICON_PAUSE_LIT,
	SPR_ICON_RESTART,
	SPR_ICON_RESTART_LIT,
	SPR_ICON_OPTIONS,
	SPR_ICON_OPTIONS_LIT,
	SPR_ICON_EXIT,
	SPR_ICON_EXIT_LIT,
	SPR_LOGO,
	SPR_LOGO_LIT,
	SPR_BACKGROUND,
	SPR_ARENA,
	SPR_PAUSE,
	SPR_CLICK_TO_START_LIT,
	SPR_TILE_BLUE,
	SPR_TILE_RED,
	SPR_TILE_GREEN,
	SPR_TILE_YELLOW,
	SPR_TILE_PURPLE,
	SPR_TILE_ORANGE,
	SPR_TILE_WILD,
	SPR_TILE_BLOCKER,
	132,
	133,
	134,
	135,
	136,
	137,
	138,
	SPR_ICON_HIGHSCORES,
	SPR_ICON_HIGHSCORES_LIT,
	SPR_FONT_COMMA,
	151,
	152,
	153,
	154,
	155,
	156,
	157,
	158,
	159,
	160,
	SPR_TILE_WILD + 1,
	119,
	120,
	121,
	122,
	123,
	124,
	125,
	126,
	127,
	128,
	129, // blocker
	95,
	96,
	97,
	98,
	99,
	100,
	101,
	102,
	103,
	104,
	105, // orange
	107,
	108,
	109,
	110,
	111,
	112,
	113,
	114,
	115,
	116,
	117, // purple
	83,
	84,
	85,
	86,
	87,
	88,
	89,
	90,
	91,
	92,
	93, // yellow
	59,
	60,
	61,
	62,
	63,
	64,
	65,
	66,
	67,
	68,
	69, // blue
	71,
	72,
	73,
	74,
	75,
	76,
	77,
	78,
	79,
	80,
	81, // green
	47,
	48,
	49,
	50,
	51,
	52,
	53,
	54,
	55,
	56,
	57, // red
	139,
	140,
	141,
	142,
	143,
	144,
	145,
	146,
	147,
	148,
	149, // generic
};
// Counted from the array itself, so an entry added to or removed from the list changes the count
// and trips the check below.
static const int kStartupSpriteCount = sizeof(kStartupSprites) / sizeof(kStartupSprites[0]);
// The step constant and the one-step-per-picture bar both rest on this count; a change to the list
// must revisit kProgressStep too.
static_assert(kStartupSpriteCount == 141, "141 counted pictures");

// The bar advances a fixed step per picture, so it is full after the 137th
// and the last few pictures only keep it full.
static const float kProgressStep = 0.95f / 130.0f;

// Screen position of the bar's left end and top edge, drawn over the loading picture, which itself
// sits at 0, 0.
static const int kProgressX = 63;
static const int kProgressY = 350;
// The arena's top-left corner on the screen; the score dialogs sit at the same point.
static const int kArenaX = 23;
static const int kArenaY = 17;

// Preloaded after the theme music, and only when the theme loaded.
static const char* const kPreloadedSounds[] = {
	"onemoretogo.ogg", "blocked.ogg", "bjbburst.ogg", "klaxon.ogg", "candycane.ogg",
};

// The slice of the loading bar drawn last; its x2 is where the bar ends.
static HRect s_progressDrawn(0, 0, 0, 0);

// Out-of-range indexes give null, as do the table's null entries (25, 161, 162).
const char* Zorbin::getSpriteFileName(int index) {
	return index >= 0 && index < SPR_COUNT ? kSpriteFiles[index] : nullptr;
}

// No bounds check: the index must lie in 0..SPR_COUNT-1, which the callers keep by passing SPR_
// constants or values from kStartupSprites.
bool Zorbin::m_loadSprite(int index) {
	return m_sprites[index].load(m_pDisplayDevice, m_pFileSystem, kSpriteFiles[index]);
}

// The progress and loading pictures come first so the bar can draw while the rest load; the font
// sprite comes next because the font is built over it and the bitmaps' loading does not need it.
bool Zorbin::m_loadAssets() {
	m_loadLoadingSprites();
	m_loadSprite(SPR_FONT);
	m_font = m_pDisplayDevice->createFont(&m_sprites[SPR_FONT], 8, 12);
	if (!m_loadBitmaps()) {
		showMessageBox(kMessageBoxFlags, "Error", "Tumblix could not load its bitmaps");
		return false;
	}
	// The result is not checked: a missing theme file does not stop start-up; the game goes on
	// without the preloaded sounds.
	m_loadSounds(true);
	// The loading pictures are released only after the sounds, because m_loadSounds still draws
	// the bar at 0.95 and 1.0.
	m_unloadLoadingSprites();
	// Built from the arena picture's own size, so it can only be set once SPR_ARENA has loaded.
	m_arenaRect = HRect(kArenaX, kArenaY, kArenaX + m_sprites[SPR_ARENA].getWidth(),
						kArenaY + m_sprites[SPR_ARENA].getHeight());
	return true;
}

// Returns false on the first picture that fails; the second is not tried then.
bool Zorbin::m_loadLoadingSprites() {
	if (!m_loadSprite(SPR_PROGRESS)) {
		return false;
	}
	return m_loadSprite(SPR_LOADING);
}

void Zorbin::m_unloadLoadingSprites() {
	m_sprites[SPR_LOADING].unload();
	m_sprites[SPR_PROGRESS].unload();
}

// Only the part of the bar beyond what is already drawn is blended in. With a bar 520 pixels wide,
// for example, fraction 0.5 gives right = 63 + 260 = 323; if the last slice ended at 300, the
// screen strip 300..323 is filled from source columns 237..260. A fraction at or below the drawn
// end adds nothing but still flips the screen.
void Zorbin::m_drawProgress(float fraction) {
	// Written so that a NaN fails the first test and becomes 0.
	if (!(fraction > 0.0f)) {
		fraction = 0.0f;
	} else if (fraction > 1.0f) {
		fraction = 1.0f;
	}
	QVSprite& bar = m_sprites[SPR_PROGRESS];
	// Zero starts the bar afresh: the loading picture covers the old bar and the drawn slice
	// shrinks to width 0 at the bar's left end.
	if (fraction == 0.0f) {
		m_sprites[SPR_LOADING].drawAt(0, 0);
		s_progressDrawn = HRect(kProgressX, kProgressY, kProgressX, kProgressY + bar.getHeight());
	}
	const int right = kProgressX + static_cast<int>(bar.getWidth() * fraction);
	if (right > s_progressDrawn.x2) {
		const HRect dst(s_progressDrawn.x2, s_progressDrawn.y1, right, s_progressDrawn.y2);
		const HRect src(s_progressDrawn.x2 - kProgressX, 0, right - kProgressX, bar.getHeight());
		// Alpha-blended over the loading picture already on screen, which is why each slice is
		// drawn once and never repainted.
		bar.drawBlended(dst, src, BLEND_ALPHA_OVER);
		s_progressDrawn = dst;
	}
	m_pDisplayDevice->flip();
}

// Loads every kStartupSprites entry in order, stopping at the first failure; the system cursor
// stays hidden over the loading screen and is shown again at the end only when the game does not
// draw its own cursor.
bool Zorbin::m_loadBitmaps() {
	m_showSystemCursor(false);
	m_drawProgress(0.0f);
	for (int k = 1; k <= kStartupSpriteCount; ++k) {
		const int index = kStartupSprites[k - 1];
		if (!m_loadSprite(index)) {
			debugPrint("Missing file '%s'", kSpriteFiles[index]);
			return false;
		}
		if (index == SPR_TIMER) {
			// The timer rectangle takes its height from the timer picture.
			m_timerRect.y2 = m_timerRect.y1 + m_sprites[SPR_TIMER].getHeight();
		}
		// The partner pair is optional: it is loaded only when its file exists, its load results
		// are ignored and it does not advance the bar.
		if (index == SPR_LOGO_LIT && m_pFileSystem->fileExists(kSpriteFiles[SPR_PARTNER_LOGO])) {
			m_loadSprite(SPR_PARTNER_LOGO);
			m_loadSprite(SPR_PARTNER_LOGO_LIT);
		}
		// The last picture draws no step; the bar is already full by then (140 × 0.95 / 130 is
		// past 1 and clamped), and m_loadSounds draws after it.
		if (k < kStartupSpriteCount) {
			m_drawProgress(k * kProgressStep);
		}
	}
	m_showSystemCursor(!m_useSpriteCursor());
	return true;
}

// With withProgress false it loads without touching the bar, whose pictures may then be unloaded.
// The result reports only the theme music; the preloads are not checked.
bool Zorbin::m_loadSounds(bool withProgress) {
	logPrint("...loading sounds\n");
	if (withProgress) {
		m_drawProgress(0.95f);
	}
	bool loaded = m_loadThemeMusic("theme.ogg", m_pFileSystem, THEME_LOOP_START);
	if (loaded) {
		for (const char* name : kPreloadedSounds) {
			m_soundManager.preloadAudioSample(name);
		}
	}
	if (withProgress) {
		m_drawProgress(1.0f);
	}
	return loaded;
}

// Loaded only when not loaded yet: a second load would count a holder that
// the one unload never releases.
void Zorbin::m_loadTutorialImages() {
	// Covers SPR_TUTORIAL_1 through SPR_TUTORIAL_HAND inclusive; entries loaded already are
	// skipped, so a call during the tutorial, or after a device restart, loads only what is
	// absent.
	for (int index = SPR_TUTORIAL_1; index <= SPR_TUTORIAL_HAND; ++index) {
		if (!m_sprites[index].isLoaded()) {
			m_loadSprite(index);
		}
	}
}

// One unload per entry, matching the single load m_loadTutorialImages allows.
void Zorbin::m_unloadTutorialImages() {
	for (int index = SPR_TUTORIAL_1; index <= SPR_TUTORIAL_HAND; ++index) {
		m_sprites[index].unload();
	}
}

// Every entry, including the tutorial and loading pictures, so after a device shutdown nothing in
// the table holds a surface.
void Zorbin::m_unloadSprites() {
	for (QVSprite& sprite : m_sprites) {
		sprite.unload();
	}
}

void Zorbin::m_destroyAudioDevice() {
	// The voices go with the device; a kept index would later drive whatever
	// sample reuses that voice.
	m_klaxonChannel = -1;
	// The playing flag goes with the voice, so the alarm is treated as silent once the device is
	// gone.
	m_alarmPlaying = false;
	HPuzzleGame::m_destroyAudioDevice();
}

// The audio device goes first, then the font, before its SPR_FONT picture, then the sprites, and
// the framework's devices last, so each sprite unloads while the display device still exists.
void Zorbin::m_shutdownDevices() {
	m_klaxonChannel = -1;
	m_destroyAudioDevice();
	if (m_pDisplayDevice != nullptr && m_font != nullptr) {
		m_pDisplayDevice->destroyFont(m_font);
	}
	// Cleared even without a display device, so the next m_loadAssets builds a new font rather
	// than keeping a stale pointer.
	m_font = nullptr;
	debugTrace("...unloading graphics\n");
	m_unloadSprites();
	HPuzzleGame::m_shutdownDevices();
}
