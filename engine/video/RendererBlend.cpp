#include "engine/video/Renderer.h"

#include <emmintrin.h>

#include "engine/video/Blend.h"

// Eight pixels at a time in 16-bit lanes. Every channel product here is at
// most 255 x 255, so it fits an unsigned 16-bit lane, and x / 255 for any
// 16-bit x is exactly (x * 0x8081) >> 23, the high half shifted by 7.

namespace {

inline __m128i sm_div255(__m128i x) {
	return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7);
}

inline __m128i sm_load8(const uint8_t* p) {
	return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

inline __m128i sm_load16(const uint16_t* p) {
	return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void sm_store16(uint16_t* p, __m128i v) {
	_mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

inline __m128i sm_select(__m128i mask, __m128i a, __m128i b) {
	return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

struct HChannel {
	__m128i		shift;
	__m128i		mask;
};

template <int Op>
inline __m128i sm_blendChannel(__m128i s, __m128i d, __m128i ws, __m128i wd, const HChannel& ch) {
	__m128i sc = _mm_and_si128(_mm_srl_epi16(s, ch.shift), ch.mask);
	__m128i dc = _mm_and_si128(_mm_srl_epi16(d, ch.shift), ch.mask);
	sc = sm_div255(_mm_mullo_epi16(sc, ws));
	dc = sm_div255(_mm_mullo_epi16(dc, wd));
	__m128i r;
	if (Op == 0) {
		r = _mm_min_epi16(_mm_add_epi16(sc, dc), ch.mask);
	} else if (Op == 1) {
		r = sm_div255(_mm_mullo_epi16(sc, dc));    // never above the channel maximum
	} else if (Op == 2) {
		r = _mm_subs_epu16(sc, dc);                // saturates at 0, as the clamp does
	} else {
		r = _mm_subs_epu16(dc, sc);
	}
	return _mm_sll_epi16(r, ch.shift);
}

void sm_scalarRow(uint16_t* dst, const uint16_t* src, const uint8_t* alpha, int from, int count) {
	for (int i = from; i < count; ++i) {
		const uint8_t a = alpha ? alpha[i] : 255;
		if (a != 0) {
			dst[i] = sm_blendPixels16(src[i], dst[i], a);
		}
	}
}

void sm_thresholdRow(uint16_t* dst, const uint16_t* src, const uint8_t* alpha, int count) {
	if (!alpha) {
		for (int i = 0; i < count; ++i) {
			dst[i] = src[i];
		}
		return;
	}
	const __m128i zero = _mm_setzero_si128();
	int i = 0;
	for (; i + 8 <= count; i += 8) {
		const __m128i high = _mm_cmplt_epi8(sm_load8(alpha + i), zero);   // bit 7 set
		const int bits = _mm_movemask_epi8(high) & 0xFF;
		if (bits == 0) {
			continue;
		}
		const __m128i s = sm_load16(src + i);
		if (bits == 0xFF) {
			sm_store16(dst + i, s);
			continue;
		}
		sm_store16(dst + i, sm_select(_mm_unpacklo_epi8(high, high), s, sm_load16(dst + i)));
	}
	for (; i < count; ++i) {
		if (alpha[i] & 0x80) {
			dst[i] = src[i];
		}
	}
}

// Both weights are base + slope * a; Standard is the alpha-over state, where
// a run of alpha 255 is a plain copy.
template <int Op, bool Standard>
void sm_linearRow(uint16_t* dst, const uint16_t* src, const uint8_t* alpha, int count,
				  const HBlendState& st, const HPixelFormat& f) {
	const __m128i	zero = _mm_setzero_si128();
	const __m128i	ones = _mm_set1_epi8(char(0xFF));
	const __m128i	full = _mm_set1_epi16(255);
	const __m128i	srcBase = _mm_set1_epi16(short(st.iSrcBase));
	const __m128i	srcSlope = _mm_set1_epi16(short(st.iSrcSlope));
	const __m128i	dstBase = _mm_set1_epi16(short(st.iDstBase));
	const __m128i	dstSlope = _mm_set1_epi16(short(st.iDstSlope));
	const HChannel	red = { _mm_cvtsi32_si128(f.iRedShift), _mm_set1_epi16(short(f.iRedMax)) };
	const HChannel	green = { _mm_cvtsi32_si128(f.iGreenShift), _mm_set1_epi16(short(f.iGreenMax)) };
	const HChannel	blue = { _mm_cvtsi32_si128(f.iBlueShift), _mm_set1_epi16(short(f.iBlueMax)) };

	int i = 0;
	for (; i + 8 <= count; i += 8) {
		__m128i a = full;
		__m128i keep = zero;
		if (alpha) {
			const __m128i a8 = sm_load8(alpha + i);
			const int clear = _mm_movemask_epi8(_mm_cmpeq_epi8(a8, zero)) & 0xFF;
			if (clear == 0xFF) {
				continue;
			}
			if (Standard && clear == 0 && (_mm_movemask_epi8(_mm_cmpeq_epi8(a8, ones)) & 0xFF) == 0xFF) {
				sm_store16(dst + i, sm_load16(src + i));
				continue;
			}
			a = _mm_unpacklo_epi8(a8, zero);
			keep = _mm_cmpeq_epi16(a, zero);
		}
		__m128i ws, wd;
		if (Standard) {
			ws = a;
			wd = _mm_sub_epi16(full, a);
		} else {
			ws = _mm_add_epi16(srcBase, _mm_mullo_epi16(a, srcSlope));
			wd = _mm_add_epi16(dstBase, _mm_mullo_epi16(a, dstSlope));
		}
		const __m128i s = sm_load16(src + i);
		const __m128i d = sm_load16(dst + i);
		__m128i out = sm_blendChannel<Op>(s, d, ws, wd, red);
		out = _mm_or_si128(out, sm_blendChannel<Op>(s, d, ws, wd, green));
		out = _mm_or_si128(out, sm_blendChannel<Op>(s, d, ws, wd, blue));
		sm_store16(dst + i, sm_select(keep, d, out));
	}
	sm_scalarRow(dst, src, alpha, i, count);
}

}  // namespace

void sm_blendRow16(uint16_t* dst, const uint16_t* src, const uint8_t* alpha, int count) {
	if (count <= 0) {
		return;
	}
	const HBlendState&	st = sm_getBlendState();
	const HPixelFormat&	f = getPixelFormat();
	if (st.iFastPath == BLEND_FAST_THRESHOLD) {
		sm_thresholdRow(dst, src, alpha, count);
		return;
	}
	// The lanes hold channels of up to 8 bits; other states and formats take
	// the plain per-pixel equation.
	const bool narrow = f.iRedBits <= 8 && f.iGreenBits <= 8 && f.iBlueBits <= 8;
	if (!st.bLinear || !narrow) {
		sm_scalarRow(dst, src, alpha, 0, count);
		return;
	}
	switch (st.params.iOperation) {
		case 0:
			if (st.iFastPath == BLEND_FAST_STANDARD) {
				sm_linearRow<0, true>(dst, src, alpha, count, st, f);
			} else {
				sm_linearRow<0, false>(dst, src, alpha, count, st, f);
			}
			break;
		case 1: sm_linearRow<1, false>(dst, src, alpha, count, st, f); break;
		case 2: sm_linearRow<2, false>(dst, src, alpha, count, st, f); break;
		case 3: sm_linearRow<3, false>(dst, src, alpha, count, st, f); break;
		default: sm_scalarRow(dst, src, alpha, 0, count); break;
	}
}
