// High scores and game settings in the settings store: the rank of a score,
// the stored records byte for byte, and hand-made store files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

#include "tests/game/StartupFixture.h"
#include "tests/support/ScopedEnv.h"

namespace {

// Each test gets a fresh ProbeGame, and its settings store lives under the fixture's home folder,
// so any game made in the same test reads what this one wrote.
class ScoresTest : public GameTest {
protected:
	// The .orvalis folder may already exist, and mkdir's result is not checked; the whole store
	// file is replaced by bytes, so only the entries given here exist.
	void writeStore(const std::string& bytes) {
		mkdir((home() + "/.orvalis").c_str(), 0700);
		writeWholeFile(storePath(), bytes);
	}

	// Builds the 44-byte image of a stored entry: a little-endian marker, the name padded with
	// NULs out to byte 36 (a 32-byte field, cut if longer), then score and level. For example,
	// "Ada" gives 4 marker bytes, 3 name bytes and 29 NULs.
	static std::string record(int32_t marker, const std::string& name, uint32_t score, int32_t level) {
		std::string r = int32Bytes(marker) + name;
		r.resize(36, '\0');
		return r + int32Bytes(static_cast<int32_t>(score)) + int32Bytes(level);
	}

	// Zeroing the whole name first keeps the bytes after the terminator zero, which the
	// byte-for-byte record comparisons depend on; name must fit in m_name.
	static void setEntry(ZBHighScore& e, const char* name, uint32_t score, int32_t level) {
		memset(e.m_name, 0, sizeof(e.m_name));
		strcpy(e.m_name, name);
		e.m_score = score;
		e.m_level = level;
	}

