// Decoded pictures converted to 16-bit surfaces with dithering and colour key.
#include "engine/video/SurfaceFromImage.h"

#include <cstring>
#include <new>

#include "engine/image/Image.h"
#include "engine/video/RendererLanes.h"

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

// One channel of eight pixels in 16-bit lanes, dithered as s_dither does:
// the threshold lanes added, capped, the two extra bits dropped and the
// result moved to the channel's place in the pixel.
inline __m128i s_ditherLanes(__m128i channel, __m128i thresholds, __m128i down, __m128i top, __m128i shift) {
	const __m128i v = _mm_min_epi16(_mm_add_epi16(_mm_srl_epi16(channel, down), thresholds), top);
	return _mm_sll_epi16(_mm_srli_epi16(v, 2), shift);
}

struct HChannelLanes {
	__m128i down, top, shift;
	HChannelLanes(int bits, int place)
		: down(_mm_cvtsi32_si128(6 - bits)), top(_mm_set1_epi16(int16_t((1 << (bits + 2)) - 1))),
		  shift(_mm_cvtsi32_si128(place)) {}
};

void s_convert32(const HImage* image, const HPixelFormat& f, H2DMemorySurface* surface, uint8_t* alpha,
				 bool& alphaUsed) {
	const int           width = image->getWidth();
	const int           height = image->getHeight();
	const uint8_t*      in = image->getPixels();
	uint16_t*           out = surface->getPixels();
	const HChannelLanes red(f.iRedBits, f.iRedShift), green(f.iGreenBits, f.iGreenShift),
			blue(f.iBlueBits, f.iBlueShift);
	const __m128i lowByte = _mm_set1_epi32(0xFF);
	const __m128i full = _mm_set1_epi16(255);
	__m128i       used = _mm_setzero_si128();
	bool          usedTail = false;
	for (int y = 0; y < height; ++y) {
		// Even columns take the row's first threshold, odd ones its second.
		const int*    row = DITHER + (y & 1) * 2;
		const __m128i thresholds = _mm_set1_epi32(row[0] | row[1] << 16);
		int           x = 0;
		for (; x + 8 <= width; x += 8, in += 32, out += 8, alpha += 8) {
			// Blue, green, red and alpha bytes of eight pixels, each in a 16-bit lane.
			const __m128i p0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
			const __m128i p1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16));
			const __m128i b = _mm_packs_epi32(_mm_and_si128(p0, lowByte), _mm_and_si128(p1, lowByte));
			const __m128i g = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(p0, 8), lowByte),
											  _mm_and_si128(_mm_srli_epi32(p1, 8), lowByte));
			const __m128i r = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(p0, 16), lowByte),
											  _mm_and_si128(_mm_srli_epi32(p1, 16), lowByte));
			const __m128i a = _mm_packs_epi32(_mm_srli_epi32(p0, 24), _mm_srli_epi32(p1, 24));
			const __m128i pixels =
					_mm_or_si128(_mm_or_si128(s_ditherLanes(r, thresholds, red.down, red.top, red.shift),
											  s_ditherLanes(g, thresholds, green.down, green.top, green.shift)),
								 s_ditherLanes(b, thresholds, blue.down, blue.top, blue.shift));
			sm_store16(out, pixels);
			// The key is the exact colour, before dithering could move it.
			const __m128i key = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi16(r, full), _mm_cmpeq_epi16(b, full)),
											  _mm_cmpeq_epi16(g, _mm_setzero_si128()));
			_mm_storel_epi64(reinterpret_cast<__m128i*>(alpha),
							 _mm_packus_epi16(_mm_andnot_si128(key, a), _mm_setzero_si128()));
			used = _mm_or_si128(used, _mm_or_si128(key, _mm_xor_si128(_mm_cmpeq_epi16(a, full), _mm_set1_epi16(-1))));
		}
		for (; x < width; ++x, in += 4, ++out, ++alpha) {
			const int blue8 = in[0], green8 = in[1], red8 = in[2], a = in[3];
			const int d = row[x & 1];
			*out = uint16_t(s_dither(red8, f.iRedBits, d) << f.iRedShift |
							s_dither(green8, f.iGreenBits, d) << f.iGreenShift |
							s_dither(blue8, f.iBlueBits, d) << f.iBlueShift);
			const bool key = red8 == 255 && green8 == 0 && blue8 == 255;
			*alpha = key ? 0 : uint8_t(a);
			usedTail |= key | (a != 255);
		}
	}
	alphaUsed = alphaUsed || usedTail || _mm_movemask_epi8(used) != 0;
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
