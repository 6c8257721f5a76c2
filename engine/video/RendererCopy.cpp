// The renderer's opaque and colour-keyed copy row loops.
#include "engine/video/Renderer.h"

#include <emmintrin.h>

#include "engine/video/RendererLanes.h"

#include <cstring>

namespace {

// Rows of sprites and tiles are short, where a library call per row costs
// more than the copy: blocks of eight, the last one overlapping the one
// before it (source and destination are different buffers).
inline void sm_copyShortRow(uint16_t* dst, const uint16_t* src, int width) {
	if (width < 8) {
		for (int i = 0; i < width; ++i) {
			dst[i] = src[i];
		}
		return;
	}
	int i = 0;
	for (; i + 8 <= width; i += 8) {
		sm_store16(dst + i, sm_load16(src + i));
	}
	if (i < width) {
		sm_store16(dst + width - 8, sm_load16(src + width - 8));
	}
}

} // namespace

void sm_copyRows16(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, int width, int height) {
	if (width <= 0) {
		return;
	}
	for (int r = 0; r < height; ++r, dst = sm_next(dst, dstPitch), src = sm_next(src, srcPitch)) {
		if (width <= 128) {
			sm_copyShortRow(dst, src, width);
		} else {
			std::memcpy(dst, src, size_t(width) * sizeof(uint16_t));
		}
	}
}

void sm_copyOpaqueRows16(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, const uint8_t* alpha,
						 int alphaPitch, int width, int height) {
	struct Opaque {
		static __m128i block(__m128i a8) { return _mm_cmpeq_epi8(a8, _mm_set1_epi8(char(0xFF))); }
		static bool    pixel(uint8_t a) { return a == 255; }
	};
	sm_maskedCopyRows<Opaque>(dst, dstPitch, src, srcPitch, alpha, alphaPitch, width, height);
}
