// The resource archive's reader over a file on disk or a block of memory.
#include "engine/files/ZIPArchive.h"

#include "engine/platform/RegularFile.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

// Archive layout, every number little-endian:
//   end record (22 bytes + comment), within the last 65535 bytes of the data:
//     0 signature 50 4B 05 06, 4 this disk (2), 6 central directory's disk (2),
//     8 entries on this disk (2), 10 total entries (2), 12 central size (4),
//     16 central offset (4), 20 comment length (2), 22 comment
//   central header (46 bytes + name + extra + comment):
//     0 signature 50 4B 01 02, 4 made by (2), 6 needed (2), 8 flags (2),
//     10 method (2), 12 DOS time and date (4), 16 CRC-32 (4), 20 compressed
//     size (4), 24 uncompressed size (4), 28 name length (2), 30 extra
//     length (2), 32 comment length (2), 34 disk start (2), 36 internal
//     attributes (2), 38 external attributes (4), 42 local header offset (4)
//   local header (30 bytes + name + extra, then the data):
//     0 signature 50 4B 03 04, 4 needed (2), 6 flags (2), 8 method (2),
//     10 DOS time and date (4), 14 CRC-32 (4), 18 compressed size (4),
//     22 uncompressed size (4), 26 name length (2), 28 extra length (2)

static const uint32_t s_endSignature = 0x06054B50;
static const uint32_t s_centralSignature = 0x02014B50;
static const uint32_t s_localSignature = 0x04034B50;
static const int64_t  s_maxArchiveSize = INT64_C(0x7FFFFFFF); // offsets are 32-bit
static const int      s_searchWindow = 1024;
static const int      s_nameBufferSize = 256;
static const uint32_t s_flagDescriptor = 0x8; // sizes in a trailing data descriptor

struct zipEntryReader {
	uint8_t* input;         // ZIP_INPUT_BUFFER_SIZE bytes
	z_stream stream;        // next_in/avail_in hold the buffered input for both methods
	uint64_t compressedPos; // next compressed byte, not counting bytesBefore
	int      streamInitialised;
	uint64_t extraOffset; // local extra field, not counting bytesBefore
	uint32_t extraSize;
	uint32_t extraPos;
	uint32_t crc;
	uint32_t expectedCrc;
	uint32_t compressedLeft;
	uint32_t uncompressedLeft;
	uint64_t delivered;
	void*    handle;
	uint32_t method;
	uint32_t bytesBefore;
};

// Every name of the central directory as a lookup compares it, read once by
// the same walk a lookup makes: first to last entry, stopping at the first
// header that cannot be read. The archive's bytes do not change while it is
// open, so a lookup in the index finds what the walk would find, and a name
// that is not there ends as the walk ended (past the last entry, or at the
// broken header).
struct zipNameIndex {
	struct Entry {
		std::string folded; // 'a'..'z' as capitals, the key of case mode 2
		std::string name;   // up to its first NUL, at most s_nameBufferSize bytes
		uint32_t    index;
		uint32_t    centralPos;
	};
	std::vector<Entry> entries; // by folded name, then directory order
	int                walkEnd; // ZR_END_OF_LIST, or the code of the header the walk stopped at
};

// ---------------------------------------------------------------------------
// File back-end

static void* s_fileOpen(const void* path, int64_t) {
	return openRegularFile(static_cast<const char*>(path));
}

static int s_fileClose(void* handle) {
	fclose(static_cast<FILE*>(handle));
	return 0;
}

static int s_fileSeek(void* handle, int64_t offset, int whence) {
	static const int s_whence[] = { SEEK_SET, SEEK_CUR, SEEK_END };
	if (whence < 0 || whence > 2 || offset > s_maxArchiveSize || offset < -s_maxArchiveSize) {
		return -1;
	}
	return fseek(static_cast<FILE*>(handle), static_cast<long>(offset), s_whence[whence]);
}

static size_t s_fileRead(void* dest, size_t size, size_t count, void* handle) {
	return fread(dest, size, count, static_cast<FILE*>(handle));
}

static int64_t s_fileTell(void* handle) {
	return ftell(static_cast<FILE*>(handle));
}

// ---------------------------------------------------------------------------
// Memory back-end. The position is a plain integer that may lie anywhere;
// only a read checks it against the data, so no pointer outside the block is
// ever formed.

