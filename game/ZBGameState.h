// ZBGameState: the states of the game's per-frame update. The board's
// resolution answers with GS_PLAYING, GS_BURSTING or GS_REFILLING.
#pragma once

enum ZBGameState {
	GS_PLAYING = 0, // waiting for a move
	GS_SLIDING = 1,
	GS_BURSTING = 2,
	GS_REFILLING = 3,
	GS_LEVEL_DONE = 4,
	GS_TIME_BONUS = 5,
	GS_BONUS_SHOWN = 6,
	GS_LEVEL_INTRO = 7,
	GS_INFO_START = 8,
	GS_INFO_HINT = 9,
	GS_INFO_BLACKJELLYBEAN = 10,
	GS_INFO_WILDCARD = 11,
	GS_INFO_RED = 12,
	GS_INFO_GREEN = 13,
	GS_INFO_BLUE = 14,
	GS_START_BONUS = 15,
	GS_QUIT = 16
};
