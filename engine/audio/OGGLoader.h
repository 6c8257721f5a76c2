// HOGGLoader: an Ogg Vorbis file decoded whole, once, into 16-bit signed
// little-endian PCM at the file's own rate.
#pragma once

#include "engine/audio/AudioSampleLoader.h"

class HOGGLoader : public HAudioSampleLoader {
public:
	HOGGLoader();
	~HOGGLoader() override;

	bool loadAudioSample(HFileSystem* fileSystem, const char* name, HAudioSampleTemplate* out, int32_t bits,
						 int32_t rate) override;

	// The same from a whole file in memory.
	static bool decode(const uint8_t* file, int32_t size, HAudioSampleTemplate* out, int32_t bits, int32_t rate);
};
