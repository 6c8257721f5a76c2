// One sound file of a file system decoded into a new sample template.
#include "engine/audio/AudioSampleLoader.h"

#include <cstdlib>

#include "engine/core/File.h"
#include "engine/files/FileSystem.h"

HAudioSampleLoader::HAudioSampleLoader() {
}

HAudioSampleLoader::~HAudioSampleLoader() {
}

bool HAudioSampleLoader::readWholeFile(HFileSystem* fileSystem, const char* name, uint8_t** outData, int32_t* outSize) {
	*outData = nullptr;
	*outSize = 0;
	HFile* file = fileSystem && name ? fileSystem->openFileForRead(name) : nullptr;
	if (!file) {
		return false;
	}
	const int32_t size = file->getSize();
	uint8_t*      data = size > 0 ? static_cast<uint8_t*>(malloc(static_cast<size_t>(size))) : nullptr;
	const bool    ok = data && file->read(data, size) == size;
	file->close();
	if (!ok) {
		free(data);
		return false;
	}
	*outData = data;
	*outSize = size;
	return true;
}
