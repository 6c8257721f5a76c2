// The blend equation written out plainly, one pixel at a time, as the
// yardstick for the renderer's table-free and vector paths.
#pragma once

#include <cstdint>
#include <ostream>

#include "engine/video/Blend.h"

// For each channel, how many bits it has and where its lowest bit sits in the 16-bit pixel.
struct RefFormat {
	int bits[3]; // red, green, blue
	int shift[3];
};

// Used by the test framework to print a format, e.g. "bits 565 shifts 11,5,0"; the bit counts are
// printed without separators.
inline void PrintTo(const RefFormat& f, std::ostream* os) {
	*os << "bits " << f.bits[0] << f.bits[1] << f.bits[2] << " shifts " << f.shift[0] << "," << f.shift[1] << ","
		<< f.shift[2];
}

// Maps an alpha source code to 0..255: 0 none, 1 full, 2 the pixel's alpha, 3 its inverse, 4/5
// constant A and its inverse, 6/7 constant B and its inverse. Unknown codes give 255.
inline int refAlpha(int source, int a, const HBlendParams& p) {
	switch (source) {
		case 0: return 0;
		case 1: return 255;
		case 2: return a;
		case 3: return 255 - a;
		case 4: return p.uConstantA;
		case 5: return 255 - p.uConstantA;
		case 6: return p.uConstantB;
		case 7: return 255 - p.uConstantB;
		default: return 255;
	}
}

// Like refAlpha but without the pixel's alpha: 0 none, 1 full, 2/3 constant A and its inverse, 4/5
// constant B and its inverse.
inline int refParam(int source, const HBlendParams& p) {
	switch (source) {
		case 0: return 0;
		case 1: return 255;
		case 2: return p.uConstantA;
		case 3: return 255 - p.uConstantA;
		case 4: return p.uConstantB;
		case 5: return 255 - p.uConstantB;
		default: return 255;
	}
}

// Alpha over: the source weighted by alpha, the destination by 255 - alpha, added, with no
// inversion.
inline bool refIsStandard(const HBlendParams& p) {
	return p.iSrcAlphaSource == 2 && p.iSrcFactorSource == 1 && p.iSrcInvert == 0 && p.iDstAlphaSource == 3 &&
			p.iDstFactorSource == 1 && p.iDstInvert == 0 && p.iOperation == 0;
}

// One pixel as the equation defines it; threshold is hint 0 being set.
inline uint16_t refBlend(const HBlendParams& p, const RefFormat& f, bool threshold, uint16_t s, uint16_t d, int a) {
	// Only the standard blend gets exact shortcuts: threshold mode takes the source at alpha 128
	// and above, and alpha 255 and 0 return a pixel unchanged.
	if (refIsStandard(p)) {
		if (threshold) {
			return a >= 128 ? s : d;
		}
		if (a == 255) {
			return s;
		}
		if (a == 0) {
			return d;
		}
	}
	// F is the product of two values of 0..255, so it ranges to 65025 = 255 * 255; inversion
	// subtracts from that. Alpha 128 with factor 255 gives F = 32640, about half.
	long long F = (long long)refAlpha(p.iSrcAlphaSource, a, p) * refParam(p.iSrcFactorSource, p);
	if (p.iSrcInvert == 1) {
		F = 65025 - F;
	}
	long long G = (long long)refAlpha(p.iDstAlphaSource, a, p) * refParam(p.iDstFactorSource, p);
	if (p.iDstInvert == 1) {
		G = 65025 - G;
	}
	long long out = 0;
	for (int c = 0; c < 3; ++c) {
		// A channel's largest value: 31 for 5 bits, 63 for 6.
		const long long max = (1LL << f.bits[c]) - 1;
		// The channel is scaled by F / 65025, truncating: red 31 with F = 32640 gives 1011840 /
		// 65025 = 15.
		const long long sc = ((s >> f.shift[c]) & max) * F / 65025;
		const long long dc = ((d >> f.shift[c]) & max) * G / 65025;
		long long       r;
		// Operations: 0 adds, 1 multiplies and divides by 255, 2 and 3 subtract one way or the
		// other, and any other code gives 0.
		switch (p.iOperation) {
			case 0: r = sc + dc; break;
			case 1: r = sc * dc / 255; break;
			case 2: r = sc - dc; break;
			case 3: r = dc - sc; break;
			default: r = 0; break;
		}
		// Results are clamped to the channel's range: two 5-bit values of 20 add to 40 and become
		// 31.
		if (r < 0) {
			r = 0;
		}
		if (r > max) {
			r = max;
		}
		out |= r << f.shift[c];
	}
	return uint16_t(out);
}

// The blit loop around it: alpha 0 keeps the screen pixel under every blend.
inline uint16_t refBlendOrKeep(const HBlendParams& p, const RefFormat& f, bool threshold, uint16_t s, uint16_t d,
							   int a) {
	// Alpha 0 returns the screen pixel before refBlend is reached, whatever the blend parameters.
	return a == 0 ? d : refBlend(p, f, threshold, s, d, a);
}

inline void refApplyFormat(const RefFormat& f) {
	// Sets the renderer's pixel layout to this format, passing the three bit counts and then the
	// three shifts.
	setPixelFormat(f.bits[0], f.bits[1], f.bits[2], f.shift[0], f.shift[1], f.shift[2]);
}

// 565: red in bits 11..15, green in 5..10, blue in 0..4. 555 puts red at 10. BGR565 swaps red and
// blue.
const RefFormat REF_565 = { { 5, 6, 5 }, { 11, 5, 0 } };
const RefFormat REF_555 = { { 5, 5, 5 }, { 10, 5, 0 } };
const RefFormat REF_BGR565 = { { 5, 6, 5 }, { 0, 5, 11 } };

// Initialised by position, so its values follow the declaration order of HBlendParams' fields.
const HBlendParams REF_ALPHA_OVER = { 2, 1, 0, 255, 3, 1, 0, 255, 0 };
