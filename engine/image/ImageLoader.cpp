// The loaders' shared part: a file read whole into memory and the image kept.
#include "engine/image/ImageLoader.h"

#include <new>

#include "engine/core/File.h"
#include "engine/files/FileSystem.h"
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
	HFile* file = fileSystem->openFileForRead(name);
	if (!file) {
		return false;
	}
	int32_t  size = file->getSize();
	uint8_t* data = size >= 0 ? new (std::nothrow) uint8_t[size > 0 ? size : 1] : nullptr;
	if (!data || file->read(data, size) != size) {
		file->close();
		delete[] data;
		return false;
	}
	file->close();
	bool ok = loadFromMemory(data, static_cast<size_t>(size), name);
	delete[] data;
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
