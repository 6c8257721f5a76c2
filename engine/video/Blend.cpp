// The blend state and the blend equation of two 16-bit pixels.
#include "engine/video/Blend.h"

#include "engine/core/Messages.h"

namespace {

// Keeps the renderer's pixel format, blend parameters and hints as file-wide state, and applies
// the blend equation to two 16-bit pixels. sm_setBlendState stores the parameters, picks a fast
// path when they describe alpha-over (hint 0 chooses between its two modes) and derives per-side
// linear weights for the row loops. sm_setHint re-runs that derivation when a hint changes.
// sm_blendPixels16 reads both format and state, so setPixelFormat must run first: until it does,
// every channel mask is 0, and the general equation yields 0.
HPixelFormat s_format = {};
// What sm_setBlendState derives from these parameters: both weights 0.
HBlendState s_state = { { 0, 0, 0, 0, 0, 0, 0, 0, -1 }, BLEND_FAST_NONE, true, 0, 0, 0, 0 };
uint8_t     s_hints[BLEND_HINT_COUNT] = {};

// Each side's weight is an alpha value times a factor value, both 0..255, so full weight is 65025
// and inverting subtracts from it.
const unsigned FULL_WEIGHT = 255u * 255u;

// A side's weight as base + slope * a on the 0..255 scale; false when its
// factor is neither 0 nor 255, so that the weight is not a multiple of 255.
bool s_linearWeight(int alphaSource, int factorSource, int invert, int& base, int& slope) {
	const int param = sm_getBlendParam(factorSource);
	// A factor other than 0 or 255 would scale the weight by a fraction of 255, which base + slope
	// * a cannot express.
	if (param != 0 && param != 255) {
		return false;
	}
	int b = 255, s = 0;
	switch (alphaSource) {
		case 0: b = 0; break;
		case 2:
			b = 0;
			s = 1;
			break;
		case 3:
			b = 255;
			s = -1;
			break;
		case 4: b = s_state.params.uConstantA; break;
		case 5: b = 255 - s_state.params.uConstantA; break;
		case 6: b = s_state.params.uConstantB; break;
		case 7: b = 255 - s_state.params.uConstantB; break;
		default: break; // 1 and the invalid sources weigh 255
	}
	// A zero factor zeroes the weight whatever the alpha source gave.
	if (param == 0) {
		b = 0;
		s = 0;
	}
	// 65025 - 255 * (b + s * a) equals 255 * ((255 - b) - s * a), so inverting maps source 2 (base
	// 0, slope 1) to base 255, slope -1.
	if (invert == 1) {
		b = 255 - b;
		s = -s;
	}
	base = b;
	slope = s;
	return true;
}

int s_clamp(int64_t value, int maximum) {
	return value < 0 ? 0 : (value > maximum ? maximum : int(value));
}

// Channel subtraction stays signed, so a darker minuend clamps to 0.
int s_combine(int s, int d, int operation, int maximum) {
	switch (operation) {
		case 0: return s_clamp(int64_t(s) + d, maximum);
		case 1: return s_clamp(int64_t(s) * d / 255, maximum);
		case 2: return s_clamp(int64_t(s) - d, maximum);
		case 3: return s_clamp(int64_t(d) - s, maximum);
		default: return 0;
	}
}

} // namespace

void setPixelFormat(int redBits, int greenBits, int blueBits, int redShift, int greenShift, int blueShift) {
	s_format.iRedBits = redBits;
	s_format.iGreenBits = greenBits;
	s_format.iBlueBits = blueBits;
	s_format.iRedShift = redShift;
	s_format.iGreenShift = greenShift;
	s_format.iBlueShift = blueShift;
	// For a 5-bit channel, 1 << 5 gives 32, so the maximum and the channel mask are 31.
	s_format.iRedMax = (1 << redBits) - 1;
	s_format.iGreenMax = (1 << greenBits) - 1;
	s_format.iBlueMax = (1 << blueBits) - 1;
}

const HPixelFormat& getPixelFormat() {
	return s_format;
}

// Compares field by field: a byte comparison would also compare the padding after the uint8_t
// constants.
static bool s_sameParams(const HBlendParams& a, const HBlendParams& b) {
	return a.iSrcAlphaSource == b.iSrcAlphaSource && a.iSrcFactorSource == b.iSrcFactorSource &&
			a.iSrcInvert == b.iSrcInvert && a.uConstantA == b.uConstantA && a.iDstAlphaSource == b.iDstAlphaSource &&
			a.iDstFactorSource == b.iDstFactorSource && a.iDstInvert == b.iDstInvert && a.uConstantB == b.uConstantB &&
			a.iOperation == b.iOperation;
}

