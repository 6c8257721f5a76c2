// The settings-file reader: any bytes in, the entries out; written back and
// read again they must give the same entries, and a second rewrite the same
// bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tests/fuzz/SettingsFuzzing.h"

static bool s_same(const HRegistryEntry* a, const HRegistryEntry* b) {
	for (; a && b; a = a->m_pNext, b = b->m_pNext) {
		if (strcmp(a->m_pName, b->m_pName) != 0 || a->m_iLength != b->m_iLength ||
			memcmp(a->m_pData, b->m_pData, static_cast<size_t>(a->m_iLength) + 1) != 0) {
			return false;
		}
	}
	return !a && !b;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	int             result;
	HRegistryEntry* first = readEntriesFromMemory(data, size, result);
	if (result == RR_FAILED) {
		abort(); // memory input cannot fail to read
	}
	for (const HRegistryEntry* e = first; e; e = e->m_pNext) {
		if (e->m_iLength < 0 || e->m_pData[e->m_iLength] != 0 || strlen(e->m_pName) >= kRegistryNameSize) {
			abort();
		}
	}
	char*  written = nullptr;
	size_t writtenSize = 0;
	writeEntriesToMemory(first, written, writtenSize);
	// A sound file comes back byte for byte.
	if (result == RR_OK && (writtenSize != size || (size && memcmp(written, data, size) != 0))) {
		abort();
	}
	HRegistryEntry* second = readEntriesFromMemory(written, writtenSize, result);
	if (result != RR_OK || !s_same(first, second)) {
		abort();
	}
	char*  rewritten = nullptr;
	size_t rewrittenSize = 0;
	writeEntriesToMemory(second, rewritten, rewrittenSize);
	if (rewrittenSize != writtenSize || memcmp(rewritten, written, writtenSize) != 0) {
		abort();
	}
	free(written);
	free(rewritten);
	registryFreeEntries(first);
	registryFreeEntries(second);
	return 0;
}