struct zipMemoryRecord {
	uint8_t* start;
	int64_t  current;
	int32_t  size;
};

static void* s_memoryOpen(const void* buffer, int64_t size) {
	if (size <= 0 || size > s_maxArchiveSize) {
		return nullptr;
	}
	zipMemoryRecord* rec = new (std::nothrow) zipMemoryRecord;
	if (!rec) {
		return nullptr;
	}
	rec->start = static_cast<uint8_t*>(const_cast<void*>(buffer));
	rec->current = 0;
	rec->size = static_cast<int32_t>(size);
	return rec;
}

static int s_memoryClose(void* handle) {
	zipMemoryRecord* rec = static_cast<zipMemoryRecord*>(handle);
	free(rec->start);
	delete rec;
	return 0;
}

static int s_memorySeek(void* handle, int64_t offset, int whence) {
	zipMemoryRecord* rec = static_cast<zipMemoryRecord*>(handle);
	if (offset > s_maxArchiveSize || offset < -s_maxArchiveSize) {
		rec->current = -1; // anywhere outside the data; reads then fail
		return 0;
	}
	switch (whence) {
		case 0: rec->current = offset; break;
		case 1: rec->current += offset; break;
		case 2: rec->current = rec->size; break;
		default: break;
	}
	return 0;
}

static size_t s_memoryRead(void* dest, size_t size, size_t count, void* handle) {
	zipMemoryRecord* rec = static_cast<zipMemoryRecord*>(handle);
	if (size == 0 || count == 0) {
		return 0;
	}
	uint64_t remaining = 0;
	if (rec->current >= 0 && rec->current < rec->size) {
		remaining = static_cast<uint64_t>(rec->size - rec->current);
	}
	uint64_t want = static_cast<uint64_t>(size) * count;
	if (count != 0 && want / count != size) {
		want = UINT64_MAX;
	}
	uint64_t n = want < remaining ? want : remaining;
	if (n > 0) {
		memcpy(dest, rec->start + rec->current, static_cast<size_t>(n));
		rec->current += static_cast<int64_t>(n);
	}
	return static_cast<size_t>(n / size);
}

static int64_t s_memoryTell(void* handle) {
	return static_cast<zipMemoryRecord*>(handle)->current;
}

const zipIOTable& zipFileIO() {
	static const zipIOTable s_table = { s_fileOpen, s_fileClose, s_fileSeek, s_fileRead, s_fileTell };
	return s_table;
}

const zipIOTable& zipMemoryIO() {
	static const zipIOTable s_table = { s_memoryOpen, s_memoryClose, s_memorySeek, s_memoryRead, s_memoryTell };
	return s_table;
}

// ---------------------------------------------------------------------------
// Field readers. A short read, end of file included, is an I/O error and
// yields 0.

static int s_readBytes(const zipIOTable& io, void* handle, void* dest, size_t n) {
	if (n == 0) {
		return ZR_OK;
	}
	return io.read(dest, n, 1, handle) == 1 ? ZR_OK : ZR_IO_ERROR;
}

static int s_readValue(const zipIOTable& io, void* handle, int bytes, uint32_t* value) {
	uint8_t b[4];
	if (s_readBytes(io, handle, b, static_cast<size_t>(bytes)) != ZR_OK) {
		*value = 0;
		return ZR_IO_ERROR;
	}
	uint32_t v = 0;
	for (int i = bytes - 1; i >= 0; --i) {
		v = (v << 8) | b[i];
	}
	*value = v;
	return ZR_OK;
}

// Little-endian numbers of a record read whole.
static uint32_t s_le16(const uint8_t* p) {
	return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}

static uint32_t s_le32(const uint8_t* p) {
	return s_le16(p) | s_le16(p + 2) << 16;
}

static int s_seekAbsolute(const zipIOTable& io, void* handle, uint64_t pos) {
	if (pos > static_cast<uint64_t>(s_maxArchiveSize)) {
		return ZR_IO_ERROR;
	}
	return io.seek(handle, static_cast<int64_t>(pos), 0) == 0 ? ZR_OK : ZR_IO_ERROR;
}

// ---------------------------------------------------------------------------
// Opening

