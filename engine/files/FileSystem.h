// HFileSystem: a named place that lends out files from a fixed table of slots
// (a directory, or the resource archive).
#pragma once

#include <cstdint>

#include "engine/core/File.h"

class HFileSystem : public HFileOwner {
public:
	enum {
		PATH_SIZE = 1024, // bytes of the root path, terminator included
		MAX_FILES = 16    // files a file system lends at the same time
	};

	HFileSystem();
	virtual ~HFileSystem();

	virtual bool    init(const char* path); // true; the base stores nothing
	virtual void    shutdown() {}
	virtual bool    fileExists(const char* name) = 0;
	virtual HFile*  openFileForRead(const char* name) = 0;  // null on failure
	virtual HFile*  openFileForWrite(const char* name) = 0; // null on failure
	virtual int32_t getFileTime(const char* name) = 0;      // seconds since 1970, 0 when unknown

	const char* getPath() const { return m_szPath; }

protected:
	char m_szPath[PATH_SIZE];
};
