// ZBSprites: the fixed indices of the game's sprite table (Zorbin::m_sprites).
// Runs of pictures (explosion frames, digits, tutorial pages) are named by
// their first entry.
#pragma once

enum ZBSprite {
	SPR_BACKGROUND = 0, // "background.jpg"
	SPR_FONT = 1,       // "font.tga", the glyph sheet of Zorbin::m_font
	SPR_TIMER = 2,      // "timer.tga"
	SPR_PROGRESS = 3,   // "progress.tga", loading screen only
	SPR_ARENA = 4,      // "arena.jpg"
	SPR_LOADING = 5,    // "loading.jpg", loading screen only
	SPR_INFO_START = 6, // info pictures, loaded at their first paint
	SPR_INFO_BLACKJELLYBEAN = 7,
	SPR_INFO_HINT = 8,
	SPR_INFO_WILDCARD = 9,
	SPR_INFO_RED = 10,
	SPR_INFO_GREEN = 11,
	SPR_INFO_BLUE = 12,
	SPR_TUTORIAL_1 = 13, // "tutorial_1.jpg" .. "tutorial_6.jpg" at 13..18
	SPR_TUTORIAL_HAND = 19,
	SPR_PAUSE = 20,
	SPR_LEVEL = 21, // banners
	SPR_TIME_BONUS = 22,
	SPR_STARTLEVEL_BONUS = 23,
	SPR_CURSOR = 24,
	// 25 holds nothing
	SPR_ICON_PAUSE = 26,
	SPR_ICON_RESUME = 27,
	SPR_LOGO = 28,
	SPR_LOGO_LIT = 29,
	SPR_ICON_RESUME_LIT = 30,
	SPR_ICON_PAUSE_LIT = 31,
	SPR_ICON_OPTIONS = 32,
	SPR_ICON_OPTIONS_LIT = 33,
	SPR_ICON_HIGHSCORES = 34,
	SPR_ICON_HIGHSCORES_LIT = 35,
	SPR_ICON_RESTART = 36,
	SPR_ICON_RESTART_LIT = 37,
	SPR_ICON_EXIT = 38,
	SPR_ICON_EXIT_LIT = 39,
	SPR_CLICK_TO_START_LIT = 40,
	SPR_PARTNER_LOGO = 41, // only when the archive holds "partnerlogo.tga"
	SPR_PARTNER_LOGO_LIT = 42,
	SPR_BITES = 43,    // "bites00.tga" .. "bites02.tga" at 43..45
	SPR_TILE_RED = 46, // each candy: its tile, then eleven explosion frames
	SPR_TILE_BLUE = 58,
	SPR_TILE_GREEN = 70,
	SPR_TILE_YELLOW = 82,
	SPR_TILE_ORANGE = 94,
	SPR_TILE_PURPLE = 106,
	SPR_TILE_BLOCKER = 118, // and its eleven frames
	SPR_TILE_WILD = 130,    // and its one frame at 131
	SPR_TILE_BEAR = 132,    // bear .. worm at 132..138
	SPR_ANIM_GENERIC = 139, // eleven frames shared by 132..138
	SPR_FONT_COMMA = 150,
	SPR_FONT_ZERO = 151, // "font_zero.tga" .. "font_nine.tga" at 151..160
	SPR_COUNT = 163      // 161 and 162 are not used
};

enum {
	SPR_EXPLOSION_FRAMES = 11, // frames after a candy's or a blocker's tile
	SPR_TUTORIAL_PAGES = 6
};
