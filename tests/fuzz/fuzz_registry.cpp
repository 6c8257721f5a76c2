// The settings store over its file on disk: any bytes as the file, opened,
// every key looked up, one value set, closed. The new file must hold exactly
// what was read plus that value; a damaged file must be kept byte for byte
// as ".bad" and a sound one must not; a temporary left by an earlier save
// killed before its rename must be gone, and the player's copies kept.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/UnixSystemRegistry.h"
#include "tests/fuzz/SettingsFuzzing.h"

static const char* const kKey = "HS:0"; // often in the file as well: replaced in place

static void s_writeFile(const std::string& path, const void* data, size_t size) {
	FILE* f = fopen(path.c_str(), "wb");
	if (!f || (size && fwrite(data, 1, size, f) != size) || fclose(f) != 0) {
		abort();
	}
}

static std::vector<uint8_t> s_readFile(const std::string& path, bool& exists) {
	std::vector<uint8_t> bytes;
	FILE*                f = fopen(path.c_str(), "rb");
	exists = f != nullptr;
	if (f) {
		int c;
		while ((c = getc(f)) != EOF) {
			bytes.push_back(static_cast<uint8_t>(c));
		}
		fclose(f);
	}
	return bytes;
}

static HRegistryEntry* s_first(HRegistryEntry* head, const char* name) {
	for (; head; head = head->m_pNext) {
		if (strcmp(head->m_pName, name) == 0) {
			return head;
		}
	}
	return nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	const std::string folder = scratchHome() + "/.orvalis";
	const std::string file = folder + "/registry_Orvalis_Tumblix";
	mkdir(folder.c_str(), 0700);
	s_writeFile(file, data, size);
	unlink((file + ".bad").c_str());
	const std::string killed = folder + "/.registry_Orvalis_Tumblix.saving-Kill3d";
	s_writeFile(killed, "half", 4);           // a save killed before its rename
	s_writeFile(file + ".Kill3d", "mine", 4); // the player's copy: not a name a save makes

	int             result;
	HRegistryEntry* expected = readEntriesFromMemory(data, size, result);
	if (result == RR_FAILED) {
		abort(); // memory input cannot fail to read
	}
	HUnixSystemRegistry store;
	if (!store.open(nullptr, "Orvalis", "Tumblix")) {
		abort();
	}
	// Every name reads as its first entry holds it, and no more.
	std::vector<uint8_t> value;
	for (HRegistryEntry* e = expected; e; e = e->m_pNext) {
		const HRegistryEntry* first = s_first(expected, e->m_pName);
		value.assign(static_cast<size_t>(first->m_iLength) + 1, 0xAA);
		int length = -1;
		if (!store.getValue(e->m_pName, value.data(), first->m_iLength + 1, &length) || length != first->m_iLength ||
			memcmp(value.data(), first->m_pData, static_cast<size_t>(length)) != 0) {
			abort();
		}
	}
	const uint8_t set[4] = { static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8), 0, 1 };
	if (!store.setValueInt(kKey, set, sizeof(set))) {
		abort();
	}
	if (HRegistryEntry* present = s_first(expected, kKey)) {
		registrySetData(present, set, sizeof(set));
	} else {
		HRegistryEntry* added = registryNewEntry(kKey, set, sizeof(set));
		added->m_pNext = expected;
		expected = added;
	}
	if (!store.close()) {
		abort();
	}

	char*  written = nullptr;
	size_t writtenSize = 0;
	writeEntriesToMemory(expected, written, writtenSize);
	bool                       exists;
	const std::vector<uint8_t> onDisk = s_readFile(file, exists);
	if (!exists || onDisk.size() != writtenSize || memcmp(onDisk.data(), written, writtenSize) != 0) {
		abort();
	}
	const std::vector<uint8_t> bad = s_readFile(file + ".bad", exists);
	if (exists != (result == RR_DAMAGED) ||
		(exists && (bad.size() != size || (size && memcmp(bad.data(), data, size) != 0)))) {
		abort();
	}
	s_readFile(killed, exists);
	if (exists) {
		abort();
	}
	if (s_readFile(file + ".Kill3d", exists) != std::vector<uint8_t>{ 'm', 'i', 'n', 'e' }) {
		abort();
	}
	free(written);
	registryFreeEntries(expected);
	return 0;
}
