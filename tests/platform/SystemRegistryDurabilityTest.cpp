// The settings file survives the process being killed at any point of a
// save: a child saves in a loop, is killed at random moments, and the file
// left behind is always one whole save, the old one or the new one; the
// next save leaves nothing else in the folder.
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
[[noreturn]] void s_saveForever() {
	HUnixSystemRegistry store;
	for (uint32_t round = 1;; ++round) {
		if (!store.open(nullptr, "Orvalis", "Tumblix")) {
			_exit(2);
		}
		char key[16];
		for (int k = 0; k < kKeys; ++k) {
			snprintf(key, sizeof(key), "key%d", k);
			store.setValueInt(key, &round, 4);
		}
		std::string blob(100 + round % 4000, static_cast<char>(round));
		store.setValueInt("blob", blob.data(), static_cast<int>(blob.size()));
		if (!store.close()) {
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

} // namespace