// Absolute position of the end record's signature, 0 when there is none.
// Windows of 1028 bytes step back 1024 bytes at a time, so a signature across
// a step boundary is still seen; the highest occurrence wins.
static int64_t s_findEndRecord(const zipIOTable& io, void* handle) {
	if (io.seek(handle, 0, 2) != 0) {
		return 0;
	}
	int64_t dataSize = io.tell(handle);
	if (dataSize <= 0 || dataSize > s_maxArchiveSize) {
		return 0;
	}
	int64_t  limit = dataSize < ZIP_END_SEARCH_LIMIT ? dataSize : ZIP_END_SEARCH_LIMIT;
	uint8_t* window = new (std::nothrow) uint8_t[s_searchWindow + 4];
	if (!window) {
		return 0;
	}
	int64_t found = 0;
	int64_t back = 4;
	while (back < limit && found == 0) {
		back = back + s_searchWindow < limit ? back + s_searchWindow : limit;
		int64_t start = dataSize - back;
		int64_t len = dataSize - start < s_searchWindow + 4 ? dataSize - start : s_searchWindow + 4;
		if (io.seek(handle, start, 0) != 0 || s_readBytes(io, handle, window, static_cast<size_t>(len)) != ZR_OK) {
			break;
		}
		for (int64_t i = len - 4; i >= 0; --i) {
			uint32_t word = static_cast<uint32_t>(window[i]) | static_cast<uint32_t>(window[i + 1]) << 8 |
					static_cast<uint32_t>(window[i + 2]) << 16 | static_cast<uint32_t>(window[i + 3]) << 24;
			if (word == s_endSignature) {
				found = start + i;
				break;
			}
		}
	}
	delete[] window;
	return found;
}

// Frees the back-end's handle after a failed open. A memory block that the
// caller handed in goes back to the caller untouched.
static void s_abandonHandle(const zipIOTable& io, void* handle) {
	if (io.close == s_memoryClose) {
		delete static_cast<zipMemoryRecord*>(handle);
	} else {
		io.close(handle);
	}
}

HZipArchive* zipArchiveOpen(const void* pathOrBuffer, int64_t size) {
	if (!pathOrBuffer || size < 0 || size > s_maxArchiveSize) {
		return nullptr;
	}
	const zipIOTable& io = size == 0 ? zipFileIO() : zipMemoryIO();
	void*             handle = io.open(pathOrBuffer, size);
	if (!handle) {
		return nullptr;
	}

	int     err = ZR_OK;
	int64_t found = s_findEndRecord(io, handle);
	if (found == 0 || io.seek(handle, found, 0) != 0) {
		err = ZR_IO_ERROR;
	}
	// The fixed part of the end record in one read; the signature at its
	// start is not compared again.
	uint8_t record[ZIP_END_RECORD_SIZE];
	if (err == ZR_OK) {
		err = s_readBytes(io, handle, record, sizeof(record));
	}
	uint32_t disk = 0, centralDisk = 0, entriesHere = 0, entries = 0;
	uint32_t centralSize = 0, centralOffset = 0, commentLength = 0;
	if (err == ZR_OK) {
		disk = s_le16(record + 4);
		centralDisk = s_le16(record + 6);
		entriesHere = s_le16(record + 8);
		entries = s_le16(record + 10);
		centralSize = s_le32(record + 12);
		centralOffset = s_le32(record + 16);
		commentLength = s_le16(record + 20);
	}
	if (err == ZR_OK && (entries != entriesHere || disk != 0 || centralDisk != 0)) {
		err = ZR_BAD_ARCHIVE;
	}
	uint64_t centralEnd = static_cast<uint64_t>(centralOffset) + centralSize;
	if (err == ZR_OK && static_cast<uint64_t>(found) < centralEnd) {
		err = ZR_BAD_ARCHIVE;
	}
	HZipArchive* archive = err == ZR_OK ? new (std::nothrow) HZipArchive() : nullptr;
	if (!archive) {
		s_abandonHandle(io, handle);
		return nullptr;
	}
	archive->io = io;
	archive->handle = handle;
	archive->entryCount = entries;
	archive->commentLength = commentLength;
	archive->bytesBefore = static_cast<uint32_t>(static_cast<uint64_t>(found) - centralEnd);
	archive->endRecordPos = static_cast<uint32_t>(found);
	archive->centralDirSize = centralSize;
	archive->centralDirOffset = centralOffset;
	archive->openEntry = nullptr;
	archive->nameIndex = nullptr;
	zipGoToFirstEntry(archive);
	return archive;
}

