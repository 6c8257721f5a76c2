// Music decoded on demand from an Ogg Vorbis file in memory, looping from a chosen frame.
#include "engine/audio/OggVorbisAudioStream.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/core/Messages.h"

HOggVorbisAudioStream::HOggVorbisAudioStream() : m_pDecoder(nullptr), m_iBitstream(0), m_bDecoderOpen(0) {
	m_mutex.create();
}

HOggVorbisAudioStream::~HOggVorbisAudioStream() {
	close();
	m_mutex.destroy();
}

int32_t HOggVorbisAudioStream::open() {
	close();
	m_pDecoder = static_cast<OggVorbis_File*>(calloc(1, sizeof(OggVorbis_File)));
	m_bDecoderOpen = 0;
	return m_pDecoder != nullptr;
}

void HOggVorbisAudioStream::close() {
	if (!m_pDecoder) {
		return;
	}
	if (m_bDecoderOpen) {
		ov_clear(m_pDecoder);
	}
	free(m_pDecoder);
	m_pDecoder = nullptr;
	m_bDecoderOpen = 0;
}

bool HOggVorbisAudioStream::setStream(const uint8_t* data, int32_t size, int32_t bits, int32_t rate,
									  int32_t loopStart) {
	// A second stream replaces the first: its decoder goes before the data
	// it reads from is forgotten.
	if (m_bDecoderOpen) {
		ov_clear(m_pDecoder);
		m_bDecoderOpen = 0;
	}
	HCompressedAudioStream::setStream(data, size, bits, rate, loopStart);
	if (!m_pDecoder || !m_pData) {
		debugPrint("HOVAudioStream::setStream - ov_open_callbacks failed");
		return false;
	}
	const ov_callbacks callbacks = { oggReadCallback, oggSeekCallback, oggCloseCallback, oggTellCallback };
	if (ov_open_callbacks(this, m_pDecoder, nullptr, 0, callbacks) < 0) {
		// vorbisfile has cleared the record itself.
		debugPrint("HOVAudioStream::setStream - ov_open_callbacks failed");
		return false;
	}
	ov_comment(m_pDecoder, -1);
	const vorbis_info* info = ov_info(m_pDecoder, -1);
	if (!info || info->channels < 1) {
		ov_clear(m_pDecoder);
		debugPrint("HOVAudioStream::setStream - ov_open_callbacks failed");
		return false;
	}
	m_iChannels = info->channels;
	m_iBitstream = 0;
	m_bDecoderOpen = 1;
	return true;
}

int32_t HOggVorbisAudioStream::readNextChunk(uint8_t* buffer, int32_t length) {
	if (!m_pData || !m_bDecoderOpen || !buffer || length <= 0) {
		return 0;
	}
	m_mutex.lock();
	int32_t filled = 0;
	bool    justSeeked = false;
	while (filled < length) {
		int        bitstream = m_iBitstream;
		const long n =
				ov_read(m_pDecoder, reinterpret_cast<char*>(buffer + filled), length - filled, 0, 2, 1, &bitstream);
		m_iBitstream = bitstream;
		if (n > 0) {
			filled += static_cast<int32_t>(n);
			justSeeked = false;
		} else if (n == 0) {
			// The end of the data: go on from the loop start, unless that
			// is where the end was just met again.
			if (justSeeked || m_iLoopStart < 0 || ov_pcm_seek(m_pDecoder, m_iLoopStart) != 0) {
				break;
			}
			justSeeked = true;
		} else {
			break; // a hole or damage in the data
		}
	}
	m_mutex.unlock();
	if (filled < length) {
		memset(buffer + filled, 0, static_cast<size_t>(length - filled));
	}
	return filled;
}

void HOggVorbisAudioStream::rewind() {
	if (m_pDecoder && m_bDecoderOpen) {
		m_mutex.lock();
		ov_pcm_seek(m_pDecoder, 0);
		m_mutex.unlock();
	}
}

int32_t HOggVorbisAudioStream::getLength() {
	if (!m_pDecoder || !m_bDecoderOpen) {
		return 0;
	}
	const int64_t frames = ov_pcm_total(m_pDecoder, -1);
	if (frames <= 0 || frames > INT32_MAX) {
		return 0;
	}
	const int64_t bytes = frames * m_iChannels * 2;
	return bytes > INT32_MAX ? 0 : static_cast<int32_t>(bytes);
}

size_t HOggVorbisAudioStream::oggReadCallback(void* destination, size_t size, size_t count, void* stream) {
	if (size == 0 || !stream) {
		return 0;
	}
	// Whole items only: a part item would be consumed without being counted.
	HOggVorbisAudioStream* s = static_cast<HOggVorbisAudioStream*>(stream);
	const size_t           items = s->getBytesLeft() / size;
	return s->readData(destination, (count < items ? count : items) * size) / size;
}

int HOggVorbisAudioStream::oggSeekCallback(void* stream, ogg_int64_t offset, int whence) {
	return stream ? static_cast<HOggVorbisAudioStream*>(stream)->m_seekStream(offset, whence) : -1;
}

int HOggVorbisAudioStream::oggCloseCallback(void*) {
	return 0;
}

long HOggVorbisAudioStream::oggTellCallback(void* stream) {
	return stream ? static_cast<long>(static_cast<HOggVorbisAudioStream*>(stream)->tellData()) : -1;
}
