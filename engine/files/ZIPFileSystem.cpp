// The resource archive read like a directory.
#include "engine/files/ZIPFileSystem.h"

#include <cstring>
#include <new>

#include "engine/core/Messages.h"

static const int s_caseFold = 2;
static int64_t   s_maxMemberBytes = 0;
// Deflate turns one stored byte into at most 1032 (a 258-byte match coded
// in two bits).
static const uint64_t s_maxInflateRatio = 1032;

// The most bytes the located member can deliver: its stored bytes lie
// between its local header and the central directory, so a size recorded
// beyond what they can inflate to is not the member's.
static int32_t s_sizeLimit(const HZipArchive* archive) {
	const zipEntryInfo& c = archive->current;
	const uint64_t      start = uint64_t(archive->localHeaderOffset) + ZIP_LOCAL_HEADER_SIZE + c.nameLength;
	const uint64_t      room = archive->centralDirOffset > start ? archive->centralDirOffset - start : 0;
	const uint64_t      stored = c.compressedSize < room ? c.compressedSize : room;
	const uint64_t      limit = c.method == 0 ? stored : (stored + 1) * s_maxInflateRatio;
	return limit > INT32_MAX ? INT32_MAX : static_cast<int32_t>(limit);
}

void HZIPFileSystem::setMaxMemberBytes(int64_t maxBytes) {
	s_maxMemberBytes = maxBytes;
}

HZIPFileSystem::HZIPFileSystem() : m_ppArchive(new (std::nothrow) HZipArchive*(nullptr)) {
}

// Owners shut the file system down first; one that did not still gets its
// archive closed and the block freed here rather than lost.
HZIPFileSystem::~HZIPFileSystem() {
	HZIPFileSystem::shutdown();
}

bool HZIPFileSystem::init(const char* path) {
	if (!m_ppArchive || *m_ppArchive || !path) {
		return false;
	}
	*m_ppArchive = zipArchiveOpen(path, 0);
	return *m_ppArchive != nullptr;
}

bool HZIPFileSystem::initFromMemory(void* buffer, int64_t size) {
	if (!m_ppArchive || *m_ppArchive || !buffer || size <= 0) {
		return false;
	}
	*m_ppArchive = zipArchiveOpen(buffer, size);
	return *m_ppArchive != nullptr;
}

void HZIPFileSystem::shutdown() {
	if (!m_ppArchive) {
		return;
	}
	if (*m_ppArchive) {
		zipArchiveClose(*m_ppArchive);
	}
	delete m_ppArchive;
	m_ppArchive = nullptr;
}

bool HZIPFileSystem::fileExists(const char* name) {
	HZipArchive* archive = getArchive();
	return archive && name && zipLocateEntry(archive, name, s_caseFold) == ZR_OK;
}

HFile* HZIPFileSystem::openFileForRead(const char* name) {
	HZipArchive* archive = getArchive();
	if (!archive || !name || zipLocateEntry(archive, name, s_caseFold) != ZR_OK) {
		return nullptr;
	}
	HZIPFile* file = nullptr;
	for (HZIPFile& slot : m_files) {
		if (!slot.isInUse() && slot.getEntryInfo()) {
			file = &slot;
			break;
		}
	}
	if (!file) {
		return nullptr;
	}
	file->setOwner(this);
	file->setName(name);
	char storedName[HFile::NAME_SIZE];
	if (zipGetEntryInfo(archive, file->getEntryInfo(), storedName, sizeof(storedName), nullptr, 0, nullptr, 0) !=
		ZR_OK) {
		debugPrint("HZIPFileSystem::openFileForRead - could not read file '%s'", name);
		memset(file->getEntryInfo(), 0, sizeof(zipEntryInfo));
		return nullptr;
	}
	// Sizes of 2^31 or more cannot be told through the 32-bit size.
	uint32_t size = file->getEntryInfo()->uncompressedSize;
	if (s_maxMemberBytes > 0 && size > s_maxMemberBytes) {
		debugPrint("HZIPFileSystem::openFileForRead - file '%s' claims %u bytes", name, size);
		memset(file->getEntryInfo(), 0, sizeof(zipEntryInfo));
		return nullptr;
	}
	file->setSize(size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size));
	file->setSizeLimit(s_sizeLimit(archive));
	file->setInUse(true);
	return file;
}

HFile* HZIPFileSystem::openFileForWrite(const char* name) {
	debugPrint("HZIPFileSystem::openFileForWrite - function not supported (name = '%s')", name ? name : "");
	return nullptr;
}

int32_t HZIPFileSystem::getFileTime(const char*) {
	return 0;
}

void HZIPFileSystem::m_closeFile(HFile* file) {
	for (HZIPFile& slot : m_files) {
		if (&slot == file) {
			if (slot.getEntryInfo()) {
				memset(slot.getEntryInfo(), 0, sizeof(zipEntryInfo));
			}
			slot.setInUse(false);
		}
	}
}
