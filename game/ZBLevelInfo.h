// ZBLevelInfo: one row of the level table: what a level asks for and how its
// board is laid out.
#pragma once

#include <cstdint>

struct ZBLevelInfo {
	int32_t m_burstsNeeded;     // burst lines that finish the level
	float   m_secondsAdded;     // added to the timer per burst line
	int32_t m_colours;          // candy kinds on the board
	int32_t m_colourOffset;     // first candy kind
	int32_t m_blackJellyBeans;  // on the starting board
	int32_t m_timeLimitSeconds; // starting time and cap of the timer
	int32_t m_startBonus;       // points for starting a game here; 0 where no game can start
};