	ProbeGame m_game;
};

// table lists the five stored scores from the top; rank is the index expected from
// m_getHighScoreRank, or -1 for no place.
struct RankCase {
	uint32_t table[5];
	uint32_t score;
	int      rank;
};

TEST_F(ScoresTest, RankIsTheFirstEntryBelowTheScoreComparedUnsigned) {
	const RankCase cases[] = {
		{ { 500, 300, 100, 0, 0 }, 100, 3 }, // equal does not pass
		{ { 500, 300, 100, 0, 0 }, 500, 1 },   { { 500, 300, 100, 0, 0 }, 501, 0 },
		{ { 500, 300, 100, 0, 0 }, 1, 3 },     { { 500, 300, 100, 0, 0 }, 0, -1 }, // 0 never ranks
		{ { 5, 5, 5, 5, 5 }, 0x80000000u, 0 },                                     // negative if it were signed
		{ { 0xFFFFFFFFu, 5, 5, 5, 5 }, 6, 1 }, { { 9, 8, 7, 6, 5 }, 5, -1 },       // equal to the last entry
	};
	// Only the scores are set, so names and levels play no part in the rank.
	for (const RankCase& c : cases) {
		SCOPED_TRACE(c.score);
		for (int i = 0; i < 5; ++i) {
			m_game.m_highScores[i].m_score = c.table[i];
		}
		m_game.m_score = c.score;
		EXPECT_EQ(m_game.m_getHighScoreRank(), c.rank);
	}
}

// Bea's score above 2^31 checks that the full unsigned 32 bits are stored and read back.
TEST_F(ScoresTest, TableRoundTripsAndEachRecordIsItsStructImage) {
	setEntry(m_game.m_highScores[0], "Ada", 123456, 7);
	setEntry(m_game.m_highScores[1], "Bea", 0xFFFFFFF0u, 38);
	setEntry(m_game.m_highScores[2], "Cy", 300, 3);
	setEntry(m_game.m_highScores[3], "Dee", 20, 2);
	setEntry(m_game.m_highScores[4], "Eve", 1, 1);
	m_game.m_saveHighScores();

	const std::map<std::string, std::string> store = readStore(storePath());
	ASSERT_EQ(store.count("HS:0"), 1u);
	EXPECT_EQ(store.at("HS:0"), record(257, "Ada", 123456, 7));
	EXPECT_EQ(store.at("HS:1"), record(257, "Bea", 0xFFFFFFF0u, 38));

	// A second game reads the same store file, so equality here means load reverses save for every
	// field.
	ProbeGame other;
	other.m_loadHighScores(false);
	for (int i = 0; i < 5; ++i) {
		SCOPED_TRACE(i);
		EXPECT_STREQ(other.m_highScores[i].m_name, m_game.m_highScores[i].m_name);
		EXPECT_EQ(other.m_highScores[i].m_score, m_game.m_highScores[i].m_score);
		EXPECT_EQ(other.m_highScores[i].m_level, m_game.m_highScores[i].m_level);
		EXPECT_EQ(other.m_highScores[i].m_marker, 257);
	}
}

// With no store file, names fall back to defaults; loading the settings writes them all, and the
// store then holds exactly those seven entries and no high-score entries.
TEST_F(ScoresTest, WithoutAFileTheTableHasTheDefaultNamesAndSettingsAreAllWritten) {
	m_game.m_loadHighScores(false);
	const char* const names[] = { "Tov", "Sorin", "Lumi", "Bram", "Nessa" };
	for (int i = 0; i < 5; ++i) {
		EXPECT_STREQ(m_game.m_highScores[i].m_name, names[i]);
		EXPECT_EQ(m_game.m_highScores[i].m_score, 0u);
		EXPECT_EQ(m_game.m_highScores[i].m_level, 1);
	}
	EXPECT_TRUE(m_game.m_loadSettings());
	EXPECT_EQ(readStore(storePath()).size(), 7u);
}

// Loading with clearing ignores the stored HS:1; the saved record matching record(257, "Sorin", 0,
// 1) also shows that no bytes of the longer old name linger after the terminator.
TEST_F(ScoresTest, ClearingGivesDefaultNamesWithCleanRecords) {
	writeStore(storeEntry("HS:1", record(257, "Somebody Long Named", 999, 9)));
	m_game.m_loadHighScores(true);
	m_game.m_saveHighScores();
	const std::map<std::string, std::string> store = readStore(storePath());
	EXPECT_EQ(store.at("HS:1"), record(257, "Sorin", 0, 1));
	EXPECT_EQ(store.at("HS:4"), record(257, "Nessa", 0, 1));
}

// A wrong marker (256) and a 40-byte record each leave their entry as "nobody" with score 0 and
// level 1. A name filling all 32 bytes with no NUL is still taken, keeping its first 31
// characters. A missing entry instead gets its default name.
TEST_F(ScoresTest, ABadRecordIsIgnoredForItsEntryOnly) {
	const std::string short40 = record(257, "Short", 40, 4).substr(0, 40);
	std::string       longName(32, 'N');
	std::string       noNul = int32Bytes(257) + longName + int32Bytes(77) + int32Bytes(3);
	writeStore(storeEntry("HS:0", record(257, "First", 500, 5)) + storeEntry("HS:1", record(256, "Marker", 400, 4)) +
			   storeEntry("HS:2", short40) + storeEntry("HS:3", noNul));
	m_game.m_loadHighScores(false);

	EXPECT_STREQ(m_game.m_highScores[0].m_name, "First");
	EXPECT_EQ(m_game.m_highScores[0].m_score, 500u);
	EXPECT_EQ(m_game.m_highScores[0].m_level, 5);
	for (int i : { 1, 2 }) {
		SCOPED_TRACE(i);
		EXPECT_STREQ(m_game.m_highScores[i].m_name, "nobody");
		EXPECT_EQ(m_game.m_highScores[i].m_score, 0u);
		EXPECT_EQ(m_game.m_highScores[i].m_level, 1);
	}
	EXPECT_EQ(std::string(m_game.m_highScores[3].m_name), std::string(31, 'N'));
	EXPECT_EQ(m_game.m_highScores[3].m_score, 77u);
	EXPECT_STREQ(m_game.m_highScores[4].m_name, "Nessa"); // missing: the default
}

// Only one setting is stored; the other six must come out at their defaults, and the store is
// rewritten with the loaded sound value.
TEST_F(ScoresTest, OnlySoundOffStoredMutesAndLeavesTheRestAtDefaults) {
	writeStore(storeEntry("Sound Enabled", int32Bytes(0)));
	m_game.m_loadSettings();
	EXPECT_TRUE(m_game.m_mixer.isMuted());
	const ZBSettings& s = m_game.m_settings;
	EXPECT_EQ(s.m_soundEnabled, 0);
	EXPECT_EQ(s.m_didTutorial, 0);
	EXPECT_EQ(s.m_startLevel, 1);
	EXPECT_EQ(s.m_keyboardMovesSpace, 1);
	EXPECT_EQ(s.m_alarmEnabled, 1);
	EXPECT_EQ(s.m_musicEnabled, 1);
	EXPECT_EQ(s.m_fullscreen, 0);
	EXPECT_EQ(readStore(storePath()).at("Sound Enabled"), int32Bytes(0));

	writeStore(storeEntry("Sound Enabled", int32Bytes(1)));
	m_game.m_loadSettings();
	EXPECT_FALSE(m_game.m_mixer.isMuted());
}

TEST_F(ScoresTest, ASettingIsTakenOnlyAsExactlyFourBytesAndUnchecked) {
	struct Case {
		std::string stored;
		int32_t     startLevel;
	};
	const Case cases[] = {
		{ "\x0e\x00", 1 },                     // 2 bytes: the default
		{ int32Bytes(14) + int32Bytes(0), 1 }, // 8 bytes: the default
		{ int32Bytes(14), 14 },
		{ int32Bytes(99), 99 }, // not range-checked here
		{ int32Bytes(-3), -3 },
	};
	// The held start level is set to 6 before each load, so an expected 1 shows the built-in
	// default rather than a value left over from before.
	for (const Case& c : cases) {
		SCOPED_TRACE(c.startLevel);
		m_game.m_settings.m_startLevel = 6;
		writeStore(storeEntry("Start Level", c.stored));
		m_game.m_loadSettings();
		EXPECT_EQ(m_game.m_settings.m_startLevel, c.startLevel);
		// After loading, the store holds the value in force, so a rejected entry is replaced by
		// the default's four bytes.
		EXPECT_EQ(readStore(storePath()).at("Start Level"), int32Bytes(c.startLevel));
	}
}

// A home path over 5,000 characters long keeps the store from opening. The name set before loading
// stays, while its score and level are reset, and loadSettings still returns true with the held
// sound-off setting applied.
TEST_F(ScoresTest, AStoreThatCannotOpenWarnsAndKeepsNames) {
	setEntry(m_game.m_highScores[2], "Kept", 900, 9);
	ScopedEnv         longHome;
	const std::string home = "/tmp/" + std::string(5000, 'h');
	longHome.set("HOME", home.c_str());
	::testing::internal::CaptureStdout();
	m_game.m_loadHighScores(false);
	m_game.m_saveHighScores();
	m_game.m_settings.m_soundEnabled = 0;
	EXPECT_TRUE(m_game.m_loadSettings());
	const std::string out = ::testing::internal::GetCapturedStdout();
	EXPECT_NE(out.find("Tumblix could not load high scores.  Please contact "), std::string::npos) << out;
	EXPECT_NE(out.find("Tumblix could not open registry.  Please contact "), std::string::npos) << out;
	EXPECT_NE(out.find("Warning"), std::string::npos) << out;
	EXPECT_STREQ(m_game.m_highScores[2].m_name, "Kept");
	EXPECT_EQ(m_game.m_highScores[2].m_score, 0u);
	EXPECT_EQ(m_game.m_highScores[2].m_level, 1);
	EXPECT_TRUE(m_game.m_mixer.isMuted()); // still follows the setting held
}

} // namespace
