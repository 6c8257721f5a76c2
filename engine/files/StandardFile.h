// HStandardFile: a file of a directory file system, a stdio stream held in
// one of the file system's slots.
#pragma once

#include "engine/core/File.h"

class HStandardFile : public HFile {
	H_DECLARE_CLASS(HStandardFile)

public:
	int32_t read(void* buffer, int32_t length) override;        // 0 unless opened for reading
	int32_t write(const void* buffer, int32_t length) override; // 0 unless opened for writing
	int     rewind() override;
	void    flush() override;
};
