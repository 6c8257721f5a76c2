// Helpers the renderer's loops share: stepping rows by a byte pitch and
// unaligned SSE2 loads and stores of pixels and alpha bytes.
#pragma once

#include <emmintrin.h>

#include <cstdint>

inline uint16_t* sm_next(uint16_t* row, int pitch) {
	return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(row) + pitch);
}

inline const uint16_t* sm_next(const uint16_t* row, int pitch) {
	return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(row) + pitch);
}

inline __m128i sm_load8(const uint8_t* p) { // eight alpha bytes, low half
	return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

inline __m128i sm_load16(const uint16_t* p) { // eight pixels
	return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void sm_store16(uint16_t* p, __m128i v) {
	_mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

inline __m128i sm_select(__m128i mask, __m128i a, __m128i b) { // a where mask is set, else b
	return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// Copies the pixels whose alpha byte passes Test and keeps the others:
// Test::block gives 0xFF bytes for the passing bytes of eight, Test::pixel
// the same answer for one.
template <class Test>
inline void sm_maskedCopyRows(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, const uint8_t* alpha,
							  int alphaPitch, int width, int height) {
	for (int r = 0; r < height; ++r, dst = sm_next(dst, dstPitch), src = sm_next(src, srcPitch), alpha += alphaPitch) {
		int i = 0;
		for (; i + 8 <= width; i += 8) {
			const __m128i pass = Test::block(sm_load8(alpha + i));
			const int     bits = _mm_movemask_epi8(pass) & 0xFF;
			if (bits == 0) {
				continue;
			}
			const __m128i s = sm_load16(src + i);
			if (bits == 0xFF) {
				sm_store16(dst + i, s);
				continue;
			}
			// One 16-bit lane of mask per pixel.
			sm_store16(dst + i, sm_select(_mm_unpacklo_epi8(pass, pass), s, sm_load16(dst + i)));
		}
		for (; i < width; ++i) {
			if (Test::pixel(alpha[i])) {
				dst[i] = src[i];
			}
		}
	}
}
