// Pixel blending: the renderer's process-wide pixel format and blend state,
// and the one blend equation that composes two 16-bit pixels.
#pragma once

#include <cstdint>

// Channel layout of the screen's 16-bit pixels; all zero until setPixelFormat.
struct HPixelFormat {
	int iRedBits, iGreenBits, iBlueBits;
	int iRedShift, iGreenShift, iBlueShift;
	int iRedMax, iGreenMax, iBlueMax; // 2^bits - 1
};

// The nine blend parameters, in the order every caller passes them.
struct HBlendParams {
	int     iSrcAlphaSource;  // 0 zero, 1 full, 2 a, 3 255 - a, 4 A, 5 255 - A, 6 B, 7 255 - B
	int     iSrcFactorSource; // 0 zero, 1 full, 2 A, 3 255 - A, 4 B, 5 255 - B
	int     iSrcInvert;       // exactly 1 inverts the source weight
	uint8_t uConstantA;
	int     iDstAlphaSource;
	int     iDstFactorSource;
	int     iDstInvert;
	uint8_t uConstantB;
	int     iOperation; // 0 add, 1 multiply, 2 src - dst, 3 dst - src, other black
};

// The source by its own alpha over the destination: every display's default
// and the blend nearly every picture is drawn with.
constexpr HBlendParams BLEND_ALPHA_OVER = { 2, 1, 0, 255, 3, 1, 0, 255, 0 };

enum {
	BLEND_FAST_NONE = 0,
	BLEND_FAST_STANDARD = 1,  // alpha over: 255 copies, 0 keeps, the rest is blended
	BLEND_FAST_THRESHOLD = 2, // alpha over as copy-or-keep on bit 7 of alpha
	BLEND_HINT_COUNT = 8
};

// The current state with what the row loops derive from it. When both factor
// sources give 0 or 255, a side's weight is base + slope * a on a 0..255 scale
// (slope -1, 0 or 1), and (c * w * 255) / 65025 == (c * w) / 255 exactly.
struct HBlendState {
	HBlendParams params;
	int          iFastPath;
	bool         bLinear;
	int          iSrcBase, iSrcSlope;
	int          iDstBase, iDstSlope;
};

void setPixelFormat(int redBits, int greenBits, int blueBits, int redShift, int greenShift, int blueShift);
const HPixelFormat& getPixelFormat();

void sm_setBlendState(int srcAlphaSource, int srcFactorSource, int srcInvert, uint8_t constantA, int dstAlphaSource,
					  int dstFactorSource, int dstInvert, uint8_t constantB, int operation);
void sm_setBlendState(const HBlendParams& params);
const HBlendState& sm_getBlendState();

// hint[0] nonzero turns the standard blend into the threshold mode. An index
// outside the table is ignored; a changed value re-derives the fast path.
void    sm_setHint(int index, uint8_t value);
uint8_t sm_getHint(int index);

int      sm_getBlendAlpha(int alphaSource, uint8_t alpha); // 0..255
int      sm_getBlendParam(int factorSource);               // 0..255
uint16_t sm_blendPixels16(uint16_t src, uint16_t dst, uint8_t alpha);
