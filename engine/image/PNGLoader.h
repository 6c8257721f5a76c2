// HPNGLoader: PNG pictures of 8-bit palette, RGB or RGBA samples, decoded by
// libpng from memory into 32-bit images.
#pragma once

#include <png.h>

#include "engine/image/ImageLoader.h"

class HPNGLoader : public HImageLoader {
public:
	bool loadFromMemory(const uint8_t* data, size_t size, const char* name) override;
};

// libpng's callbacks over a file held in memory.
void pngReadData(png_structp png, png_bytep destination, png_size_t length);
void pngError(png_structp png, png_const_charp message);
void pngWarning(png_structp png, png_const_charp message);
