// The concrete 16-bit surface with an optional alpha buffer.
#include "engine/video/MemorySurface.h"

#include <cstring>
#include <new>

// Bytes of w x h elements of bytesPerPixel each, or -1 when the size is
// unusable: sizes are formed in 64 bits so that no product wraps.
static int64_t s_bufferBytes(int64_t width, int64_t height, int64_t bytesPerPixel) {
	if (width <= 0 || height <= 0 || bytesPerPixel <= 0) {
		return -1;
	}
	int64_t row = width * bytesPerPixel;
	if (row > H2DMemorySurface::MAX_BUFFER_BYTES) {
		return -1;
	}
	int64_t bytes = row * height;
	if (bytes > H2DMemorySurface::MAX_BUFFER_BYTES) {
		return -1;
	}
	return bytes;
}

// Both buffers or neither: pixelBytes of pixels and, when alphaBytes is not
// 0, that many alpha bytes.
static bool s_newBuffers(int64_t pixelBytes, int64_t alphaBytes, uint16_t*& pixels, uint8_t*& alpha) {
	pixels = new (std::nothrow) uint16_t[size_t((pixelBytes + 1) / 2)];
	alpha = alphaBytes ? new (std::nothrow) uint8_t[size_t(alphaBytes)] : nullptr;
	if (!pixels || (alphaBytes && !alpha)) {
		delete[] pixels;
		delete[] alpha;
		pixels = nullptr;
		alpha = nullptr;
		return false;
	}
	return true;
}

void H2DMemorySurface::releaseBuffers() {
	if (m_pPixels) {
		delete[] m_pPixels;
	}
	if (m_pAlpha) {
		delete[] m_pAlpha;
	}
	m_pPixels = nullptr;
	m_pAlpha = nullptr;
}

bool H2DMemorySurface::allocate(int width, int height, bool withAlpha) {
	return m_allocate(width, height, withAlpha, true);
}

bool H2DMemorySurface::allocateUncleared(int width, int height, bool withAlpha) {
	return m_allocate(width, height, withAlpha, false);
}

bool H2DMemorySurface::m_allocate(int width, int height, bool withAlpha, bool clear) {
	releaseBuffers();
	m_iWidth = m_iHeight = m_iBitsPerPixel = m_iPitch = 0;
	int64_t bytes = s_bufferBytes(width, height, 2);
	if (bytes < 0) {
		return false;
	}
	uint16_t* pixels;
	uint8_t*  alpha;
	if (!s_newBuffers(bytes, withAlpha ? int64_t(width) * height : 0, pixels, alpha)) {
		return false;
	}
	if (clear) {
		memset(pixels, 0, size_t(bytes));
		if (alpha) {
			memset(alpha, 255, size_t(int64_t(width) * height));
		}
	}
	m_pPixels = pixels;
	m_pAlpha = alpha;
	m_iWidth = width;
	m_iHeight = height;
	m_iBitsPerPixel = 16;
	m_iPitch = width * 2;
	return true;
}

void H2DMemorySurface::attachPixels(uint16_t* pixels, int width, int height, int pitch) {
	m_pPixels = pixels;
	m_iWidth = width;
	m_iHeight = height;
	m_iBitsPerPixel = 16;
	m_iPitch = pitch;
}

H2DMemorySurface* H2DMemorySurface::clone() const {
	const int width = getWidth();
	const int height = getHeight();
	if (!m_pPixels || m_iBitsPerPixel % 8 != 0) {
		return nullptr;
	}
	const int64_t bytes = s_bufferBytes(width, height, m_iBitsPerPixel / 8);
	if (bytes < 0) {
		return nullptr;
	}
	const int64_t rowBytes = bytes / height;
	// A pitch shorter than a row would make the rows overlap; nothing sane has one.
	if (m_iPitch < rowBytes) {
		return nullptr;
	}
	uint16_t* pixels;
	uint8_t*  alpha;
	if (!s_newBuffers(bytes, m_pAlpha ? int64_t(width) * height : 0, pixels, alpha)) {
		return nullptr;
	}
	H2DMemorySurface* copy = new (std::nothrow) H2DMemorySurface;
	if (!copy) {
		delete[] pixels;
		delete[] alpha;
		return nullptr;
	}
	// Rows are copied through the pitch: a source with padded rows (the
	// screen's format) gives a packed copy rather than a skewed one.
	const uint8_t* from = reinterpret_cast<const uint8_t*>(m_pPixels);
	uint8_t*       to = reinterpret_cast<uint8_t*>(pixels);
	for (int y = 0; y < height; ++y) {
		memcpy(to + y * rowBytes, from + int64_t(y) * m_iPitch, size_t(rowBytes));
	}
	if (alpha) {
		memcpy(alpha, m_pAlpha, size_t(int64_t(width) * height));
	}
	copy->m_pPixels = pixels;
	copy->m_pAlpha = alpha;
	copy->m_iWidth = width;
	copy->m_iHeight = height;
	copy->m_iBitsPerPixel = m_iBitsPerPixel;
	copy->m_iPitch = int32_t(rowBytes);
	return copy;
}
