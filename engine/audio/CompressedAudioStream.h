// HCompressedAudioStream: a whole compressed sound file held in memory,
// decoded on demand; keeps the read position the decoder's callbacks move
// and the mutex that keeps decoding and rewinding apart.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/audio/StreamingAudioSource.h"
#include "engine/core/Mutex.h"

class HCompressedAudioStream : public HStreamingAudioSource {
public:
	enum { NO_LOOP = -1 }; // loop start that ends the stream at the end of its data

	HCompressedAudioStream();
	~HCompressedAudioStream() override;

	virtual void rewind() = 0;
	// data is not owned: the caller frees it after the stream is closed.
	virtual bool    setStream(const uint8_t* data, int32_t size, int32_t bits, int32_t rate, int32_t loopStart);
	virtual int32_t getLength() = 0; // bytes of decoded PCM

	// The decoder's view of the memory image.
	size_t  readData(void* destination, size_t count);
	int     m_seekStream(int64_t offset, int whence); // 0, or -1 with the position clamped
	int64_t tellData() const;
	size_t  getBytesLeft() const; // from the position to the end

	int32_t getLoopStart() const { return m_iLoopStart; }

protected:
	int32_t        m_iLoopStart; // frame decoding resumes at when the data ends
	HMutex         m_mutex;
	const uint8_t* m_pCurrent;
	const uint8_t* m_pData;
	int32_t        m_iSize;
};
