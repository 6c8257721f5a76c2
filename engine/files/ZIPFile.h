// HZIPFile: one member of the resource archive, lent by HZIPFileSystem;
// every read delivers the member from its first byte.
#pragma once

#include "engine/core/File.h"
#include "engine/files/ZIPArchive.h"

class HZIPFile : public HFile {
	H_DECLARE_CLASS(HZIPFile)

public:
	HZIPFile();
	~HZIPFile() override;

	int32_t read(void* buffer, int32_t length) override;        // bytes, 0, or a negative reader code
	int32_t write(const void* buffer, int32_t length) override; // always 0
	int     rewind() override;                                  // always 0

	zipEntryInfo* getEntryInfo() const { return static_cast<zipEntryInfo*>(m_pHandle); }
	bool          isInUse() const { return m_bInUse; }
	void          setInUse(bool inUse) { m_bInUse = inUse; }

private:
	bool m_bInUse;
};
