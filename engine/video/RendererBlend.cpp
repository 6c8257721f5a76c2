// The renderer's blending row loops.
#include "engine/video/Renderer.h"

#include <emmintrin.h>

#include "engine/video/Blend.h"
#include "engine/video/RendererLanes.h"

// Eight pixels at a time in 16-bit lanes. Every channel product here is at
// most 255 x 255, so it fits an unsigned 16-bit lane, and x / 255 for any
// 16-bit x is exactly (x * 0x8081) >> 23, the high half shifted by 7.

namespace {

inline __m128i sm_div255(__m128i x) {
	return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7);
}

// Eight bytes from TAIL_MASK + n keep the last n lanes of a block.
const uint8_t TAIL_MASK[16] = { 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255 };

struct HChannel {
	__m128i shift;
	__m128i mask;
};

// The lane constants of one blend, made once per rectangle.
struct HLanes {
	HChannel red, green, blue;
	__m128i  srcBase, srcSlope, dstBase, dstSlope;

	HLanes(const HBlendState& st, const HPixelFormat& f)
		: red{ _mm_cvtsi32_si128(f.iRedShift), _mm_set1_epi16(short(f.iRedMax)) },
		  green{ _mm_cvtsi32_si128(f.iGreenShift), _mm_set1_epi16(short(f.iGreenMax)) },
		  blue{ _mm_cvtsi32_si128(f.iBlueShift), _mm_set1_epi16(short(f.iBlueMax)) },
		  srcBase(_mm_set1_epi16(short(st.iSrcBase))), srcSlope(_mm_set1_epi16(short(st.iSrcSlope))),
		  dstBase(_mm_set1_epi16(short(st.iDstBase))), dstSlope(_mm_set1_epi16(short(st.iDstSlope))) {}
};

template <int Op, bool Standard>
inline __m128i sm_blendChannel(__m128i s, __m128i d, __m128i ws, __m128i wd, const HChannel& ch) {
	__m128i sc = _mm_and_si128(_mm_srl_epi16(s, ch.shift), ch.mask);
	__m128i dc = _mm_and_si128(_mm_srl_epi16(d, ch.shift), ch.mask);
	sc = sm_div255(_mm_mullo_epi16(sc, ws));
	dc = sm_div255(_mm_mullo_epi16(dc, wd));
	__m128i r;
	if (Op == 0 && Standard) {
		r = _mm_add_epi16(sc, dc); // a and 255 - a never sum above the maximum
	} else if (Op == 0) {
		r = _mm_min_epi16(_mm_add_epi16(sc, dc), ch.mask);
	} else if (Op == 1) {
		r = sm_div255(_mm_mullo_epi16(sc, dc)); // never above the channel maximum
	} else if (Op == 2) {
		r = _mm_subs_epu16(sc, dc); // saturates at 0, as the clamp does
	} else {
		r = _mm_subs_epu16(dc, sc);
	}
	return _mm_sll_epi16(r, ch.shift);
}

// Blends eight pixels whose alpha is a (16-bit lanes); keep marks alpha 0.
template <int Op, bool Standard>
inline __m128i sm_blendBlock(__m128i s, __m128i d, __m128i a, __m128i keep, const HLanes& l) {
	__m128i ws, wd;
	if (Standard) {
		ws = a;
		wd = _mm_sub_epi16(_mm_set1_epi16(255), a);
	} else {
		ws = _mm_add_epi16(l.srcBase, _mm_mullo_epi16(a, l.srcSlope));
		wd = _mm_add_epi16(l.dstBase, _mm_mullo_epi16(a, l.dstSlope));
	}
	__m128i out = sm_blendChannel<Op, Standard>(s, d, ws, wd, l.red);
	out = _mm_or_si128(out, sm_blendChannel<Op, Standard>(s, d, ws, wd, l.green));
	out = _mm_or_si128(out, sm_blendChannel<Op, Standard>(s, d, ws, wd, l.blue));
	return sm_select(keep, d, out);
}

// Alpha over on eight pixels without dividing: for a channel c of up to 8
// bits and a weight w of at most 254, floor(c * w / 255) is exactly
// (c * (257 w + 1)) >> 16, one high-half multiply. The weight 255 would need
// 65536; those lanes (alpha 255 for the source, alpha 0 for the screen) come
// out 0 and take the whole pixel by mask instead.
inline __m128i sm_overChannel(__m128i s, __m128i d, __m128i ws, __m128i wd, const HChannel& ch) {
	const __m128i sc = _mm_mulhi_epu16(_mm_and_si128(_mm_srl_epi16(s, ch.shift), ch.mask), ws);
	const __m128i dc = _mm_mulhi_epu16(_mm_and_si128(_mm_srl_epi16(d, ch.shift), ch.mask), wd);
	return _mm_sll_epi16(_mm_add_epi16(sc, dc), ch.shift); // a and 255 - a never sum above the maximum
}