void sm_setBlendState(const HBlendParams& p) {
	s_state.params = p;

	// The two constants do not matter: the standard blend weighs by the pixel's alpha only.
	const bool standard = p.iSrcAlphaSource == 2 && p.iSrcFactorSource == 1 && p.iSrcInvert == 0 &&
			p.iDstAlphaSource == 3 && p.iDstFactorSource == 1 && p.iDstInvert == 0 && p.iOperation == 0;
	if (!standard) {
		s_state.iFastPath = BLEND_FAST_NONE;
	} else {
		// A nonzero hint 0 turns alpha-over into copy-or-keep.
		s_state.iFastPath = s_hints[0] == 0 ? BLEND_FAST_STANDARD : BLEND_FAST_THRESHOLD;
	}

	// The && skips the destination call when the source fails, and s_linearWeight writes only on
	// success, so with bLinear false the bases and slopes may hold earlier values.
	s_state.bLinear =
			s_linearWeight(p.iSrcAlphaSource, p.iSrcFactorSource, p.iSrcInvert, s_state.iSrcBase, s_state.iSrcSlope) &&
			s_linearWeight(p.iDstAlphaSource, p.iDstFactorSource, p.iDstInvert, s_state.iDstBase, s_state.iDstSlope);
}

void sm_setBlendState(int srcAlphaSource, int srcFactorSource, int srcInvert, uint8_t constantA, int dstAlphaSource,
					  int dstFactorSource, int dstInvert, uint8_t constantB, int operation) {
	const HBlendParams p = { srcAlphaSource,  srcFactorSource, srcInvert, constantA, dstAlphaSource,
							 dstFactorSource, dstInvert,       constantB, operation };
	// Every blit sets the state, and nearly all set the same one.
	if (!s_sameParams(p, s_state.params)) {
		// The initial state stores operation -1, so the first call with a real operation always
		// derives the state.
		sm_setBlendState(p);
	}
}

const HBlendState& sm_getBlendState() {
	return s_state;
}

void sm_setHint(int index, uint8_t value) {
	// An unchanged value returns before the re-derivation.
	if (index < 0 || index >= BLEND_HINT_COUNT || s_hints[index] == value) {
		return;
	}
	s_hints[index] = value;
	sm_setBlendState(s_state.params);
}

uint8_t sm_getHint(int index) {
	return (index < 0 || index >= BLEND_HINT_COUNT) ? 0 : s_hints[index];
}

int sm_getBlendAlpha(int alphaSource, uint8_t alpha) {
	switch (alphaSource) {
		case 0: return 0;
		case 1: return 255;
		case 2: return alpha;
		case 3: return 255 - alpha;
		case 4: return s_state.params.uConstantA;
		case 5: return 255 - s_state.params.uConstantA;
		case 6: return s_state.params.uConstantB;
		case 7: return 255 - s_state.params.uConstantB;
		default: debugPrint("sm_getBlendAlpha: invalid alpha source 0x%x", alphaSource); return 255;
	}
}

int sm_getBlendParam(int factorSource) {
	switch (factorSource) {
		case 0: return 0;
		case 1: return 255;
		case 2: return s_state.params.uConstantA;
		case 3: return 255 - s_state.params.uConstantA;
		case 4: return s_state.params.uConstantB;
		case 5: return 255 - s_state.params.uConstantB;
		default: debugPrint("sm_getBlendParam: invalid source value 0x'%x'", factorSource); return 255;
	}
}

uint16_t sm_blendPixels16(uint16_t src, uint16_t dst, uint8_t alpha) {
	if (s_state.iFastPath == BLEND_FAST_STANDARD) {
		if (alpha == 255) {
			return src;
		}
		if (alpha == 0) {
			return dst;
		}
	} else if (s_state.iFastPath == BLEND_FAST_THRESHOLD) {
		// Bit 7 set means alpha 128 or more, which copies the source.
		return (alpha & 0x80) ? src : dst;
	}

	const HBlendParams& p = s_state.params;
	// An operation outside 0..3 yields black without touching either pixel.
	if (p.iOperation < 0 || p.iOperation > 3) {
		debugPrint("sm_blendPixels16: invalid blend op");
		return 0;
	}

	// With alpha 128 and factor 1 the source weight is 128 * 255 = 32640; the destination under
	// alpha-over gets 127 * 255 = 32385.
	unsigned srcWeight = unsigned(sm_getBlendAlpha(p.iSrcAlphaSource, alpha) * sm_getBlendParam(p.iSrcFactorSource));
	if (p.iSrcInvert == 1) {
		srcWeight = FULL_WEIGHT - srcWeight;
	}
	unsigned dstWeight = unsigned(sm_getBlendAlpha(p.iDstAlphaSource, alpha) * sm_getBlendParam(p.iDstFactorSource));
	if (p.iDstInvert == 1) {
		dstWeight = FULL_WEIGHT - dstWeight;
	}

	const unsigned shifts[3] = { unsigned(s_format.iRedShift), unsigned(s_format.iGreenShift),
								 unsigned(s_format.iBlueShift) };
	const int      maxima[3] = { s_format.iRedMax, s_format.iGreenMax, s_format.iBlueMax };
	unsigned       out = 0;
	for (int c = 0; c < 3; ++c) {
		// A channel of up to 16 bits times 65025 still fits 32 unsigned bits.
		const unsigned s = ((unsigned(src) >> shifts[c]) & unsigned(maxima[c])) * srcWeight / FULL_WEIGHT;
		const unsigned d = ((unsigned(dst) >> shifts[c]) & unsigned(maxima[c])) * dstWeight / FULL_WEIGHT;
		// Each result is clamped to its channel's maximum before shifting, so channels never spill
		// into one another.
		out |= unsigned(s_combine(int(s), int(d), p.iOperation, maxima[c])) << shifts[c];
	}
	return uint16_t(out);
}
