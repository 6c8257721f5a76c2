// Zorbin's high-score table and game settings in the settings store.
//
// Each high-score entry is stored whole as its 44-byte ZBHighScore image
// under "HS:0" .. "HS:4"; each setting as a 4-byte little-endian value under
// its own key. The file is rewritten at every close of the store.
#include "game/Zorbin.h"

#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/Messages.h"
#include "engine/core/StringUtils.h"
#include "engine/platform/SystemRegistry.h"

static const char* const kCompany = "Orvalis";
static const char* const kProduct = "Tumblix";
static const char* const kSupport = "support@tumblix.example.org";

static const char* const kDefaultNames[Zorbin::HIGH_SCORE_COUNT] = { "Tov", "Sorin", "Lumi", "Bram", "Nessa" };

// The settings in the order they are read and written, with their defaults.
struct SettingKey {
	const char* key;
	int32_t ZBSettings::*field;
	int32_t              fallback;
};
static const SettingKey kSettingKeys[] = {
	{ "Start Level", &ZBSettings::m_startLevel, 1 },
	{ "Keyboard Moves Space", &ZBSettings::m_keyboardMovesSpace, 1 },
	{ "Alarm Enabled", &ZBSettings::m_alarmEnabled, 1 },
	{ "Sound Enabled", &ZBSettings::m_soundEnabled, 1 },
	{ "Music Enabled", &ZBSettings::m_musicEnabled, 1 },
	{ "Fullscreen", &ZBSettings::m_fullscreen, 0 },
	{ "Did Tutorial", &ZBSettings::m_didTutorial, 0 },
};

static void s_highScoreKey(char* key, int size, int index) {
	stringFormat(key, size, "HS:%d", index);
}

// Zero-filled first, so a shorter name leaves nothing of the one before in
// the stored record.
static void s_setName(ZBHighScore& entry, const char* name) {
	memset(entry.m_name, 0, sizeof(entry.m_name));
	stringCopy(entry.m_name, name, sizeof(entry.m_name));
}

static bool s_openStore(HCvarManager* owner) {
	return getSystemRegistry()->open(owner, kCompany, kProduct);
}

int Zorbin::m_getHighScoreRank() {
	for (int i = 0; i < HIGH_SCORE_COUNT; ++i) {
		if (m_highScores[i].m_score < m_score) {
			return i;
		}
	}
	return -1;
}

void Zorbin::m_saveHighScores() {
	if (!s_openStore(&m_cvars)) {
		showMessageBox(kMessageBoxFlags, "Warning", "Tumblix could not open registry.  Please contact %s", kSupport);
		return;
	}
	HSystemRegistry* store = getSystemRegistry();
	for (int i = 0; i < HIGH_SCORE_COUNT; ++i) {
		char key[16];
		s_highScoreKey(key, sizeof(key), i);
		store->setValueInt(key, &m_highScores[i], sizeof(ZBHighScore));
	}
	store->close();
}

void Zorbin::m_loadHighScores(bool reset) {
	for (ZBHighScore& entry : m_highScores) {
		entry.m_score = 0;
		entry.m_level = 1;
	}
	if (!s_openStore(&m_cvars)) {
		showMessageBox(kMessageBoxFlags, "Warning", "Tumblix could not load high scores.  Please contact %s", kSupport);
		return;
	}
	HSystemRegistry* store = getSystemRegistry();
	for (int i = 0; i < HIGH_SCORE_COUNT; ++i) {
		ZBHighScore& entry = m_highScores[i];
		char         key[16];
		s_highScoreKey(key, sizeof(key), i);

		ZBHighScore scratch;
		scratch.m_marker = ZBHighScore::MARKER;
		s_setName(scratch, "nobody");
		scratch.m_score = 0;
		scratch.m_level = 1;
		int length = 0;
		if (reset || !store->getValue(key, &scratch, sizeof(scratch), &length)) {
			s_setName(entry, kDefaultNames[i]);
			continue;
		}
		if (length == static_cast<int>(sizeof(ZBHighScore)) && readInt32LE(&scratch.m_marker) == ZBHighScore::MARKER) {
			entry.m_marker = ZBHighScore::MARKER;
			memcpy(entry.m_name, scratch.m_name, sizeof(entry.m_name));
			// A stored name of 32 characters has no terminator of its own.
			entry.m_name[ZBHighScore::NAME_SIZE - 1] = 0;
			entry.m_score = static_cast<uint32_t>(readInt32LE(&scratch.m_score));
			entry.m_level = readInt32LE(&scratch.m_level);
		}
	}
	store->close();
}

void Zorbin::m_saveSettings() {
	if (!s_openStore(&m_cvars)) {
		return;
	}
	HSystemRegistry* store = getSystemRegistry();
	for (const SettingKey& setting : kSettingKeys) {
		const uint32_t value = static_cast<uint32_t>(m_settings.*setting.field);
		const uint8_t  bytes[4] = { static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
									static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24) };
		store->setValue(setting.key, bytes, sizeof(bytes));
	}
	store->close();
}

bool Zorbin::m_loadSettings() {
	if (s_openStore(&m_cvars)) {
		HSystemRegistry* store = getSystemRegistry();
		for (const SettingKey& setting : kSettingKeys) {
			// One byte more than a value holds, so a longer one shows itself;
			// only exactly 4 bytes are taken (the game writes no other size).
			uint8_t    bytes[sizeof(int32_t) + 1];
			int        length = 0;
			const bool found = store->getValue(setting.key, bytes, sizeof(bytes), &length);
			m_settings.*setting.field =
					found && length == static_cast<int>(sizeof(int32_t)) ? readInt32LE(bytes) : setting.fallback;
		}
		store->close();
	}
	m_saveSettings();
	m_setAudioMuted(m_settings.m_soundEnabled == 0);
	return true;
}
