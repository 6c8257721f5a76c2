// ZBHighScore: one entry of the high-score table. The struct is the stored
// value itself: 44 bytes, little-endian, under the keys "HS:0" to "HS:4".
#pragma once

#include <cstddef>
#include <cstdint>

struct ZBHighScore {
	enum {
		MARKER = 257,  // a stored value with any other marker is ignored
		NAME_SIZE = 32 // NUL-terminated, at most 31 characters
	};

	int32_t  m_marker;          // offset 0
	char     m_name[NAME_SIZE]; // offset 4
	uint32_t m_score;           // offset 36
	int32_t  m_level;           // offset 40, 1-based
};

static_assert(sizeof(ZBHighScore) == 44, "the stored record is 44 bytes");
static_assert(offsetof(ZBHighScore, m_name) == 4, "name at offset 4");
static_assert(offsetof(ZBHighScore, m_score) == 36, "score at offset 36");
static_assert(offsetof(ZBHighScore, m_level) == 40, "level at offset 40");
