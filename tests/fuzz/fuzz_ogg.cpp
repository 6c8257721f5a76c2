// Fuzz target: an Ogg Vorbis file held in memory, decoded whole by the sample
// loader, then streamed as music with a loop start taken from its first bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/audio/OGGLoader.h"
#include "engine/audio/OggVorbisAudioStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	if (size == 0 || size > (1u << 20)) {
		return 0;
	}
	const int32_t        length = static_cast<int32_t>(size);
	HAudioSampleTemplate sample;
	if (HOGGLoader::decode(data, length, &sample, 16, 22050)) {
		free(sample.m_pData);
	}

	int32_t loopStart = 0;
	memcpy(&loopStart, data, size < sizeof(loopStart) ? size : sizeof(loopStart));
	loopStart %= 100000;
	HOggVorbisAudioStream stream;
	if (stream.open() && stream.setStream(data, length, 16, 22050, loopStart)) {
		stream.getLength();
		static uint8_t out[16384];
		for (int i = 0; i < 4; ++i) {
			stream.readNextChunk(out, sizeof(out));
		}
		stream.rewind();
		stream.readNextChunk(out, 1000);
	}
	stream.close();
	return 0;
}
