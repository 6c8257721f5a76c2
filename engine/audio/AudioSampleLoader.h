// HAudioSampleLoader: decodes one sound file of a file system into a new
// sample; on success the caller owns the template's data (free it with free).
#pragma once

#include <cstdint>

#include "engine/audio/AudioSampleTemplate.h"

class HFileSystem;

class HAudioSampleLoader {
public:
	HAudioSampleLoader();
	virtual ~HAudioSampleLoader();

	virtual bool loadAudioSample(HFileSystem* fileSystem, const char* name, HAudioSampleTemplate* out, int32_t bits,
								 int32_t rate) = 0;

private:
	HAudioSampleLoader(const HAudioSampleLoader&) = delete;
	HAudioSampleLoader& operator=(const HAudioSampleLoader&) = delete;
};
