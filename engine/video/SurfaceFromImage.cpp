// Decoded pictures converted to 16-bit surfaces with dithering and colour key.
#include "engine/video/SurfaceFromImage.h"

#include <cstring>
#include <new>

#include "engine/image/Image.h"

namespace {

// Added to a channel carried with two extra bits, indexed by
// (y & 1) * 2 + (x & 1).
const int DITHER[4] = { 0, 2, 3, 1 };

// A channel of 8 bits down to bits of its own: two bits more are kept, the
// dither threshold is added, capped so white stays white, and the two dropped.
inline int s_dither(int channel, int bits, int threshold) {
	const int top = (1 << (bits + 2)) - 1;
	int       v = (channel >> (6 - bits)) + threshold;
	if (v > top) {
		v = top;
	}
	return v >> 2;
}

bool s_usable(const HPixelFormat& f) {
	const auto ok = [](int bits, int shift) { return (bits == 5 || bits == 6) && shift >= 0 && shift + bits <= 16; };
	return ok(f.iRedBits, f.iRedShift) && ok(f.iGreenBits, f.iGreenShift) && ok(f.iBlueBits, f.iBlueShift);
}

// Every channel value at every threshold, already in its place in the pixel:
// a pixel is then three lookups or'ed together.
struct HDitherTables {
	uint16_t red[4][256];
	uint16_t green[4][256];
	uint16_t blue[4][256];

	explicit HDitherTables(const HPixelFormat& f) {
		for (int d = 0; d < 4; ++d) {
			for (int c = 0; c < 256; ++c) {
				red[d][c] = uint16_t(s_dither(c, f.iRedBits, d) << f.iRedShift);
				green[d][c] = uint16_t(s_dither(c, f.iGreenBits, d) << f.iGreenShift);
				blue[d][c] = uint16_t(s_dither(c, f.iBlueBits, d) << f.iBlueShift);
			}
		}
	}
};

void s_convert32(const HImage* image, const HPixelFormat& f, H2DMemorySurface* surface, uint8_t* alpha,
				 bool& alphaUsed) {
	const int           width = image->getWidth();
	const int           height = image->getHeight();
	const uint8_t*      in = image->getPixels();
	uint16_t*           out = surface->getPixels();
	const HDitherTables t(f);
	bool                used = false;
	for (int y = 0; y < height; ++y) {
		// Even columns take the row's first threshold, odd ones its second.
		const int*      row = DITHER + (y & 1) * 2;
		const uint16_t* r0 = t.red[row[0]];
		const uint16_t* g0 = t.green[row[0]];
		const uint16_t* b0 = t.blue[row[0]];
		const uint16_t* r1 = t.red[row[1]];
		const uint16_t* g1 = t.green[row[1]];
		const uint16_t* b1 = t.blue[row[1]];
		for (int x = 0; x < width; ++x, in += 4, ++out, ++alpha) {
			const int blue = in[0], green = in[1], red = in[2], a = in[3];
			*out = (x & 1) ? uint16_t(r1[red] | g1[green] | b1[blue]) : uint16_t(r0[red] | g0[green] | b0[blue]);
			// The key is the exact colour, before dithering could move it.
			const bool key = red == 255 && green == 0 && blue == 255;
			*alpha = key ? 0 : uint8_t(a);
			used |= key | (a != 255);
		}
	}
	alphaUsed = alphaUsed || used;
}

// A 16-bit picture keeps five bits a channel; on a 6-bit green the low bit
// stays 0. No dithering.
void s_convert16(const HImage* image, const HPixelFormat& f, H2DMemorySurface* surface, uint8_t* alpha,
				 bool& alphaUsed) {
	const int64_t  count = int64_t(image->getWidth()) * image->getHeight();
	const uint8_t* in = image->getPixels();
	uint16_t*      out = surface->getPixels();
	const uint16_t magenta = mapColour16(f, 255, 0, 255);
	const int      greenUp = f.iGreenBits - 5;
	for (int64_t i = 0; i < count; ++i, in += 2) {
		const unsigned v = unsigned(in[0]) | unsigned(in[1]) << 8;
		const unsigned red = (v >> 1) & 31;
		const unsigned green = ((v >> 6) & 31) << greenUp;
		const unsigned blue = v >> 11;
		out[i] = uint16_t(red << f.iRedShift | green << f.iGreenShift | blue << f.iBlueShift);
		if (out[i] == magenta) {
			alpha[i] = 0;
			alphaUsed = true;
		}
	}
}

} // namespace

uint16_t mapColour16(const HPixelFormat& f, int red, int green, int blue) {
	return uint16_t(((red & 255) >> (8 - f.iRedBits)) << f.iRedShift |
					((green & 255) >> (8 - f.iGreenBits)) << f.iGreenShift |
					((blue & 255) >> (8 - f.iBlueBits)) << f.iBlueShift);
}

H2DMemorySurface* convertImageToSurface(const HImage* image, const HPixelFormat& format) {
	if (!image || !image->getPixels() || !s_usable(format)) {
		return nullptr;
	}
	const int kind = image->getFormat();
	if (kind != IMAGE_FORMAT_8BIT && kind != IMAGE_FORMAT_16BIT && kind != IMAGE_FORMAT_32BIT) {
		return nullptr;
	}
	// The size comes from a file: allocate refuses what does not fit.
	H2DMemorySurface* surface = new (std::nothrow) H2DMemorySurface;
	if (!surface) {
		return nullptr;
	}
	// An 8-bit picture gives a black surface; the others write every pixel.
	const bool allocated = kind == IMAGE_FORMAT_8BIT
			? surface->allocate(image->getWidth(), image->getHeight(), false)
			: surface->allocateUncleared(image->getWidth(), image->getHeight(), false);
	if (!allocated) {
		delete surface;
		return nullptr;
	}
	if (kind == IMAGE_FORMAT_8BIT) {
		return surface;
	}
	const size_t count = size_t(image->getWidth()) * size_t(image->getHeight());
	uint8_t*     alpha = new (std::nothrow) uint8_t[count];
	if (!alpha) {
		surface->releaseBuffers();
		delete surface;
		return nullptr;
	}
	// The 32-bit conversion writes every alpha byte; the 16-bit one only the
	// keyed ones.
	if (kind == IMAGE_FORMAT_16BIT) {
		std::memset(alpha, 255, count);
	}
	bool alphaUsed = false;
	if (kind == IMAGE_FORMAT_32BIT) {
		s_convert32(image, format, surface, alpha, alphaUsed);
	} else {
		s_convert16(image, format, surface, alpha, alphaUsed);
	}
	// A wholly opaque surface keeps no alpha, so its blits take the copy paths.
	if (alphaUsed) {
		surface->setAlpha(alpha);
	} else {
		delete[] alpha;
	}
	return surface;
}
