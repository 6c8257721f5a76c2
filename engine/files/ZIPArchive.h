// ZIPArchive: the resource archive's reader, plain functions over an open
// archive read from a file on disk or from one block of memory.
#pragma once

#include <cstddef>
#include <cstdint>

// Result codes; counts are returned as non-negative values. zlib's own
// inflate errors (-2 stream, -3 data, -4 memory, -5 no progress) pass through.
enum {
	ZR_OK = 0,
	ZR_IO_ERROR = -1,      // a seek failed or a read delivered less than asked
	ZR_END_OF_LIST = -100, // no further entry, entry not found, no current entry
	ZR_BAD_ARGUMENT = -102,
	ZR_BAD_ARCHIVE = -103,
	ZR_NO_MEMORY = -104,
	ZR_CRC_MISMATCH = -105,
};

// Input back-end. The reader passes count 1 to read and takes any result but
// 1 as a failed read.
struct zipIOTable {
	void* (*open)(const void* pathOrBuffer, int64_t size);
	int (*close)(void* handle);
	int (*seek)(void* handle, int64_t offset, int whence); // 0 start, 1 current, 2 end; 0 on success
	size_t (*read)(void* dest, size_t size, size_t count, void* handle);
	int64_t (*tell)(void* handle);
};

struct zipEntryInfo {
	uint32_t versionMadeBy;
	uint32_t versionNeeded;
	uint32_t flags;
	uint32_t method;
	uint32_t dosDate; // time in the low 16 bits, date in the high 16 bits
	uint32_t crc;
	uint32_t compressedSize;
	uint32_t uncompressedSize;
	uint32_t nameLength;
	uint32_t extraLength;
	uint32_t commentLength;
	uint32_t diskStart;
	uint32_t internalAttributes;
	uint32_t externalAttributes;
	uint32_t second;
	uint32_t minute;
	uint32_t hour;
	uint32_t day;   // day of the month, 1-31
	uint32_t month; // 0 = January
	uint32_t year;  // full year, such as 2004
};

struct zipEntryReader;
struct zipNameIndex;

struct HZipArchive {
	zipIOTable      io;
	void*           handle;
	uint32_t        entryCount;
	uint32_t        commentLength;
	uint32_t        bytesBefore; // data prepended to the archive shifts every recorded offset
	uint32_t        entryIndex;
	uint32_t        centralPos; // current central header, not counting bytesBefore
	int32_t         currentValid;
	uint32_t        endRecordPos; // absolute
	uint32_t        centralDirSize;
	uint32_t        centralDirOffset;
	zipEntryInfo    current;
	uint32_t        localHeaderOffset; // not counting bytesBefore
	zipEntryReader* openEntry;
	// The central directory's names, made by the first lookup; null before
	// it, or when there was no memory for it (lookups then walk the directory).
	zipNameIndex* nameIndex;
};

// Byte counts of the fixed parts of the records, as laid out in the archive.
constexpr uint32_t ZIP_END_RECORD_SIZE = 22;
constexpr uint32_t ZIP_CENTRAL_HEADER_SIZE = 46;
constexpr uint32_t ZIP_LOCAL_HEADER_SIZE = 30;
constexpr uint32_t ZIP_INPUT_BUFFER_SIZE = 16384;
constexpr int64_t  ZIP_END_SEARCH_LIMIT = 65535;

// size 0: pathOrBuffer is a file path. Otherwise it is a malloc'd block of
// size bytes holding the whole archive, which the archive owns (and frees at
// close) once the open succeeds; on failure it stays with the caller.
// Archives of 2^31 bytes or more are refused.
HZipArchive* zipArchiveOpen(const void* pathOrBuffer, int64_t size);
int          zipArchiveClose(HZipArchive* archive);
int          zipGoToFirstEntry(HZipArchive* archive);
int          zipGoToNextEntry(HZipArchive* archive);
int          zipGetEntryInfo(HZipArchive* archive, zipEntryInfo* info, char* name, uint32_t nameSize, void* extra,
							 uint32_t extraSize, char* comment, uint32_t commentSize);
int          zipLocateEntry(HZipArchive* archive, const char* name, int caseMode); // mode 2: ASCII letters fold
int          zipCompareNames(const char* a, const char* b, int caseMode);          // 0 when equal
int          zipOpenEntry(HZipArchive* archive);
int          zipReadEntry(HZipArchive* archive, void* buffer, uint32_t length); // bytes delivered or a code
int          zipCloseEntry(HZipArchive* archive);                               // 0 or ZR_CRC_MISMATCH
int          zipGetArchiveInfo(HZipArchive* archive, uint32_t* entryCount, uint32_t* commentLength);
int          zipTellEntry(HZipArchive* archive);
int          zipAtEndOfEntry(HZipArchive* archive);
int          zipGetLocalExtraField(HZipArchive* archive, void* buffer, uint32_t length);
int          zipGetArchiveComment(HZipArchive* archive, char* buffer, uint32_t size);

// The two back-ends, exposed so tests can drive them directly.
const zipIOTable& zipFileIO();
const zipIOTable& zipMemoryIO();
