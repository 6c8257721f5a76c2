// The settings store over one binary file in the home folder.
#include "engine/platform/UnixSystemRegistry.h"

#include "engine/core/Messages.h"
#include "engine/platform/RegistryEntry.h"
#include "engine/platform/RegularFile.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <string>

enum { kPathSize = 1024 };

// Company and product become part of the file name: they may not lead out
// of the settings folder.
static bool s_isSafeName(const char* name) {
	return name && !strchr(name, '/') && strcmp(name, ".") != 0 && strcmp(name, "..") != 0;
}

static const char* s_homeDirectory() {
	const char* home = getenv("HOME");
	if (home) {
		return home;
	}
	const struct passwd* user = getpwuid(getuid());
	return user && user->pw_dir ? user->pw_dir : nullptr;
}

// Formats into a kPathSize buffer; false when the path would not fit.
static bool s_formatPath(char* buffer, const char* format, const char* home, const char* separator, const char* company,
						 const char* product) {
	int n = snprintf(buffer, kPathSize, format, home, separator, company, product);
	return n >= 0 && n < kPathSize;
}

static bool s_writeEntries(FILE* file, const void* head) {
	return registryWriteEntries(file, static_cast<const HRegistryEntry*>(head));
}

static bool s_copyBytes(FILE* file, const void* sourcePath) {
	FILE* source = openRegularFile(static_cast<const char*>(sourcePath));
	if (!source) {
		return false;
	}
	char   buffer[8192];
	size_t n;
	bool   ok = true;
	while (ok && (n = fread(buffer, 1, sizeof(buffer), source)) > 0) {
		ok = fwrite(buffer, 1, n, file) == n;
	}
	ok = ok && !ferror(source);
	fclose(source);
	return ok;
}

// The temporaries a save writes before its rename, in the settings file's
// folder: a dot, the file's name, a fixed word and mkstemp's six letters or
// digits, as in ".registry_Orvalis_Tumblix.saving-a1B2c3" (".bad-saving-" for
// the copy of a damaged file). The settings file, its ".bad" copy and every
// other store's file start with "registry_", and a player's own copies keep
// their names, so the clean-up below can never take one of them for a
// temporary; no other store's temporary has this form either, not even one
// whose product name ends in ".bad".
static const char* const kSavingWord = ".saving-";
static const char* const kBadSavingWord = ".bad-saving-";
enum { kTemporaryTries = 100 };