inline __m128i sm_overBlock(__m128i s, __m128i d, __m128i a8, __m128i clearBytes, __m128i opaqueBytes,
							const HLanes& l) {
	const __m128i a = _mm_unpacklo_epi8(a8, _mm_setzero_si128());
	const __m128i ws = _mm_add_epi16(_mm_mullo_epi16(a, _mm_set1_epi16(257)), _mm_set1_epi16(1));
	const __m128i wd = _mm_sub_epi16(_mm_set1_epi16(1), ws); // 257 (255 - a) + 1, modulo 2^16
	__m128i       out = sm_overChannel(s, d, ws, wd, l.red);
	out = _mm_or_si128(out, sm_overChannel(s, d, ws, wd, l.green));
	out = _mm_or_si128(out, sm_overChannel(s, d, ws, wd, l.blue));
	out = _mm_or_si128(out, _mm_and_si128(_mm_unpacklo_epi8(opaqueBytes, opaqueBytes), s));
	return _mm_or_si128(out, _mm_and_si128(_mm_unpacklo_epi8(clearBytes, clearBytes), d));
}

// Eight pixels with their alpha bytes in the low half of a8.
template <int Op, bool Standard>
inline void sm_alphaBlock(uint16_t* dst, const uint16_t* src, __m128i a8, const HLanes& l) {
	const __m128i zero = _mm_setzero_si128();
	const __m128i clearBytes = _mm_cmpeq_epi8(a8, zero);
	const int     clear = _mm_movemask_epi8(clearBytes) & 0xFF;
	if (clear == 0xFF) {
		return;
	}
	const __m128i s = sm_load16(src);
	if (Standard) {
		const __m128i opaqueBytes = _mm_cmpeq_epi8(a8, _mm_set1_epi8(char(0xFF)));
		const int     opaque = _mm_movemask_epi8(opaqueBytes) & 0xFF;
		if (opaque == 0xFF) {
			sm_store16(dst, s);
			return;
		}
		if ((opaque | clear) == 0xFF) {
			// Only 0 and 255 in the block: a choice, no arithmetic.
			sm_store16(dst, sm_select(_mm_unpacklo_epi8(opaqueBytes, opaqueBytes), s, sm_load16(dst)));
			return;
		}
		sm_store16(dst, sm_overBlock(s, sm_load16(dst), a8, clearBytes, opaqueBytes, l));
		return;
	}
	const __m128i a = _mm_unpacklo_epi8(a8, zero);
	sm_store16(dst, sm_blendBlock<Op, Standard>(s, sm_load16(dst), a, _mm_cmpeq_epi16(a, zero), l));
}

// Both weights are base + slope * a; Standard is alpha over, where uniform
// runs of 0 and 255 are skipped or copied sixteen pixels at a time.
template <int Op, bool Standard>
void sm_linearRows(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, const uint8_t* alpha, int alphaPitch,
				   int width, int height, const HBlendState& st, const HPixelFormat& f) {
	const HLanes  l(st, f);
	const __m128i zero = _mm_setzero_si128();
	const __m128i ones = _mm_set1_epi8(char(0xFF));
	const __m128i full = _mm_set1_epi16(255);
	const uint8_t allOpaque[8] = { 255, 255, 255, 255, 255, 255, 255, 255 };
	for (int r = 0; r < height; ++r, dst = sm_next(dst, dstPitch), src = sm_next(src, srcPitch), alpha += alphaPitch) {
		int i = 0;
		if (!alpha) {
			for (; i + 8 <= width; i += 8) {
				sm_store16(dst + i, sm_blendBlock<Op, Standard>(sm_load16(src + i), sm_load16(dst + i), full, zero, l));
			}
		} else {
			for (; i + 16 <= width; i += 16) {
				const __m128i a16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha + i));
				if (_mm_movemask_epi8(_mm_cmpeq_epi8(a16, zero)) == 0xFFFF) {
					continue;
				}
				if (Standard && _mm_movemask_epi8(_mm_cmpeq_epi8(a16, ones)) == 0xFFFF) {
					sm_store16(dst + i, sm_load16(src + i));
					sm_store16(dst + i + 8, sm_load16(src + i + 8));
					continue;
				}
				sm_alphaBlock<Op, Standard>(dst + i, src + i, a16, l);
				sm_alphaBlock<Op, Standard>(dst + i + 8, src + i + 8, _mm_srli_si128(a16, 8), l);
			}
			for (; i + 8 <= width; i += 8) {
				sm_alphaBlock<Op, Standard>(dst + i, src + i, sm_load8(alpha + i), l);
			}
		}
		if (i == width) {
			continue;
		}
		const int n = width - i;
		if (width >= 8) {
			// The last eight pixels again, with the alpha of those already
			// blended masked to 0 so that they are kept as they now are.
			const uint8_t* a = alpha ? alpha + width - 8 : allOpaque;
			sm_alphaBlock<Op, Standard>(dst + width - 8, src + width - 8,
										_mm_and_si128(sm_load8(a), sm_load8(TAIL_MASK + n)), l);
			continue;
		}
		// A row shorter than a block goes through a padded one, alpha 0 on the padding.
		alignas(16) uint16_t s8[8] = {}, d8[8] = {};
		alignas(16) uint8_t  a8[16] = {};
		for (int k = 0; k < n; ++k) {
			s8[k] = src[i + k];
			d8[k] = dst[i + k];
			a8[k] = alpha ? alpha[i + k] : 255;
		}
		sm_alphaBlock<Op, Standard>(d8, s8, sm_load8(a8), l);
		for (int k = 0; k < n; ++k) {
			dst[i + k] = d8[k];
		}
	}
}

