// The renderer's hot loops over one row of 16-bit pixels: opaque copy,
// alpha-masked copy and blend under the current blend state (Blend.h).
#pragma once

#include <cstdint>

// Copies count pixels.
void	sm_copyRow16(uint16_t* dst, const uint16_t* src, int count);
// Copies only the pixels whose alpha is exactly 255; the others stay.
void	sm_copyOpaqueRow16(uint16_t* dst, const uint16_t* src, const uint8_t* alpha, int count);
// Blends count pixels onto dst under the current blend state. Pixels of alpha 0
// are left as they are; a null alpha row means every pixel has alpha 255.
void	sm_blendRow16(uint16_t* dst, const uint16_t* src, const uint8_t* alpha, int count);
