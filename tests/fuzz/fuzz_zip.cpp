// Fuzz target: a resource archive held in memory, walked, located and read
// member by member through the reader.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/files/ZIPArchive.h"

static const int      s_maxEntries = 256;
static const uint32_t s_maxBytesPerEntry = 1 << 18; // a deflate bomb stops here: time and memory stay bounded

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	if (size == 0) {
		return 0;
	}
	void* block = malloc(size);
	memcpy(block, data, size);
	HZipArchive* archive = zipArchiveOpen(block, static_cast<int64_t>(size));
	if (!archive) {
		free(block); // a failed open leaves the block with its owner
		return 0;
	}
	char comment[64];
	zipGetArchiveComment(archive, comment, sizeof(comment));
	static uint8_t out[65536];
	int            err = zipGoToFirstEntry(archive);
	for (int i = 0; err == ZR_OK && i < s_maxEntries; ++i) {
		zipEntryInfo info;
		char         name[1024], extra[32], note[32];
		if (zipGetEntryInfo(archive, &info, name, sizeof(name), extra, sizeof(extra), note, sizeof(note)) == ZR_OK) {
			name[sizeof(name) - 1] = '\0';
			zipLocateEntry(archive, name, 2);
		}
		if (zipOpenEntry(archive) == ZR_OK) {
			uint8_t local[16];
			zipGetLocalExtraField(archive, local, sizeof(local));
			uint32_t total = 0;
			int      n;
			while (total < s_maxBytesPerEntry && (n = zipReadEntry(archive, out, sizeof(out))) > 0) {
				total += static_cast<uint32_t>(n);
			}
			zipTellEntry(archive);
			zipAtEndOfEntry(archive);
			zipCloseEntry(archive);
		}
		err = zipGoToNextEntry(archive);
	}
	zipArchiveClose(archive);
	return 0;
}
