// H2DMemorySurface: the concrete surface, 16-bit pixel rows pitch bytes apart
// and an optional alpha buffer; owns both buffers unless it points at the screen.
#pragma once

#include <cstdint>

#include "engine/video/SurfaceWithAlpha.h"

class H2DMemorySurface : public H2DSurfaceWithAlpha {
public:
	H2DMemorySurface() = default;

	int  getWidth() const override { return m_iWidth; }
	int  getHeight() const override { return m_iHeight; }
	void releaseBuffers() override; // frees pixels and alpha; harmless twice

	// Allocates packed pixel rows (pitch = width x 2), cleared to 0, and with
	// withAlpha an alpha buffer cleared to 255. Buffers held before are released.
	// False, with the surface left empty, for a size that is zero, negative or too large.
	bool allocate(int width, int height, bool withAlpha);
	// The same without clearing: for a caller that writes every pixel (and
	// every alpha byte) before the surface is used.
	bool allocateUncleared(int width, int height, bool withAlpha);
	// Points the surface at pixel memory it does not own (the screen);
	// such a surface is never released or cloned.
	void attachPixels(uint16_t* pixels, int width, int height, int pitch);

	// Deep, independent copy with packed rows; null when the surface has no
	// pixels, an unusable size or the memory is not there.
	H2DMemorySurface* clone() const;

	uint16_t* getPixels() const { return m_pPixels; }
	int       getBitsPerPixel() const { return m_iBitsPerPixel; }
	int       getPitch() const { return m_iPitch; } // bytes from one row to the next

	// Largest buffer a surface holds: every byte offset fits a signed 32-bit int.
	static const int64_t MAX_BUFFER_BYTES = INT32_MAX;

private:
	bool m_allocate(int width, int height, bool withAlpha, bool clear);

	uint16_t* m_pPixels = nullptr;
	int32_t   m_iWidth = 0;
	int32_t   m_iHeight = 0;
	int32_t   m_iBitsPerPixel = 0;
	int32_t   m_iPitch = 0;
};
