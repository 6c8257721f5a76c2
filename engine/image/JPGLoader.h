// HJPGLoader: JPEG pictures decoded by libjpeg from memory into 32-bit images.
#pragma once

#include "engine/image/ImageLoader.h"

class HJPGLoader : public HImageLoader {
public:
	bool loadFromMemory(const uint8_t* data, size_t size, const char* name) override;
};
