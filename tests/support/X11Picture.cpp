/*
 * Reads an area of an X drawable into 0xRRGGBB pixels and writes such a picture as an 8-bit RGB
 * PNG through libpng. readX11Area takes each pixel of the server's image and rescales its red,
 * green and blue bits by the visual's masks. writePng repacks each row into three bytes per pixel
 * and hands it to libpng, whose errors come back by a long jump.
 */
#include "tests/support/X11Picture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>

// Counts the trailing zero bits; a zero mask gives 0.
static int s_lowBit(unsigned long mask) {
	int n = 0;
	while (mask && !(mask & 1)) {
		mask >>= 1;
		++n;
	}
	return n;
}

// A channel of the server's visual as 8 bits.
static uint32_t s_channel(unsigned long pixel, unsigned long mask) {
	if (!mask) {
		return 0;
	}
	const unsigned long v = (pixel & mask) >> s_lowBit(mask);
	const unsigned long max = mask >> s_lowBit(mask);
	// Rescales a channel of any width to 0..255. With mask 0xF800, max is 31, and v = 16 becomes
	// 16 * 255 / 31 = 131.
	return uint32_t(max == 255 ? v : v * 255 / max);
}

// A request the server refuses (a window gone, an area off the screen) is
// reported through the error handler, which by default ends the process.
static bool s_failed = false;
static int  s_noteError(Display*, XErrorEvent*) {
	 s_failed = true;
	 return 0;
}

X11Picture readX11Area(void* handle, unsigned long drawable, int x, int y, int width, int height) {
	X11Picture out;
	Display*   display = static_cast<Display*>(handle);
	if (!display || width <= 0 || height <= 0) {
		return out;
	}
	// The first sync flushes earlier requests so none of their errors reach s_noteError. The
	// second makes the server answer XGetImage before the previous handler is restored.
	XSync(display, False);
	s_failed = false;
	XErrorHandler previous = XSetErrorHandler(s_noteError);
	XImage*       image = XGetImage(display, drawable, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
	XSync(display, False);
	XSetErrorHandler(previous);
	if (!image) {
		return out;
	}
	// An image that came with a reported error is dropped, and the picture stays 0 x 0.
	if (!s_failed) {
		out.width = image->width;
		out.height = image->height;
		out.pixels.resize(size_t(out.width) * size_t(out.height));
		for (int row = 0; row < out.height; ++row) {
			for (int col = 0; col < out.width; ++col) {
				const unsigned long p = XGetPixel(image, col, row);
				out.pixels[size_t(row) * size_t(out.width) + size_t(col)] = s_channel(p, image->red_mask) << 16 |
						s_channel(p, image->green_mask) << 8 | s_channel(p, image->blue_mask);
			}
		}
	}
	XDestroyImage(image);
	return out;
}

// libpng reports errors by a long jump back here; nothing of C++ lives
// between the jump and its target.
static bool s_writePngRows(png_structp png, png_infop info, FILE* f, const X11Picture& picture, png_byte* row) {
	if (setjmp(png_jmpbuf(png)) != 0) {
		return false;
	}
	png_init_io(png, f);
	png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8, PNG_COLOR_TYPE_RGB,
				 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_write_info(png, info);
	for (int y = 0; y < picture.height; ++y) {
		for (int x = 0; x < picture.width; ++x) {
			const uint32_t p = picture.at(x, y);
			// Bytes go in red, green, blue order, as PNG_COLOR_TYPE_RGB expects.
			row[x * 3] = png_byte(p >> 16);
			row[x * 3 + 1] = png_byte(p >> 8);
			row[x * 3 + 2] = png_byte(p);
		}
		png_write_row(png, row);
	}
	png_write_end(png, nullptr);
	return true;
}

bool writePng(const std::string& path, const X11Picture& picture) {
	if (picture.width <= 0 || picture.height <= 0) {
		return false;
	}
	FILE* f = std::fopen(path.c_str(), "wb");
	if (!f) {
		return false;
	}
	std::vector<png_byte> row(size_t(picture.width) * 3);
	png_structp           png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop             info = png ? png_create_info_struct(png) : nullptr;
	// row is one PNG row of width * 3 bytes, reused for every row of the picture.
	const bool            ok = png && info && s_writePngRows(png, info, f, picture, row.data());
	if (png) {
		png_destroy_write_struct(&png, info ? &info : nullptr);
	}
	// fclose runs on every path once the file is open, and a failed close also fails the write.
	return std::fclose(f) == 0 && ok;
}
