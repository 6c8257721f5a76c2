// The loaders' shared part: a file read whole into memory and the image kept.
#include "engine/image/ImageLoader.h"

#include <cstdlib>

#include "engine/files/FileContents.h"
#include "engine/image/Image.h"

HImageLoader::HImageLoader() : m_pImage(nullptr) {
}

HImageLoader::~HImageLoader() {
}

bool HImageLoader::load(HFileSystem* fileSystem, const char* name) {
	unload();
	if (!fileSystem || !name) {
		return false;
	}
	// An empty file is the decoder's to refuse.
	int32_t  size = 0;
	uint8_t* data = readFileContents(fileSystem, name, &size, FILE_CONTENTS_ALLOW_EMPTY);
	if (!data) {
		return false;
	}
	bool ok = loadFromMemory(data, static_cast<size_t>(size), name);
	free(data);
	return ok;
}

void HImageLoader::unload() {
	if (m_pImage) {
		m_pImage->releasePixels();
		delete m_pImage;
		m_pImage = nullptr;
	}
}

HImage* HImageLoader::getImage() const {
	return m_pImage;
}
