// ZBScorePopup: a floating score number rising from where the player moved.
#pragma once

#include <cstdint>

struct ZBScorePopup {
	int32_t m_value;          // the points shown
	float   m_x, m_y;         // left edge of the right-most digit, top
	float   m_prevX, m_prevY; // position before the last motion step
	float   m_vx, m_vy;       // pixels per second
	float   m_ax, m_ay;       // pixels per second squared
	int32_t m_msLeft;         // 0: the slot is free
};
