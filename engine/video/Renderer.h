// The renderer's hot loops over rectangles of 16-bit pixels: opaque copy,
// alpha-masked copy and blend under the current blend state (Blend.h).
// Pitches are in bytes; alpha rows are one byte a pixel.
#pragma once

#include <cstdint>

// Copies width x height pixels.
void sm_copyRows16(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, int width, int height);
// Copies only the pixels whose alpha is exactly 255; the others stay.
void sm_copyOpaqueRows16(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, const uint8_t* alpha,
						 int alphaPitch, int width, int height);
// Blends onto dst under the current blend state. Pixels of alpha 0 are left as
// they are; a null alpha means every pixel has alpha 255.
void sm_blendRows16(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, const uint8_t* alpha,
					int alphaPitch, int width, int height);

inline void sm_copyRow16(uint16_t* dst, const uint16_t* src, int count) {
	sm_copyRows16(dst, 0, src, 0, count, 1);
}
inline void sm_copyOpaqueRow16(uint16_t* dst, const uint16_t* src, const uint8_t* alpha, int count) {
	sm_copyOpaqueRows16(dst, 0, src, 0, alpha, 0, count, 1);
}
inline void sm_blendRow16(uint16_t* dst, const uint16_t* src, const uint8_t* alpha, int count) {
	sm_blendRows16(dst, 0, src, 0, alpha, 0, count, 1);
}
