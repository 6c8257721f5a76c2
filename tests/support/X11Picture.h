// What an X server shows, read back as 8-bit RGB, and written as a PNG: for
// the tests that look at a real window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 0xRRGGBB pixels, rows top first.
struct X11Picture {
	int                   width = 0;
	int                   height = 0;
	std::vector<uint32_t> pixels;

	uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
	bool     operator==(const X11Picture& other) const {
			return width == other.width && height == other.height && pixels == other.pixels;
	}
	bool operator!=(const X11Picture& other) const { return !(*this == other); }
};

// The area (x, y, width, height) of a drawable of the display (a Display*);
// empty when the server refuses it (off the drawable, or no such drawable).
X11Picture readX11Area(void* display, unsigned long drawable, int x, int y, int width, int height);

// An 8-bit RGB PNG; false when the file cannot be written.
bool writePng(const std::string& path, const X11Picture& picture);