int zipArchiveClose(HZipArchive* archive) {
	if (!archive) {
		return ZR_BAD_ARGUMENT;
	}
	if (archive->openEntry) {
		zipCloseEntry(archive);
	}
	archive->io.close(archive->handle);
	delete archive->nameIndex;
	delete archive;
	return ZR_OK;
}

// ---------------------------------------------------------------------------
// Central directory

static void s_decodeDosDate(zipEntryInfo* info) {
	uint32_t t = info->dosDate;
	info->second = 2 * (t & 0x1F);
	info->minute = (t & 0x7E0) >> 5;
	info->hour = (t & 0xF800) >> 11;
	info->day = (t >> 16) & 0x1F;
	info->month = ((t >> 21) & 0xF) - 1;
	info->year = (t >> 25) + 1980;
}

// Reads the central header at centralPos (not counting bytesBefore). Every
// output may be null.
static int s_readCentralHeaderAt(HZipArchive* archive, uint32_t centralPos, zipEntryInfo* infoOut,
								 uint32_t* localOffsetOut, char* name, uint32_t nameSize, void* extra,
								 uint32_t extraSize, char* comment, uint32_t commentSize) {
	const zipIOTable& io = archive->io;
	void*             h = archive->handle;
	if (s_seekAbsolute(io, h, static_cast<uint64_t>(centralPos) + archive->bytesBefore) != ZR_OK) {
		return ZR_IO_ERROR;
	}
	uint32_t sig = 0;
	if (s_readValue(io, h, 4, &sig) != ZR_OK) {
		return ZR_IO_ERROR;
	}
	if (sig != s_centralSignature) {
		return ZR_BAD_ARCHIVE;
	}
	// The rest of the fixed part in one read: a short one is an I/O error,
	// whichever field it cuts.
	uint8_t fixed[ZIP_CENTRAL_HEADER_SIZE - 4];
	int     err = s_readBytes(io, h, fixed, sizeof(fixed));
	if (err != ZR_OK) {
		return err;
	}
	zipEntryInfo info;
	memset(&info, 0, sizeof(info));
	info.versionMadeBy = s_le16(fixed + 0);
	info.versionNeeded = s_le16(fixed + 2);
	info.flags = s_le16(fixed + 4);
	info.method = s_le16(fixed + 6);
	info.dosDate = s_le32(fixed + 8);
	info.crc = s_le32(fixed + 12);
	info.compressedSize = s_le32(fixed + 16);
	info.uncompressedSize = s_le32(fixed + 20);
	info.nameLength = s_le16(fixed + 24);
	info.extraLength = s_le16(fixed + 26);
	info.commentLength = s_le16(fixed + 28);
	info.diskStart = s_le16(fixed + 30);
	info.internalAttributes = s_le16(fixed + 32);
	info.externalAttributes = s_le32(fixed + 34);
	const uint32_t localOffset = s_le32(fixed + 38);
	s_decodeDosDate(&info);

	// What follows the fixed part, in order: name, extra field, comment.
	// skip counts the bytes of the previous parts not yet read.
	int64_t skip = info.nameLength;
	if (err == ZR_OK && name) {
		uint32_t n = info.nameLength < nameSize ? info.nameLength : nameSize;
		if (info.nameLength < nameSize) {
			name[info.nameLength] = '\0';
		}
		if (info.nameLength > 0 && nameSize > 0 && s_readBytes(io, h, name, n) != ZR_OK) {
			err = ZR_IO_ERROR;
		}
		skip -= n;
	}
	if (err == ZR_OK && extra) {
		uint32_t n = info.extraLength < extraSize ? info.extraLength : extraSize;
		if (skip > 0 && io.seek(h, skip, 1) != 0) {
			err = ZR_IO_ERROR;
		}
		skip = 0;
		if (err == ZR_OK && n > 0 && s_readBytes(io, h, extra, n) != ZR_OK) {
			err = ZR_IO_ERROR;
		}
		skip = static_cast<int64_t>(info.extraLength) - n;
	} else {
		skip += info.extraLength;
	}
	if (err == ZR_OK && comment) {
		uint32_t n = info.commentLength < commentSize ? info.commentLength : commentSize;
		if (info.commentLength < commentSize) {
			comment[info.commentLength] = '\0';
		}
		if (skip > 0 && io.seek(h, skip, 1) != 0) {
			err = ZR_IO_ERROR;
		}
		if (err == ZR_OK && n > 0 && s_readBytes(io, h, comment, n) != ZR_OK) {
			err = ZR_IO_ERROR;
		}
	}
	if (err == ZR_OK) {
		if (infoOut) {
			*infoOut = info;
		}
		if (localOffsetOut) {
			*localOffsetOut = localOffset;
		}
	}
	return err;
}

