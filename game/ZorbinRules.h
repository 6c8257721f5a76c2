// Rules shared by the moves and the update. Saturating conversions of the game's score arithmetic: points are summed in
// 64 bits and extended-precision bonuses truncated toward zero, and neither
// may wrap the unsigned score or the signed fields they land in.
#pragma once

#include <cmath>
#include <cstdint>

// The score plus a (possibly negative) amount, held within 0 .. 2^32 - 1.
inline uint32_t zbAddToScore(uint32_t score, int64_t amount) {
	const int64_t sum = static_cast<int64_t>(score) + amount;
	return sum < 0 ? 0u : sum > static_cast<int64_t>(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(sum);
}

inline int32_t zbSaturateInt32(int64_t v) {
	return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

// Truncated toward zero and held within the 32-bit signed range; NaN is 0.
inline int32_t zbSaturateInt32(long double v) {
	if (!(v == v)) {
		return 0;
	}
	if (v >= 2147483647.0L) {
		return INT32_MAX;
	}
	if (v <= -2147483648.0L) {
		return INT32_MIN;
	}
	return static_cast<int32_t>(v);
}

// A bonus is never negative: truncated, saturated, and 0 below zero.
inline int32_t zbSaturateBonus(long double v) {
	const int32_t b = zbSaturateInt32(v);
	return b < 0 ? 0 : b;
}

#include "game/ZBLevelInfo.h"

// The level table's row for a 0-based level index: levels past the table
// reuse its last row, and no index reads outside it.
inline const ZBLevelInfo& zbLevelRow(const ZBLevelInfo* levels, int count, int levelIndex) {
	return levels[levelIndex < 0 ? 0 : levelIndex >= count ? count - 1 : levelIndex];
}

// The start bonus of a 1-based level; 0 outside the table, whatever a
// settings file says.
inline int32_t zbStartBonus(const ZBLevelInfo* levels, int count, int level) {
	return level >= 1 && level <= count ? levels[level - 1].m_startBonus : 0;
}
