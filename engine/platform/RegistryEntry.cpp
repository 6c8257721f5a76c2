// Settings store keys and the settings file's byte layout.
#include "engine/platform/RegistryEntry.h"

#include <new>
#include <string.h>

// The settings file has no header, count, checksum or padding: entries follow
// each other from offset 0 to the end of the file. One entry, n the number
// of characters of its name (at most 1023):
//
//   offset  size  field
//   0       n+1   name, then one 0 byte
//   n+1     4     length L, signed 32-bit little-endian
//   n+5     L     data, no terminator

static uint8_t* s_copyData(const void* data, int32_t length) {
	uint8_t* copy = new (std::nothrow) uint8_t[static_cast<size_t>(length) + 1];
	if (copy) {
		if (length > 0) {
			memcpy(copy, data, static_cast<size_t>(length));
		}
		copy[length] = 0;
	}
	return copy;
}

HRegistryEntry* registryNewEntry(const char* name, const void* data, int32_t length) {
	HRegistryEntry* entry = new (std::nothrow) HRegistryEntry();
	if (!entry) {
		return nullptr;
	}
	size_t size = strlen(name) + 1;
	entry->m_pName = new (std::nothrow) char[size];
	entry->m_pData = s_copyData(data, length);
	if (!entry->m_pName || !entry->m_pData) {
		entry->m_pNext = nullptr;
		registryFreeEntries(entry);
		return nullptr;
	}
	memcpy(entry->m_pName, name, size);
	entry->m_iLength = length;
	entry->m_pNext = nullptr;
	return entry;
}

bool registrySetData(HRegistryEntry* entry, const void* data, int32_t length) {
	uint8_t* copy = s_copyData(data, length);
	if (!copy) {
		return false;
	}
	delete[] entry->m_pData;
	entry->m_pData = copy;
	entry->m_iLength = length;
	return true;
}

void registryFreeEntries(HRegistryEntry* head) {
	while (head) {
		HRegistryEntry* next = head->m_pNext;
		delete[] head->m_pName;
		delete[] head->m_pData;
		delete head;
		head = next;
	}
}

// Reads entries until the end of the file. Anything that cannot be a whole
// entry (a name without its 0 byte, a length cut short, negative or beyond
// the end, data cut short) ends the reading as damage; the partial entry is
// dropped rather than padded.
int registryReadEntries(FILE* file, HRegistryEntry** outHead) {
	*outHead = nullptr;
	HRegistryEntry** tail = outHead;
	long             start = ftell(file);
	if (start < 0 || fseek(file, 0, SEEK_END) != 0) {
		return RR_FAILED;
	}
	long end = ftell(file);
	if (end < 0 || fseek(file, start, SEEK_SET) != 0) {
		return RR_FAILED;
	}
	long left = end - start;
	char name[kRegistryNameSize];
	while (left > 0) {
		int n = 0;
		int c = 0;
		while (n < kRegistryNameSize && (c = getc(file)) != EOF) {
			name[n++] = static_cast<char>(c);
			if (c == 0) {
				break;
			}
		}
		if (ferror(file)) {
			return RR_FAILED;
		}
		left -= n;
		uint8_t raw[4];
		if (c != 0 || left < 4 || fread(raw, 1, 4, file) != 4) {
			return ferror(file) ? RR_FAILED : RR_DAMAGED;
		}
		left -= 4;
		int32_t length =
				static_cast<int32_t>(static_cast<uint32_t>(raw[0]) | static_cast<uint32_t>(raw[1]) << 8 |
									 static_cast<uint32_t>(raw[2]) << 16 | static_cast<uint32_t>(raw[3]) << 24);
		if (length < 0 || length > left) {
			return RR_DAMAGED;
		}
		HRegistryEntry* entry = registryNewEntry(name, nullptr, 0);
		uint8_t*        data = entry ? new (std::nothrow) uint8_t[static_cast<size_t>(length) + 1] : nullptr;
		if (!data) {
			registryFreeEntries(entry);
			return RR_FAILED;
		}
		delete[] entry->m_pData;
		entry->m_pData = data;
		entry->m_iLength = length;
		data[length] = 0;
		if (fread(data, 1, static_cast<size_t>(length), file) != static_cast<size_t>(length)) {
			registryFreeEntries(entry);
			return ferror(file) ? RR_FAILED : RR_DAMAGED;
		}
		left -= length;
		*tail = entry;
		tail = &entry->m_pNext;
	}
	return RR_OK;
}

bool registryWriteEntries(FILE* file, const HRegistryEntry* head) {
	for (const HRegistryEntry* entry = head; entry; entry = entry->m_pNext) {
		uint32_t length = static_cast<uint32_t>(entry->m_iLength);
		uint8_t  raw[4] = {
			 static_cast<uint8_t>(length),
			 static_cast<uint8_t>(length >> 8),
			 static_cast<uint8_t>(length >> 16),
			 static_cast<uint8_t>(length >> 24),
		};
		size_t nameSize = strlen(entry->m_pName) + 1;
		if (fwrite(entry->m_pName, 1, nameSize, file) != nameSize || fwrite(raw, 1, 4, file) != 4 ||
			fwrite(entry->m_pData, 1, static_cast<size_t>(entry->m_iLength), file) !=
					static_cast<size_t>(entry->m_iLength)) {
			return false;
		}
	}
	return true;
}
