// HOggVorbisAudioStream: decodes an Ogg Vorbis file held in memory through
// libvorbisfile to 16-bit signed little-endian PCM, looping forever from a
// chosen frame. Pulled by the mixer as the theme music, and read whole once
// by the Ogg sample loader.
#pragma once

#include <vorbis/vorbisfile.h>

#include "engine/audio/CompressedAudioStream.h"

class HOggVorbisAudioStream : public HCompressedAudioStream {
public:
	HOggVorbisAudioStream();
	~HOggVorbisAudioStream() override; // releases a decoder still open

	int32_t open() override; // allocates the decoder record
	void    close() override;
	int32_t readNextChunk(uint8_t* buffer, int32_t length) override; // bytes decoded
	void    rewind() override;
	bool    setStream(const uint8_t* data, int32_t size, int32_t bits, int32_t rate, int32_t loopStart) override;
	int32_t getLength() override; // 0 when unknown or too large

	bool isDecoderOpen() const { return m_bDecoderOpen != 0; }

	// libvorbisfile's callbacks; the data source is the stream.
	static size_t oggReadCallback(void* destination, size_t size, size_t count, void* stream);
	static int    oggSeekCallback(void* stream, ogg_int64_t offset, int whence);
	static int    oggCloseCallback(void* stream);
	static long   oggTellCallback(void* stream);

private:
	OggVorbis_File* m_pDecoder;
	int32_t         m_iBitstream;
	uint8_t         m_bDecoderOpen;
};
