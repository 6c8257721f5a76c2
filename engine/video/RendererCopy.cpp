#include "engine/video/Renderer.h"

#include <emmintrin.h>

#include <cstring>

void sm_copyRow16(uint16_t* dst, const uint16_t* src, int count) {
	if (count > 0) {
		std::memcpy(dst, src, size_t(count) * sizeof(uint16_t));
	}
}

void sm_copyOpaqueRow16(uint16_t* dst, const uint16_t* src, const uint8_t* alpha, int count) {
	const __m128i full = _mm_set1_epi8(char(0xFF));
	int i = 0;
	for (; i + 8 <= count; i += 8) {
		const __m128i a8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(alpha + i));
		const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi8(a8, full)) & 0xFF;
		if (opaque == 0) {
			continue;
		}
		const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
		if (opaque == 0xFF) {
			_mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
			continue;
		}
		// Widen the byte mask to one 16-bit lane per pixel.
		const __m128i m = _mm_unpacklo_epi8(_mm_cmpeq_epi8(a8, full), _mm_cmpeq_epi8(a8, full));
		const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
		_mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_and_si128(m, s), _mm_andnot_si128(m, d)));
	}
	for (; i < count; ++i) {
		if (alpha[i] == 255) {
			dst[i] = src[i];
		}
	}
}
