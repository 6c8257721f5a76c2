// HTGALoader: uncompressed TGA pictures (true colour of 15, 16, 24 or 32 bits,
// or one byte a pixel), and the writer that makes them.
#pragma once

#include <vector>

#include "engine/image/ImageLoader.h"

class HTGALoader : public HImageLoader {
public:
	bool loadFromMemory(const uint8_t* data, size_t size, const char* name) override;

	// Format-2 images become 32-bit true colour, format-3 16-bit true colour
	// and format-1 8-bit grey, bottom row first. Sizes above 32767 are refused.
	static bool encode(const HImage* image, std::vector<uint8_t>& out);
	static bool write(HFileSystem* fileSystem, const char* name, const HImage* image);
};
