// What the settings-store fuzz targets share: the settings file's entries
// read from and written to memory, and a scratch home folder for the store's
// own file.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/RegistryEntry.h"

// The entries of a file holding these bytes; result is an HRegistryReadResult.
inline HRegistryEntry* readEntriesFromMemory(const void* data, size_t size, int& result) {
	HRegistryEntry* head = nullptr;
	// fmemopen refuses an empty buffer: an empty file is read from a tmpfile.
	FILE* f = size ? fmemopen(const_cast<void*>(data), size, "rb") : tmpfile();
	if (!f) {
		abort();
	}
	result = registryReadEntries(f, &head);
	fclose(f);
	return head;
}

// The file the entries make, in a malloc'd buffer.
inline void writeEntriesToMemory(const HRegistryEntry* head, char*& buffer, size_t& size) {
	FILE* f = open_memstream(&buffer, &size);
	if (!f || !registryWriteEntries(f, head)) {
		abort();
	}
	fclose(f);
}

// A fresh folder that HOME names from the first call on, on a memory file
// system where there is one (a save syncs its file and its folder), removed
// when the process exits.
inline const std::string& scratchHome() {
	static std::string s_home;
	if (s_home.empty()) {
		const char* tmp = getenv("TMPDIR");
		for (std::string base : { std::string("/dev/shm"), std::string(tmp && *tmp ? tmp : "/tmp") }) {
			std::string pattern = base + "/tx_fuzz_home_XXXXXX";
			if (mkdtemp(&pattern[0])) {
				s_home = pattern;
				break;
			}
		}
		if (s_home.empty()) {
			abort();
		}
		setenv("HOME", s_home.c_str(), 1);
		atexit([] {
			std::error_code ignored;
			std::filesystem::remove_all(s_home, ignored);
		});
	}
	return s_home;
}