static std::string s_folderOf(const std::string& path) {
	const size_t slash = path.rfind('/');
	return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

static std::string s_nameOf(const std::string& path) {
	const size_t slash = path.rfind('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

// mkstemp's pattern of the store's temporaries of one kind (word) beside path.
static std::string s_temporaryPattern(const std::string& path, const char* word) {
	const size_t slash = path.rfind('/');
	return path.substr(0, slash + 1) + "." + path.substr(slash + 1) + word + "XXXXXX";
}

// The name at (dir, name), not followed if a link, is the file fd holds.
static bool s_namesFile(int dir, const char* name, int fd) {
	struct stat named;
	struct stat held;
	return fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &held) == 0 &&
			named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

// Makes a temporary from pattern and locks it before anything else. Another
// game's clean-up may take the new file for a left-over in the moment
// before the lock: then that clean-up holds the lock, or the name no longer
// leads to the file, and a fresh temporary is made. The descriptor returned
// holds the lock until it is closed; -1 with errno set on failure.
static int s_makeLockedTemporary(const std::string& pattern, std::string& temporary) {
	for (int i = 0; i < kTemporaryTries; ++i) {
		temporary = pattern;
		const int fd = mkostemp(&temporary[0], O_CLOEXEC);
		if (fd < 0) {
			return -1;
		}
		if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
			if (s_namesFile(AT_FDCWD, temporary.c_str(), fd)) {
				return fd;
			}
			::close(fd); // taken and removed: the name is no longer this save's
			continue;
		}
		const int error = errno;
		if (error == EWOULDBLOCK) {
			::close(fd); // a clean-up holds it and removes it
			continue;
		}
		// A file that cannot be locked is not left for a clean-up to find
		// unlocked: the save fails instead.
		if (s_namesFile(AT_FDCWD, temporary.c_str(), fd)) {
			unlink(temporary.c_str());
		}
		::close(fd);
		errno = error;
		return -1;
	}
	errno = EAGAIN;
	return -1;
}

// Writes target through a locked temporary file in the same folder, synced
// and then renamed over it, so that target always holds either its old or
// its new contents. On failure the temporary is removed and target is
// untouched.
static bool s_replaceFile(const std::string& target, const std::string& pattern, bool (*fill)(FILE*, const void*),
						  const void* source) {
	std::string temporary;
	const int   fd = s_makeLockedTemporary(pattern, temporary);
	if (fd < 0) {
		alert("failed to open registry: %s", strerror(errno));
		return false;
	}
	FILE* file = fdopen(fd, "wb");
	if (!file) {
		const int error = errno;
		unlink(temporary.c_str());
		::close(fd);
		alert("failed to open registry: %s", strerror(error));
		return false;
	}
	// The stream stays open until after the rename: its descriptor holds the
	// lock, so that no other game's clean-up takes the temporary meanwhile.
	errno = 0;
	bool ok = fill(file, source) && fflush(file) == 0 && fsync(fileno(file)) == 0;
	int  error = errno;
	if (ok && rename(temporary.c_str(), target.c_str()) != 0) {
		ok = false;
		error = errno;
	}
	if (!ok) {
		unlink(temporary.c_str());
	}
	// Everything was flushed and synced before the rename: the close has
	// nothing left to write.
	fclose(file);
	if (!ok) {
		alert("failed to write registry: %s", strerror(error ? error : EIO));
		return false;
	}
	// The rename itself lives in the folder: sync it too, where that works.
	int dir = ::open(s_folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (dir >= 0) {
		fsync(dir);
		::close(dir);
	}
	return true;
}

// mkstemp's suffix: six ASCII letters or digits.
static bool s_isTemporarySuffix(const char* suffix) {
	for (int i = 0; i < 6; ++i) {
		const char c = suffix[i];
		if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
			return false;
		}
	}
	return suffix[6] == '\0';
}

// name is one s_replaceFile makes for the file called base.
static bool s_isTemporaryOf(const char* name, const std::string& base) {
	if (name[0] != '.' || strncmp(name + 1, base.c_str(), base.size()) != 0) {
		return false;
	}
	const char* rest = name + 1 + base.size();
	for (const char* word : { kSavingWord, kBadSavingWord }) {
		const size_t length = strlen(word);
		if (strncmp(rest, word, length) == 0 && s_isTemporarySuffix(rest + length)) {
			return true;
		}
	}
	return false;
}

// A save killed between making its temporary and the rename leaves the
// temporary behind, and no later save would make that name again. Only
// names of the store's own temporaries that are regular files go, and only
// when no save holds them locked; everything else in the folder stays.
static void s_removeStaleTemporaries(const std::string& target) {
	const std::string base = s_nameOf(target);
	DIR*              dir = opendir(s_folderOf(target).c_str());
	if (!dir) {
		return;
	}
	while (const dirent* entry = readdir(dir)) {
		if (!s_isTemporaryOf(entry->d_name, base)) {
			continue;
		}
		struct stat st;
		if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) {
			continue;
		}
		const int fd = openat(dirfd(dir), entry->d_name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
		if (fd < 0) {
			continue;
		}
		// Locked, the name must still lead to the file held: another
		// clean-up may have removed it meanwhile and a new save made the
		// same name again.
		if (flock(fd, LOCK_EX | LOCK_NB) == 0 && s_namesFile(dirfd(dir), entry->d_name, fd)) {
			unlinkat(dirfd(dir), entry->d_name, 0);
		}
		::close(fd);
	}
	closedir(dir);
}

HUnixSystemRegistry::HUnixSystemRegistry() : m_pHead(nullptr), m_pPath(nullptr), m_bDamaged(false) {
}

HUnixSystemRegistry::~HUnixSystemRegistry() {
	// A close that fails here has no later try: what it held goes with it.
	if (!close()) {
		m_forget();
	}
}

bool HUnixSystemRegistry::open(void* /*context*/, const char* company, const char* product) {
	close();
	if (!s_isSafeName(company) || !s_isSafeName(product)) {
		alert("failed to open registry: %s", "invalid company or product name");
		return false;
	}
	const char* home = s_homeDirectory();
	if (!home) {
		alert("failed to open registry: %s", "no home directory");
		return false;
	}
	size_t      homeLength = strlen(home);
	const char* separator = homeLength && home[homeLength - 1] == '/' ? "" : "/";
	char        folder[kPathSize];
	char        path[kPathSize];
	if (!s_formatPath(folder, "%s%s.orvalis", home, separator, "", "") ||
		!s_formatPath(path, "%s%s.orvalis/registry_%s_%s", home, separator, company, product)) {
		alert("failed to open registry: %s", strerror(ENAMETOOLONG));
		return false;
	}
	if (access(folder, F_OK) != 0) {
		mkdir(folder, 0700); // a failure shows when the file is written
	}
	// The close above may have failed and left its path: this one replaces it.
	delete[] m_pPath;
	m_pPath = new (std::nothrow) char[strlen(path) + 1];
	if (!m_pPath) {
		alert("failed to open registry: %s", strerror(ENOMEM));
		return false;
	}
	strcpy(m_pPath, path);
	m_bDamaged = false;
	if (access(path, F_OK) != 0) {
		return true;
	}
	FILE* file = openRegularFile(path);
	if (!file) {
		const int error = errno;
		// A pipe, a device or a folder in the file's place is never written over.
		if (error == EINVAL || error == EISDIR) {
			m_forget();
		}
		alert("failed to open registry: %s", error == EINVAL ? "not a regular file" : strerror(error));
		return false;
	}
	m_freeEntries();
	int result = registryReadEntries(file, &m_pHead);
	int error = errno;
	fclose(file);
	if (result == RR_FAILED) {
		// Half a file must never be written back over the whole one.
		m_forget();
		alert("failed to read registry: %s", strerror(error ? error : EIO));
		return false;
	}
	m_bDamaged = result == RR_DAMAGED;
	return true;
}

bool HUnixSystemRegistry::m_writeFile() {
	std::string path = m_pPath;
	// What could not be read is kept beside the new file before it goes.
	if (m_bDamaged && !s_replaceFile(path + ".bad", s_temporaryPattern(path, kBadSavingWord), s_copyBytes, m_pPath)) {
		return false;
	}
	if (!s_replaceFile(path, s_temporaryPattern(path, kSavingWord), s_writeEntries, m_pHead)) {
		return false;
	}
	m_bDamaged = false;
	s_removeStaleTemporaries(path);
	return true;
}

bool HUnixSystemRegistry::close() {
	if (!m_pPath) {
		m_freeEntries();
		return true;
	}
	if (m_pHead) {
		// On failure entries and path stay for the next close (the one at exit).
		if (!m_writeFile()) {
			return false;
		}
		m_freeEntries();
	}
	delete[] m_pPath;
	m_pPath = nullptr;
	m_bDamaged = false;
	return true;
}

HRegistryEntry* HUnixSystemRegistry::m_find(const char* key) const {
	if (!key) {
		return nullptr;
	}
	for (HRegistryEntry* entry = m_pHead; entry; entry = entry->m_pNext) {
		if (strcmp(entry->m_pName, key) == 0) {
			return entry;
		}
	}
	return nullptr;
}

void HUnixSystemRegistry::m_freeEntries() {
	registryFreeEntries(m_pHead);
	m_pHead = nullptr;
}

void HUnixSystemRegistry::m_forget() {
	m_freeEntries();
	delete[] m_pPath;
	m_pPath = nullptr;
}

bool HUnixSystemRegistry::getString(const char* key, char* buffer, int size) {
	const HRegistryEntry* entry = m_find(key);
	if (!entry || !buffer || size < 1) {
		return false;
	}
	// The data always ends in an extra 0, so the copy stops within it.
	int i = 0;
	for (; i < size - 1 && entry->m_pData[i]; ++i) {
		buffer[i] = static_cast<char>(entry->m_pData[i]);
	}
	memset(buffer + i, 0, static_cast<size_t>(size - i));
	return true;
}

bool HUnixSystemRegistry::setValue(const char* key, const void* data, int length) {
	// A name the reader would refuse would take every entry after it along.
	if (!key || strlen(key) >= kRegistryNameSize || length < 0 || (!data && length > 0)) {
		return false;
	}
	HRegistryEntry* entry = m_find(key);
	if (entry) {
		return registrySetData(entry, data, length);
	}
	entry = registryNewEntry(key, data, length);
	if (!entry) {
		return false;
	}
	entry->m_pNext = m_pHead;
	m_pHead = entry;
	return true;
}

bool HUnixSystemRegistry::getValue(const char* key, void* buffer, int maxLength, int* outLength) {
	const HRegistryEntry* entry = m_find(key);
	if (!entry) {
		return false;
	}
	int count = entry->m_iLength < maxLength ? entry->m_iLength : maxLength;
	if (count < 0 || !buffer) {
		count = 0;
	}
	if (count > 0) {
		memcpy(buffer, entry->m_pData, static_cast<size_t>(count));
	}
	if (outLength) {
		*outLength = count;
	}
	return true;
}

bool HUnixSystemRegistry::setValueInt(const char* key, const void* data, int length) {
	return setValue(key, data, length);
}

// The one store of the process. It lives in static storage and is never
// destroyed, only closed at exit, so that it stays usable by whatever runs
// after the handler.
static void s_closeSystemRegistry() {
	getSystemRegistry()->close();
}

HSystemRegistry* getSystemRegistry() {
	alignas(HUnixSystemRegistry) static unsigned char storage[sizeof(HUnixSystemRegistry)];
	static HUnixSystemRegistry*                       s_pRegistry = nullptr;
	if (!s_pRegistry) {
		s_pRegistry = new (storage) HUnixSystemRegistry();
		atexit(s_closeSystemRegistry);
	}
	return s_pRegistry;
}
