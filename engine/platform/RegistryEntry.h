// HRegistryEntry: one key of the settings store, and the settings file's
// byte layout, read and written here and nowhere else.
#pragma once

#include <stdint.h>
#include <stdio.h>

struct HRegistryEntry {
	char*           m_pName;   // owned; compared byte for byte
	int32_t         m_iLength; // data bytes, not counting the extra 0
	uint8_t*        m_pData;   // owned; m_iLength + 1 bytes, the last always 0
	HRegistryEntry* m_pNext;
};

enum {
	kRegistryNameSize = 1024, // a name and its 0 byte fit in this many bytes
};

enum HRegistryReadResult {
	RR_OK,      // every byte of the file made an entry
	RR_DAMAGED, // reading stopped early; the entries before the damage are kept
	RR_FAILED,  // a read error or no memory: nothing may be trusted
};

HRegistryEntry* registryNewEntry(const char* name, const void* data, int32_t length); // null: no memory
bool            registrySetData(HRegistryEntry* entry, const void* data, int32_t length);
void            registryFreeEntries(HRegistryEntry* head);
int             registryReadEntries(FILE* file, HRegistryEntry** outHead);    // HRegistryReadResult
bool            registryWriteEntries(FILE* file, const HRegistryEntry* head); // true when all went out
