// A file of a directory file system, over a stdio stream.
#include "engine/files/StandardFile.h"

#include <cstdio>

H_DEFINE_CLASS(HStandardFile, "HFile");

int32_t HStandardFile::read(void* buffer, int32_t length) {
	// Only a stream opened exactly in MODE_READ is read; a length of 0 or less returns 0 before
	// fread.
	if (!m_pHandle || m_iMode != MODE_READ || length <= 0) {
		return 0;
	}
	return int32_t(fread(buffer, 1, size_t(length), static_cast<FILE*>(m_pHandle)));
}

int32_t HStandardFile::write(const void* buffer, int32_t length) {
	// Writing tests the MODE_WRITE bit, so any mode that carries it passes.
	if (!m_pHandle || (m_iMode & MODE_WRITE) == 0 || length <= 0) {
		return 0;
	}
	return int32_t(fwrite(buffer, 1, size_t(length), static_cast<FILE*>(m_pHandle)));
}

int HStandardFile::rewind() {
	// Without a stream nothing moves and 0 is returned.
	if (!m_pHandle) {
		return 0;
	}
	fseek(static_cast<FILE*>(m_pHandle), 0, SEEK_SET);
	return 1;
}

void HStandardFile::flush() {
	if (m_pHandle) {
		fflush(static_cast<FILE*>(m_pHandle));
	}
}
