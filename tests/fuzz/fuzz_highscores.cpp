// The high-score table as the game reads it back from the settings store:
// any values (or none) under "HS:0" to "HS:4", loaded into the table. Every
// entry must come out whole: the stored record only when its first 44 bytes
// could be read and begin with the marker, its name terminated; the default
// name for a missing value; the name held before, score 0 and level 1 for a
// bad one.
// Saved and loaded again, the table must not change.
//
// Input: for each entry a length byte (255: no value) and that many bytes,
// fewer where the input ends.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/ByteOrder.h"
#include "engine/platform/SystemRegistry.h"
#include "game/Zorbin.h"
#include "tests/fuzz/SettingsFuzzing.h"

static const char* const kDefaultNames[Zorbin::HIGH_SCORE_COUNT] = { "Tov", "Sorin", "Lumi", "Bram", "Nessa" };
static const char* const kHeldName = "held";

static bool s_sameEntry(const ZBHighScore& a, const ZBHighScore& b) {
	return memcmp(&a, &b, sizeof(a)) == 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	const std::string folder = scratchHome() + "/.orvalis";
	unlink((folder + "/registry_Orvalis_Tumblix").c_str());

	HSystemRegistry* store = getSystemRegistry();
	if (!store->open(nullptr, "Orvalis", "Tumblix")) {
		abort();
	}
	const uint8_t* values[Zorbin::HIGH_SCORE_COUNT] = {};
	int            lengths[Zorbin::HIGH_SCORE_COUNT] = {};
	size_t         at = 0;
	for (int i = 0; i < Zorbin::HIGH_SCORE_COUNT && at < size; ++i) {
		const size_t wanted = data[at++];
		if (wanted == 255) {
			continue;
		}
		const size_t length = wanted < size - at ? wanted : size - at;
		values[i] = data + at;
		lengths[i] = static_cast<int>(length);
		at += length;
		const std::string key = "HS:" + std::to_string(i);
		if (!store->setValueInt(key.c_str(), values[i], lengths[i])) {
			abort();
		}
	}
	if (!store->close()) {
		abort();
	}

	for (ZBHighScore& entry : g_game.m_highScores) {
		memset(&entry, 0, sizeof(entry));
		entry.m_marker = ZBHighScore::MARKER;
		strcpy(entry.m_name, kHeldName);
		entry.m_score = 77;
		entry.m_level = 7;
	}
	g_game.m_loadHighScores(false);
	for (int i = 0; i < Zorbin::HIGH_SCORE_COUNT; ++i) {
		const ZBHighScore& entry = g_game.m_highScores[i];
		if (entry.m_marker != ZBHighScore::MARKER || !memchr(entry.m_name, 0, sizeof(entry.m_name))) {
			abort();
		}
		// The first 44 bytes are read: a longer value is taken by them.
		const bool whole = values[i] && lengths[i] >= static_cast<int>(sizeof(ZBHighScore)) &&
				readInt32LE(values[i]) == ZBHighScore::MARKER;
		if (whole) {
			const uint8_t* record = values[i];
			if (strncmp(entry.m_name, reinterpret_cast<const char*>(record + 4), ZBHighScore::NAME_SIZE - 1) != 0 ||
				entry.m_score != static_cast<uint32_t>(readInt32LE(record + 36)) ||
				entry.m_level != readInt32LE(record + 40)) {
				abort();
			}
			continue;
		}
		const char* name = values[i] ? kHeldName : kDefaultNames[i];
		if (strcmp(entry.m_name, name) != 0 || entry.m_score != 0 || entry.m_level != 1) {
			abort();
		}
	}

	ZBHighScore loaded[Zorbin::HIGH_SCORE_COUNT];
	memcpy(loaded, g_game.m_highScores, sizeof(loaded));
	g_game.m_saveHighScores();
	g_game.m_loadHighScores(false);
	for (int i = 0; i < Zorbin::HIGH_SCORE_COUNT; ++i) {
		if (!s_sameEntry(g_game.m_highScores[i], loaded[i])) {
			abort();
		}
	}
	return 0;
}
