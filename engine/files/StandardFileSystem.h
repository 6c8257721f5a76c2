// HStandardFileSystem: a directory on disk as a file system; lends out the
// 16 HStandardFile slots it embeds, one per open file.
#pragma once

#include "engine/files/FileSystem.h"
#include "engine/files/StandardFile.h"

class HStandardFileSystem : public HFileSystem {
public:
	HStandardFileSystem();
	~HStandardFileSystem() override; // closes nothing

	bool    init(const char* path) override; // false when the path does not fit
	void    shutdown() override;             // reports files still open
	bool    fileExists(const char* name) override;
	HFile*  openFileForRead(const char* name) override;
	HFile*  openFileForWrite(const char* name) override;
	int32_t getFileTime(const char* name) override;

protected:
	void m_closeFile(HFile* file) override;

private:
	HStandardFile* m_findFreeSlot();
	bool           m_makePath(const char* name, char* path) const; // false when it does not fit
	bool           m_open(HStandardFile* slot, const char* name, int32_t mode);
	HFile*         m_openInFreeSlot(const char* name, int32_t mode, const char* fullMessage);

	HStandardFile m_files[MAX_FILES];
};
