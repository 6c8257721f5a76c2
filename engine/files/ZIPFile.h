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

	int32_t getSizeLimit() const override { return m_iSizeLimit; } // what the stored bytes can inflate to

	zipEntryInfo* getEntryInfo() const { return static_cast<zipEntryInfo*>(m_pHandle); }
	bool          isInUse() const { return m_bInUse; }
	void          setInUse(bool inUse) { m_bInUse = inUse; }
	void          setSizeLimit(int32_t limit) { m_iSizeLimit = limit; }

private:
	bool    m_bInUse;
	int32_t m_iSizeLimit;
};