static int s_readCurrentHeader(HZipArchive* archive, char* name, uint32_t nameSize) {
	int err = s_readCentralHeaderAt(archive, archive->centralPos, &archive->current, &archive->localHeaderOffset, name,
									nameSize, nullptr, 0, nullptr, 0);
	archive->currentValid = err == ZR_OK ? 1 : 0;
	return err;
}

int zipGoToFirstEntry(HZipArchive* archive) {
	if (!archive) {
		return ZR_BAD_ARGUMENT;
	}
	archive->entryIndex = 0;
	archive->centralPos = archive->centralDirOffset;
	if (archive->entryCount == 0) {
		archive->currentValid = 0;
		return ZR_END_OF_LIST;
	}
	return s_readCurrentHeader(archive, nullptr, 0);
}

int zipGoToNextEntry(HZipArchive* archive) {
	if (!archive) {
		return ZR_BAD_ARGUMENT;
	}
	if (!archive->currentValid || archive->entryIndex + 1 >= archive->entryCount) {
		return ZR_END_OF_LIST;
	}
	const zipEntryInfo& c = archive->current;
	uint64_t            next = static_cast<uint64_t>(archive->centralPos) + ZIP_CENTRAL_HEADER_SIZE + c.nameLength +
			c.extraLength + c.commentLength;
	if (next > UINT32_MAX) {
		archive->currentValid = 0;
		return ZR_BAD_ARCHIVE;
	}
	archive->centralPos = static_cast<uint32_t>(next);
	archive->entryIndex += 1;
	return s_readCurrentHeader(archive, nullptr, 0);
}

int zipGetEntryInfo(HZipArchive* archive, zipEntryInfo* info, char* name, uint32_t nameSize, void* extra,
					uint32_t extraSize, char* comment, uint32_t commentSize) {
	if (!archive) {
		return ZR_BAD_ARGUMENT;
	}
	return s_readCentralHeaderAt(archive, archive->centralPos, info, nullptr, name, nameSize, extra, extraSize, comment,
								 commentSize);
}

int zipCompareNames(const char* a, const char* b, int caseMode) {
	if (caseMode == 0 || caseMode == 1) {
		return strcmp(a, b);
	}
	for (;;) {
		signed char ca = static_cast<signed char>(*a++);
		signed char cb = static_cast<signed char>(*b++);
		if (ca >= 'a' && ca <= 'z') {
			ca = static_cast<signed char>(ca - 'a' + 'A');
		}
		if (cb >= 'a' && cb <= 'z') {
			cb = static_cast<signed char>(cb - 'a' + 'A');
		}
		if (ca != cb) {
			return ca < cb ? -1 : 1;
		}
		if (ca == 0) {
			return 0;
		}
	}
}

static std::string s_foldName(const char* name) {
	std::string folded(name);
	for (char& c : folded) {
		if (c >= 'a' && c <= 'z') {
			c = static_cast<char>(c - 'a' + 'A');
		}
	}
	return folded;
}

static zipNameIndex* s_buildNameIndex(HZipArchive* archive) {
	zipNameIndex* index = new (std::nothrow) zipNameIndex();
	if (!index) {
		return nullptr;
	}
	try {
		char     current[s_nameBufferSize + 1];
		uint32_t at = 0, pos = archive->centralDirOffset;
		int      err = archive->entryCount == 0 ? ZR_END_OF_LIST : ZR_OK;
		while (err == ZR_OK) {
			zipEntryInfo info;
			err = s_readCentralHeaderAt(archive, pos, &info, nullptr, current, s_nameBufferSize, nullptr, 0, nullptr,
										0);
			if (err != ZR_OK) {
				break;
			}
			current[s_nameBufferSize] = '\0';
			index->entries.push_back({ s_foldName(current), current, at, pos });
			// The step of zipGoToNextEntry.
			const uint64_t next = static_cast<uint64_t>(pos) + ZIP_CENTRAL_HEADER_SIZE + info.nameLength +
					info.extraLength + info.commentLength;
			if (at + 1 >= archive->entryCount) {
				err = ZR_END_OF_LIST;
			} else if (next > UINT32_MAX) {
				err = ZR_BAD_ARCHIVE;
			} else {
				pos = static_cast<uint32_t>(next);
				++at;
			}
		}
		index->walkEnd = err;
		std::stable_sort(
				index->entries.begin(), index->entries.end(),
				[](const zipNameIndex::Entry& a, const zipNameIndex::Entry& b) { return a.folded < b.folded; });
	} catch (const std::bad_alloc&) {
		delete index;
		return nullptr;
	}
	return index;
}

