// HZIPFileSystem: the resource archive read like a directory, from its path
// or from a block of memory holding the whole file; names fold ASCII case.
#pragma once

#include "engine/files/FileSystem.h"
#include "engine/files/ZIPArchive.h"
#include "engine/files/ZIPFile.h"

class HZIPFileSystem : public HFileSystem {
public:
	HZIPFileSystem();
	~HZIPFileSystem() override; // shuts down what is still mounted

	bool init(const char* path) override;
	// buffer comes from malloc; the archive owns and frees it once this
	// returns true. On false it is still the caller's.
	bool    initFromMemory(void* buffer, int64_t size);
	void    shutdown() override;
	bool    fileExists(const char* name) override;
	HFile*  openFileForRead(const char* name) override;
	HFile*  openFileForWrite(const char* name) override; // never supported
	int32_t getFileTime(const char* name) override;      // always 0

	HZipArchive* getArchive() const { return m_ppArchive ? *m_ppArchive : nullptr; }

	// A member declaring more bytes than this is not opened, so a doctored
	// archive cannot make a reader allocate its claimed size; 0 or less lifts
	// the bound (the default).
	static void setMaxMemberBytes(int64_t maxBytes);

protected:
	void m_closeFile(HFile* file) override;

private:
	HZipArchive** m_ppArchive; // the cell; null after shutdown
	HZIPFile      m_files[MAX_FILES];
};