void sm_scalarRows(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, const uint8_t* alpha, int alphaPitch,
				   int width, int height) {
	for (int r = 0; r < height; ++r, dst = sm_next(dst, dstPitch), src = sm_next(src, srcPitch), alpha += alphaPitch) {
		for (int i = 0; i < width; ++i) {
			const uint8_t a = alpha ? alpha[i] : 255;
			if (a != 0) {
				dst[i] = sm_blendPixels16(src[i], dst[i], a);
			}
		}
	}
}

// Alpha with bit 7 set copies, anything less keeps the screen.
void sm_thresholdRows(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, const uint8_t* alpha,
					  int alphaPitch, int width, int height) {
	struct HighBit {
		static __m128i block(__m128i a8) { return _mm_cmplt_epi8(a8, _mm_setzero_si128()); }
		static bool    pixel(uint8_t a) { return (a & 0x80) != 0; }
	};
	if (!alpha) {
		sm_copyRows16(dst, dstPitch, src, srcPitch, width, height);
		return;
	}
	sm_maskedCopyRows<HighBit>(dst, dstPitch, src, srcPitch, alpha, alphaPitch, width, height);
}

} // namespace

void sm_blendRows16(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, const uint8_t* alpha,
					int alphaPitch, int width, int height) {
	if (width <= 0 || height <= 0) {
		return;
	}
	if (!alpha) {
		alphaPitch = 0;
	}
	const HBlendState&  st = sm_getBlendState();
	const HPixelFormat& f = getPixelFormat();
	if (st.iFastPath == BLEND_FAST_THRESHOLD) {
		sm_thresholdRows(dst, dstPitch, src, srcPitch, alpha, alphaPitch, width, height);
		return;
	}
	// The lanes hold channels of up to 8 bits; other states and formats take
	// the plain per-pixel equation.
	const bool narrow = f.iRedBits <= 8 && f.iGreenBits <= 8 && f.iBlueBits <= 8;
	if (!st.bLinear || !narrow) {
		sm_scalarRows(dst, dstPitch, src, srcPitch, alpha, alphaPitch, width, height);
		return;
	}
	switch (st.params.iOperation) {
		case 0:
			if (st.iFastPath == BLEND_FAST_STANDARD) {
				sm_linearRows<0, true>(dst, dstPitch, src, srcPitch, alpha, alphaPitch, width, height, st, f);
			} else {
				sm_linearRows<0, false>(dst, dstPitch, src, srcPitch, alpha, alphaPitch, width, height, st, f);
			}
			break;
		case 1: sm_linearRows<1, false>(dst, dstPitch, src, srcPitch, alpha, alphaPitch, width, height, st, f); break;
		case 2: sm_linearRows<2, false>(dst, dstPitch, src, srcPitch, alpha, alphaPitch, width, height, st, f); break;
		case 3: sm_linearRows<3, false>(dst, dstPitch, src, srcPitch, alpha, alphaPitch, width, height, st, f); break;
		default: sm_scalarRows(dst, dstPitch, src, srcPitch, alpha, alphaPitch, width, height); break;
	}
}