// The first entry in directory order whose name matches; false with the
// walk's end code when there is none.
static bool s_findInIndex(const zipNameIndex& index, const char* name, int caseMode, uint32_t* at, uint32_t* pos) {
	const std::string folded = s_foldName(name);
	auto              it = std::lower_bound(index.entries.begin(), index.entries.end(), folded,
											[](const zipNameIndex::Entry& e, const std::string& key) { return e.folded < key; });
	for (; it != index.entries.end() && it->folded == folded; ++it) {
		if (zipCompareNames(it->name.c_str(), name, caseMode) == 0) {
			*at = it->index;
			*pos = it->centralPos;
			return true;
		}
	}
	return false;
}

int zipLocateEntry(HZipArchive* archive, const char* name, int caseMode) {
	if (!archive || !name || strlen(name) >= static_cast<size_t>(s_nameBufferSize)) {
		return ZR_BAD_ARGUMENT;
	}
	if (!archive->currentValid) {
		return ZR_END_OF_LIST;
	}
	uint32_t savedIndex = archive->entryIndex;
	uint32_t savedPos = archive->centralPos;

	if (!archive->nameIndex) {
		archive->nameIndex = s_buildNameIndex(archive);
	}
	if (archive->nameIndex) {
		uint32_t at = 0, pos = 0;
		int      err = archive->nameIndex->walkEnd;
		if (s_findInIndex(*archive->nameIndex, name, caseMode, &at, &pos)) {
			archive->entryIndex = at;
			archive->centralPos = pos;
			err = s_readCurrentHeader(archive, nullptr, 0);
			if (err == ZR_OK) {
				return ZR_OK;
			}
		}
		archive->entryIndex = savedIndex;
		archive->centralPos = savedPos;
		s_readCurrentHeader(archive, nullptr, 0);
		return err;
	}

	// A stored name of 256 or more characters is compared by its first 256,
	// which no searched name can equal.
	char current[s_nameBufferSize + 1];
	archive->entryIndex = 0;
	archive->centralPos = archive->centralDirOffset;
	int err = archive->entryCount == 0 ? ZR_END_OF_LIST : ZR_OK;
	while (err == ZR_OK) {
		err = s_readCurrentHeader(archive, current, s_nameBufferSize);
		if (err != ZR_OK) {
			break;
		}
		current[s_nameBufferSize] = '\0';
		if (zipCompareNames(current, name, caseMode) == 0) {
			return ZR_OK;
		}
		err = zipGoToNextEntry(archive);
	}
	// Put the walk back where it was, with that entry's information again.
	archive->entryIndex = savedIndex;
	archive->centralPos = savedPos;
	s_readCurrentHeader(archive, nullptr, 0);
	return err;
}

int zipGetArchiveInfo(HZipArchive* archive, uint32_t* entryCount, uint32_t* commentLength) {
	if (!archive) {
		return ZR_BAD_ARGUMENT;
	}
	if (entryCount) {
		*entryCount = archive->entryCount;
	}
	if (commentLength) {
		*commentLength = archive->commentLength;
	}
	return ZR_OK;
}

int zipGetArchiveComment(HZipArchive* archive, char* buffer, uint32_t size) {
	if (!archive) {
		return ZR_BAD_ARGUMENT;
	}
	uint32_t n = archive->commentLength < size ? archive->commentLength : size;
	if (s_seekAbsolute(archive->io, archive->handle,
					   static_cast<uint64_t>(archive->endRecordPos) + ZIP_END_RECORD_SIZE) != ZR_OK) {
		return ZR_IO_ERROR;
	}
	if (n > 0 && (!buffer || s_readBytes(archive->io, archive->handle, buffer, n) != ZR_OK)) {
		return ZR_IO_ERROR;
	}
	if (buffer && n < size) {
		buffer[n] = '\0';
	}
	return static_cast<int>(n);
}

