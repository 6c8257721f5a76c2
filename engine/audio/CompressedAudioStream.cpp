// A compressed sound file held in memory and the read position its decoder's callbacks move.
#include "engine/audio/CompressedAudioStream.h"

#include <cstdio>
#include <cstring>

#include "engine/core/Messages.h"

HCompressedAudioStream::HCompressedAudioStream() : m_iLoopStart(0), m_pCurrent(nullptr), m_pData(nullptr), m_iSize(0) {
}

HCompressedAudioStream::~HCompressedAudioStream() {
}

// A null data pointer or a size of zero or less leaves m_iSize at 0, so getBytesLeft and readData
// then yield nothing; the read position starts at the first byte and the call always returns true.
bool HCompressedAudioStream::setStream(const uint8_t* data, int32_t size, int32_t bits, int32_t rate,
									   int32_t loopStart) {
	m_pData = data;
	m_pCurrent = data;
	m_iSize = data && size > 0 ? size : 0;
	m_iBits = bits;
	m_iRate = rate;
	m_iLoopStart = loopStart;
	return true;
}

size_t HCompressedAudioStream::getBytesLeft() const {
	// A null image or a position outside it counts as nothing left, so readData copies no bytes.
	if (!m_pData || m_pCurrent < m_pData || m_pCurrent > m_pData + m_iSize) {
		return 0;
	}
	return static_cast<size_t>(m_pData + m_iSize - m_pCurrent);
}

size_t HCompressedAudioStream::readData(void* destination, size_t count) {
	if (!destination) {
		return 0;
	}
	const size_t left = getBytesLeft();
	// Reads are clamped to what remains: with 40 bytes left, a request for 100 copies 40 and
	// leaves the position at the end.
	const size_t n = count < left ? count : left;
	if (n > 0) {
		memcpy(destination, m_pCurrent, n);
		m_pCurrent += n;
	}
	return n;
}

int HCompressedAudioStream::m_seekStream(int64_t offset, int whence) {
	const int64_t size = m_iSize;
	const int64_t current = m_pCurrent - m_pData;
	int64_t       target;
	const char*   message;
	switch (whence) {
		case SEEK_SET:
			target = offset;
			message = "HCompressedAudioStream::m_seekStream - SEEK_SET out of range";
			break;
		case SEEK_CUR:
			// Kept apart from the addition so that no offset can overflow it.
			target = offset > size || offset < -size ? (offset < 0 ? -1 : size + 1) : current + offset;
			message = "HCompressedAudioStream::m_seekStream - SEEK_CUR out of range";
			break;
		case SEEK_END:
			// The offset counts back from the end.
			target = offset > size || offset < 0 ? (offset < 0 ? size + 1 : -1) : size - offset;
			message = "HCompressedAudioStream::m_seekStream - SEEK_END out of range";
			break;
		default: debugPrint("HCompressedAudioStream::m_seekStream - invalid whence '%d'", whence); return -1;
	}
	// An out-of-range target moves the position to the nearer end: with size 1000, SEEK_CUR from
	// 900 by 200 gives 1100, so the position becomes 1000 and -1 is returned.
	if (target < 0 || target > size) {
		m_pCurrent = target < 0 ? m_pData : m_pData + size;
		debugPrint("%s", message);
		return -1;
	}
	m_pCurrent = m_pData + target;
	return 0;
}

// The offset in bytes from the start of the image, as the decoder's tell callback returns it.
int64_t HCompressedAudioStream::tellData() const {
	return m_pCurrent - m_pData;
}
