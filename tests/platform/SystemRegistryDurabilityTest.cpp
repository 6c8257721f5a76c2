// The settings file survives the process being killed at any point of a
// save: a child saves in a loop, is killed at random moments, and the file
// left behind is always one whole save, the old one or the new one; the
// next save leaves nothing else in the folder. Two games saving the same
// file at the same moment never take each other's save for a left-over.
#include "engine/platform/RegistryEntry.h"
#include "engine/platform/UnixSystemRegistry.h"

#include "SettingsHome.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

const int kKeys = 6;

// One save: every key holds the round number, the blob a round-sized run
// of one byte, so that any mix of two saves shows.
bool s_saveRound(HUnixSystemRegistry& store, uint32_t round) {
	if (!store.open(nullptr, "Orvalis", "Tumblix")) {
		return false;
	}
	char key[16];
	for (int k = 0; k < kKeys; ++k) {
		snprintf(key, sizeof(key), "key%d", k);
		store.setValueInt(key, &round, 4);
	}
	std::string blob(100 + round % 4000, static_cast<char>(round));
	store.setValueInt("blob", blob.data(), static_cast<int>(blob.size()));
	return store.close();
}

[[noreturn]] void s_saveForever() {
	HUnixSystemRegistry store;
	for (uint32_t round = 1;; ++round) {
		if (!s_saveRound(store, round)) {
			_exit(3);
		}
	}
}

// The round the file holds, or 0 when there is no file yet; fails the test
// for a file that is not exactly one save.
uint32_t s_checkFile(const std::string& path) {
	FILE* f = fopen(path.c_str(), "rb");
	if (!f) {
		return 0;
	}
	HRegistryEntry* head = nullptr;
	int             result = registryReadEntries(f, &head);
	fclose(f);
	EXPECT_EQ(result, RR_OK);
	uint32_t round = 0;
	int      keys = 0;
	bool     blob = false;
	for (const HRegistryEntry* e = head; e; e = e->m_pNext) {
		if (strcmp(e->m_pName, "blob") == 0) {
			blob = true;
			continue;
		}
		EXPECT_EQ(e->m_iLength, 4);
		uint32_t value;
		memcpy(&value, e->m_pData, 4);
		if (keys++ == 0) {
			round = value;
		}
		EXPECT_EQ(value, round) << e->m_pName;
	}
	EXPECT_EQ(keys, kKeys);
	EXPECT_TRUE(blob);
	for (const HRegistryEntry* e = head; e; e = e->m_pNext) {
		if (strcmp(e->m_pName, "blob") == 0) {
			EXPECT_EQ(e->m_iLength, static_cast<int32_t>(100 + round % 4000));
			EXPECT_EQ(std::string(reinterpret_cast<char*>(e->m_pData), static_cast<size_t>(e->m_iLength)),
					  std::string(static_cast<size_t>(e->m_iLength), static_cast<char>(round)));
		}
	}
	registryFreeEntries(head);
	return round;
}

class SettingsDurability : public SettingsHome {};

TEST_F(SettingsDurability, KilledWhileSavingLeavesOneWholeSave) {
	const unsigned seed = std::random_device()();
	SCOPED_TRACE("seed " + std::to_string(seed));
	std::mt19937 random(seed);
	// A save takes a few milliseconds to tens of them (the syncs), so
	// the pauses cover several saves and land anywhere inside one.
	std::uniform_int_distribution<int> pause(0, 60000); // microseconds

	uint32_t lastRound = 0;
	for (int kill = 0; kill < 30; ++kill) {
		pid_t child = fork();
		ASSERT_GE(child, 0);
		if (child == 0) {
			s_saveForever();
		}
		// The first child runs until its first save is on disk, so that
		// every later kill has an old file to damage.
		const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
		while (kill == 0 && !fileExists(file()) && std::chrono::steady_clock::now() < until) {
			usleep(1000);
		}
		if (kill == 0 && !fileExists(file())) {
			::kill(child, SIGKILL);
			waitpid(child, nullptr, 0);
			FAIL() << "the saving child wrote no settings file within 30 s";
		}
		usleep(static_cast<useconds_t>(pause(random)));
		::kill(child, SIGKILL);
		int status = 0;
		ASSERT_EQ(waitpid(child, &status, 0), child);
		ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child gave up with " << WEXITSTATUS(status);

		uint32_t round = s_checkFile(file());
		if (HasFailure()) {
			return;
		}
		lastRound = round ? round : lastRound;
		EXPECT_FALSE(fileExists(file() + ".bad"));
	}
	EXPECT_GT(lastRound, 0u);
	// Whatever the kills left half-written, the next save clears away.
	HUnixSystemRegistry store;
	ASSERT_TRUE(store.open(nullptr, "Orvalis", "Tumblix"));
	ASSERT_TRUE(store.setValueInt("after", "1", 1));
	ASSERT_TRUE(store.close());
	EXPECT_EQ(folderListing(), std::vector<std::string>{ "registry_Orvalis_Tumblix" });
}

// Two games save the same settings file at the same moment, over and over.
// Each save's clean-up looks for killed saves' temporaries while the other
// game is making its own: no save may take the other's for a left-over, so
// every open and close of both succeeds, the file is always one whole save
// and nothing is left beside it.
TEST_F(SettingsDurability, TwoGamesSavingAtOnceLoseNoSave) {
	const int kRounds = 500;
	int       go[2];
	ASSERT_EQ(pipe(go), 0);
	pid_t games[2];
	for (pid_t& game : games) {
		game = fork();
		ASSERT_GE(game, 0);
		if (game == 0) {
			::close(go[1]);
			char start;
			if (read(go[0], &start, 1) != 1) {
				_exit(255);
			}
			HUnixSystemRegistry store;
			int                 failed = 0;
			for (uint32_t round = 1; round <= kRounds; ++round) {
				failed += s_saveRound(store, round) ? 0 : 1;
			}
			_exit(failed > 250 ? 250 : failed);
		}
	}
	::close(go[0]);
	const char start[2] = { 'g', 'g' };
	EXPECT_EQ(write(go[1], start, 2), 2);
	::close(go[1]);
	for (pid_t game : games) {
		int status = 0;
		ASSERT_EQ(waitpid(game, &status, 0), game);
		ASSERT_TRUE(WIFEXITED(status)) << "a saving game died";
		EXPECT_EQ(WEXITSTATUS(status), 0) << "saves of " << kRounds << " that failed in one game (250: or more)";
	}
	EXPECT_EQ(s_checkFile(file()), static_cast<uint32_t>(kRounds));
	EXPECT_EQ(folderListing(), std::vector<std::string>{ "registry_Orvalis_Tumblix" });
}

} // namespace