// ---------------------------------------------------------------------------
// Reading an entry

// Checks the local header against the central one; returns the local extra
// field's size through extraSize.
static int s_checkLocalHeader(HZipArchive* archive, uint32_t* extraSize) {
	const zipIOTable&   io = archive->io;
	void*               h = archive->handle;
	const zipEntryInfo& c = archive->current;
	if (s_seekAbsolute(io, h, static_cast<uint64_t>(archive->localHeaderOffset) + archive->bytesBefore) != ZR_OK) {
		return ZR_BAD_ARCHIVE;
	}
	// The fixed part in one read; version needed (4) and the DOS date (10)
	// are not compared.
	uint8_t fixed[ZIP_LOCAL_HEADER_SIZE];
	if (s_readBytes(io, h, fixed, sizeof(fixed)) != ZR_OK || s_le32(fixed) != s_localSignature) {
		return ZR_BAD_ARCHIVE;
	}
	const uint32_t flags = s_le16(fixed + 6);
	const uint32_t method = s_le16(fixed + 8);
	const uint32_t crc = s_le32(fixed + 14);
	const uint32_t compressed = s_le32(fixed + 18);
	const uint32_t uncompressed = s_le32(fixed + 22);
	const uint32_t nameLength = s_le16(fixed + 26);
	const uint32_t extraLength = s_le16(fixed + 28);
	if (method != c.method || (c.method != 0 && c.method != Z_DEFLATED)) {
		return ZR_BAD_ARCHIVE;
	}
	if (!(flags & s_flagDescriptor) &&
		(crc != c.crc || compressed != c.compressedSize || uncompressed != c.uncompressedSize)) {
		return ZR_BAD_ARCHIVE;
	}
	if (nameLength != c.nameLength) {
		return ZR_BAD_ARCHIVE;
	}
	*extraSize = extraLength;
	return ZR_OK;
}

int zipOpenEntry(HZipArchive* archive) {
	if (!archive || !archive->currentValid) {
		return ZR_BAD_ARGUMENT;
	}
	if (archive->openEntry) {
		zipCloseEntry(archive);
	}
	uint32_t extraSize = 0;
	int      err = s_checkLocalHeader(archive, &extraSize);
	if (err != ZR_OK) {
		return err;
	}
	zipEntryReader* r = new (std::nothrow) zipEntryReader();
	if (!r) {
		return ZR_NO_MEMORY;
	}
	r->input = new (std::nothrow) uint8_t[ZIP_INPUT_BUFFER_SIZE];
	if (!r->input) {
		delete r;
		return ZR_NO_MEMORY;
	}
	const zipEntryInfo& c = archive->current;
	r->extraOffset = static_cast<uint64_t>(archive->localHeaderOffset) + ZIP_LOCAL_HEADER_SIZE + c.nameLength;
	r->extraSize = extraSize;
	r->extraPos = 0;
	r->compressedPos = r->extraOffset + extraSize;
	r->crc = 0;
	r->expectedCrc = c.crc;
	r->compressedLeft = c.compressedSize;
	r->uncompressedLeft = c.uncompressedSize;
	r->delivered = 0;
	r->handle = archive->handle;
	r->method = c.method;
	r->bytesBefore = archive->bytesBefore;
	r->streamInitialised = 0;
	r->stream.zalloc = Z_NULL;
	r->stream.zfree = Z_NULL;
	r->stream.opaque = Z_NULL;
	r->stream.next_in = Z_NULL;
	r->stream.avail_in = 0;
	r->stream.total_out = 0;
	if (c.method == Z_DEFLATED && inflateInit2(&r->stream, -MAX_WBITS) == Z_OK) {
		r->streamInitialised = 1;
	}
	archive->openEntry = r;
	return ZR_OK;
}

static uint32_t s_crc(uint32_t crc, const uint8_t* data, uint32_t n) {
	return static_cast<uint32_t>(crc32(crc, data, n) & 0xFFFFFFFFu);
}

