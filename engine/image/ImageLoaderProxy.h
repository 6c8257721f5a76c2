// HImageLoaderProxy: picks the TGA, JPEG or PNG loader by the file name and
// keeps the image it decoded.
#pragma once

#include "engine/image/ImageLoader.h"

class HImageLoaderProxy : public HImageLoader {
public:
	bool load(HFileSystem* fileSystem, const char* name) override;
	bool loadFromMemory(const uint8_t* data, size_t size, const char* name) override;

	// The loader for a name: ".png" anywhere beats ".jpg" or ".jpeg", which
	// beat ".tga" (case-sensitive); null when none matches. The caller deletes it.
	static HImageLoader* createLoaderFor(const char* name);

private:
	bool m_takeFrom(HImageLoader* loader, bool loaded);
};
