// A directory on disk as a file system of 16 file slots.
#include "engine/files/StandardFileSystem.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "engine/core/Messages.h"
#include "engine/core/StringUtils.h"
#include "engine/platform/RegularFile.h"

HStandardFileSystem::HStandardFileSystem() {
}

HStandardFileSystem::~HStandardFileSystem() {
}

bool HStandardFileSystem::init(const char* path) {
	for (HStandardFile& f : m_files) {
		f.setHandle(nullptr);
		f.setName("");
	}
	// A cut root would name another directory; refuse it instead.
	if (!path || strlen(path) >= sizeof(m_szPath)) {
		m_szPath[0] = '\0';
		return false;
	}
	stringCopy(m_szPath, path, sizeof(m_szPath));
	return true;
}

void HStandardFileSystem::shutdown() {
	for (HStandardFile& f : m_files) {
		if (f.getHandle()) {
			debugPrint("HStandardFileSystem::shutdown - file '%s' still open", f.getName());
		}
	}
}

HStandardFile* HStandardFileSystem::m_findFreeSlot() {
	for (HStandardFile& f : m_files) {
		if (!f.getHandle()) {
			return &f;
		}
	}
	return nullptr;
}

bool HStandardFileSystem::m_makePath(const char* name, char* path) const {
	if (!name || strlen(m_szPath) + 1 + strlen(name) >= size_t(HFile::NAME_SIZE)) {
		return false;
	}
	stringFormat(path, HFile::NAME_SIZE, "%s/%s", m_szPath, name);
	return true;
}

bool HStandardFileSystem::m_open(HStandardFile* slot, const char* name, int32_t mode) {
	char path[HFile::NAME_SIZE];
	if (!m_makePath(name, path)) {
		return false;
	}
	// A file to read is opened without waiting on what it may be (a pipe
	// named as the demo would hold the start-up for ever).
	FILE* stream = mode == HFile::MODE_WRITE ? fopen(path, "wb") : openRegularFile(path);
	if (!stream) {
		return false;
	}
	// The size comes from the open stream itself, and only a regular file has
	// one: a directory opens under stdio but cannot be read, and a device or
	// pipe has no length to report.
	struct stat st;
	if (fstat(fileno(stream), &st) != 0 || !S_ISREG(st.st_mode) ||
		(mode == HFile::MODE_READ && st.st_size > INT32_MAX)) {
		fclose(stream);
		return false;
	}
	slot->setHandle(stream);
	slot->setName(path);
	slot->setSize(mode == HFile::MODE_WRITE ? 0 : int32_t(st.st_size));
	slot->setMode(mode);
	return true;
}

bool HStandardFileSystem::fileExists(const char* name) {
	HFile* file = m_openInFreeSlot(name, HFile::MODE_READ, "HSFS::fileExists - too many open files");
	if (!file) {
		return false;
	}
	file->close();
	return true;
}

HFile* HStandardFileSystem::m_openInFreeSlot(const char* name, int32_t mode, const char* fullMessage) {
	HStandardFile* slot = m_findFreeSlot();
	if (!slot) {
		debugPrint("%s", fullMessage);
		return nullptr;
	}
	slot->setOwner(this);
	return m_open(slot, name, mode) ? slot : nullptr;
}

HFile* HStandardFileSystem::openFileForRead(const char* name) {
	return m_openInFreeSlot(name, HFile::MODE_READ, "HSFS::m_openFileForRead - too many open files");
}

HFile* HStandardFileSystem::openFileForWrite(const char* name) {
	return m_openInFreeSlot(name, HFile::MODE_WRITE, "HSFS::m_openFileForWrite - too many open files");
}

int32_t HStandardFileSystem::getFileTime(const char* name) {
	char        path[HFile::NAME_SIZE];
	struct stat st;
	if (!m_makePath(name, path) || stat(path, &st) != 0) {
		return 0;
	}
	return int32_t(st.st_mtime);
}

void HStandardFileSystem::m_closeFile(HFile* file) {
	if (!file || !file->getHandle()) {
		debugPrint("HSFS::m_closeFile - attempted to close unopened file");
		return;
	}
	fclose(static_cast<FILE*>(file->getHandle()));
	file->setHandle(nullptr);
}