int zipReadEntry(HZipArchive* archive, void* buffer, uint32_t length) {
	if (!archive || !archive->openEntry) {
		return ZR_BAD_ARGUMENT;
	}
	zipEntryReader* r = archive->openEntry;
	if (!r->input) {
		return ZR_END_OF_LIST;
	}
	if (length == 0) {
		return 0;
	}
	// Counts come back as an int, so one call delivers at most INT32_MAX bytes.
	uint32_t room = length < r->uncompressedLeft ? length : r->uncompressedLeft;
	if (room > INT32_MAX) {
		room = INT32_MAX;
	}
	uint8_t* out = static_cast<uint8_t*>(buffer);
	uint32_t total = 0;
	while (room > 0) {
		if (r->stream.avail_in == 0 && r->compressedLeft > 0) {
			uint32_t chunk = r->compressedLeft < ZIP_INPUT_BUFFER_SIZE ? r->compressedLeft : ZIP_INPUT_BUFFER_SIZE;
			if (s_seekAbsolute(archive->io, r->handle, r->compressedPos + r->bytesBefore) != ZR_OK ||
				s_readBytes(archive->io, r->handle, r->input, chunk) != ZR_OK) {
				return ZR_IO_ERROR;
			}
			r->compressedPos += chunk;
			r->compressedLeft -= chunk;
			r->stream.next_in = r->input;
			r->stream.avail_in = chunk;
		}
		if (r->method == 0) {
			uint32_t n = room < r->stream.avail_in ? room : r->stream.avail_in;
			if (n == 0) {
				break; // the stored data ended before its recorded size
			}
			memcpy(out + total, r->stream.next_in, n);
			r->crc = s_crc(r->crc, out + total, n);
			r->uncompressedLeft -= n;
			r->stream.avail_in -= n;
			r->stream.next_in += n;
			room -= n;
			total += n;
			r->delivered += n;
			continue;
		}
		if (!r->streamInitialised) {
			return Z_STREAM_ERROR;
		}
		r->stream.next_out = out + total;
		r->stream.avail_out = room;
		uLong    before = r->stream.total_out;
		int      zerr = inflate(&r->stream, Z_SYNC_FLUSH);
		uint32_t produced = static_cast<uint32_t>(r->stream.total_out - before);
		r->crc = s_crc(r->crc, out + total, produced);
		r->uncompressedLeft -= produced;
		room -= produced;
		total += produced;
		r->delivered += produced;
		if (zerr == Z_STREAM_END) {
			return static_cast<int>(total);
		}
		if (zerr > 0) {
			return Z_DATA_ERROR; // a preset dictionary is nothing an archive member may ask for
		}
		if (zerr != Z_OK) {
			return zerr;
		}
	}
	return static_cast<int>(total);
}

int zipCloseEntry(HZipArchive* archive) {
	if (!archive || !archive->openEntry) {
		return ZR_BAD_ARGUMENT;
	}
	zipEntryReader* r = archive->openEntry;
	int             err = ZR_OK;
	if (r->uncompressedLeft == 0 && r->crc != r->expectedCrc) {
		err = ZR_CRC_MISMATCH;
	}
	delete[] r->input;
	if (r->streamInitialised) {
		inflateEnd(&r->stream);
	}
	delete r;
	archive->openEntry = nullptr;
	return err;
}

int zipTellEntry(HZipArchive* archive) {
	if (!archive || !archive->openEntry) {
		return ZR_BAD_ARGUMENT;
	}
	uint64_t d = archive->openEntry->delivered;
	return d > INT32_MAX ? INT32_MAX : static_cast<int>(d);
}

int zipAtEndOfEntry(HZipArchive* archive) {
	if (!archive || !archive->openEntry) {
		return ZR_BAD_ARGUMENT;
	}
	return archive->openEntry->uncompressedLeft == 0 ? 1 : 0;
}

int zipGetLocalExtraField(HZipArchive* archive, void* buffer, uint32_t length) {
	if (!archive || !archive->openEntry) {
		return ZR_BAD_ARGUMENT;
	}
	zipEntryReader* r = archive->openEntry;
	if (!buffer) {
		return static_cast<int>(r->extraSize);
	}
	uint32_t n = length < r->extraSize ? length : r->extraSize;
	if (n == 0) {
		return 0;
	}
	if (s_seekAbsolute(archive->io, r->handle, r->extraOffset + r->bytesBefore) != ZR_OK ||
		s_readBytes(archive->io, r->handle, buffer, n) != ZR_OK) {
		return ZR_IO_ERROR;
	}
	return static_cast<int>(n);
}
