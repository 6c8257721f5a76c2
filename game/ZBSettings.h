// ZBSettings: the seven game settings kept in the settings store, each a
// 4-byte little-endian value under its own key.
#pragma once

#include <cstdint>

struct ZBSettings {
	int32_t m_didTutorial;        // "Did Tutorial": 0 until the tutorial level has been left
	int32_t m_startLevel;         // "Start Level": 1, 6, 10, 14, 18 or 22
	int32_t m_keyboardMovesSpace; // "Keyboard Moves Space": 1 arrows move the blank, 0 the candy
	int32_t m_alarmEnabled;       // "Alarm Enabled"
	int32_t m_soundEnabled;       // "Sound Enabled": 0 also mutes the whole audio output
	int32_t m_musicEnabled;       // "Music Enabled"
	int32_t m_fullscreen;         // "Fullscreen"
};

static_assert(sizeof(ZBSettings) == 28, "seven 4-byte values");
