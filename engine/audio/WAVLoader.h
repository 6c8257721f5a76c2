// HWAVLoader: PCM RIFF/WAVE files with the canonical 44-byte header, 8 or 16
// bits, converted to the bits asked for.
#pragma once

#include "engine/audio/AudioSampleLoader.h"

class HWAVLoader : public HAudioSampleLoader {
public:
	enum { HEADER_SIZE = 44 };

	HWAVLoader();
	~HWAVLoader() override;

	bool loadAudioSample(HFileSystem* fileSystem, const char* name, HAudioSampleTemplate* out, int32_t bits,
						 int32_t rate) override;

	// The same from a whole file in memory.
	static bool decode(const uint8_t* file, int32_t size, const char* name, HAudioSampleTemplate* out, int32_t bits,
					   int32_t rate);
};
