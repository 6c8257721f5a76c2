// Decoded pictures in memory in one of three pixel formats.
#include "engine/image/Image.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/MathUtils.h"
#include "engine/core/Messages.h"

H_DEFINE_CLASS(HImage, "HObject");

// Limit on a picture's byte size, shared by every HImage; setMaxBytes can only lower it below
// INT32_MAX.
static int64_t s_maxImageBytes = INT32_MAX;

// Bytes one pixel of a format takes; 0 marks an unknown format, which computeByteSize and
// getBytesPerPixel treat as a refusal.
static int s_bytesPerPixel(int format) {
	switch (format) {
		case IMAGE_FORMAT_8BIT: return 1;
		case IMAGE_FORMAT_32BIT: return 4;
		case IMAGE_FORMAT_16BIT: return 2;
		default: return 0;
	}
}

int64_t HImage::computeByteSize(int64_t width, int64_t height, int format) {
	int64_t bpp = s_bytesPerPixel(format);
	if (width <= 0 || height <= 0 || bpp == 0 || width > INT32_MAX || height > INT32_MAX) {
		return -1;
	}
	// Both factors are below 2^31, so the product of the first two fits and
	// the limit test comes before the third multiplication could overflow.
	int64_t pixels = width * height;
	// Dividing the limit instead of multiplying the pixels keeps the test free of overflow; with
	// the default limit a 32-bit picture may have at most 536870911 pixels (INT32_MAX / 4), and
	// 1000 by 1000 gives 4000000 bytes.
	if (pixels > s_maxImageBytes / bpp) {
		return -1;
	}
	return pixels * bpp;
}

void HImage::setMaxBytes(int64_t maxBytes) {
	// Zero, a negative value or anything from INT32_MAX up restores the default, so setMaxBytes(0)
	// removes a lowered limit.
	s_maxImageBytes = maxBytes > 0 && maxBytes < INT32_MAX ? maxBytes : INT32_MAX;
}

HImage::HImage(int width, int height, int format)
	: m_pPixels(nullptr), m_iWidth(width), m_iHeight(height), m_iFormat(format) {
	// calloc leaves a large block to the kernel's zero pages instead of
	// touching every byte up front.
	int64_t bytes = computeByteSize(width, height, format);
	// A refused size leaves m_pPixels null while width, height and format keep the requested
	// values, so callers check getPixels().
	if (bytes > 0) {
		m_pPixels = static_cast<uint8_t*>(calloc(static_cast<size_t>(bytes), 1));
	}
}

HImage::~HImage() {
	free(m_pPixels);
}

int HImage::getBytesPerPixel() const {
	int bpp = s_bytesPerPixel(m_iFormat);
	if (bpp == 0) {
		// Also reached after releasePixels, which sets the format to 0.
		alert("getBytesPerPixel - unsupported format '%d'", m_iFormat);
	}
	return bpp;
}

int HImage::getRowBytes() const {
	return getBytesPerPixel() * m_iWidth;
}

// Pixel accessors: the caller keeps the coordinates inside the picture and
// uses the accessor of its format.
uint32_t HImage::getPixel32(int x, int y) const {
	// The offset is (y * width + x) * 4, computed in size_t so large pictures do not overflow int;
	// the bytes are read little-endian, so the first stored byte (blue) is the low byte.
	const uint8_t* p = m_pPixels + (static_cast<size_t>(y) * m_iWidth + x) * 4;
	return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void HImage::setPixel32(int x, int y, uint32_t value) {
	uint8_t* p = m_pPixels + (static_cast<size_t>(y) * m_iWidth + x) * 4;
	p[0] = static_cast<uint8_t>(value);
	p[1] = static_cast<uint8_t>(value >> 8);
	p[2] = static_cast<uint8_t>(value >> 16);
	p[3] = static_cast<uint8_t>(value >> 24);
}

uint32_t HImage::makePixel32(int red, int green, int blue, int alpha) {
	// Packs in the byte order getPixel32 reads: blue low, then green, red and alpha; each argument
	// is cut to its low 8 bits.
	return (blue & 0xFF) | (green & 0xFF) << 8 | (red & 0xFF) << 16 | static_cast<uint32_t>(alpha & 0xFF) << 24;
}

void HImage::getPixelRGBA(int x, int y, uint8_t* out) const {
	const uint8_t* p = m_pPixels + (static_cast<size_t>(y) * m_iWidth + x) * 4;
	// Reorders the stored blue, green, red, alpha bytes into red, green, blue, alpha.
	out[0] = p[2];
	out[1] = p[1];
	out[2] = p[0];
	out[3] = p[3];
}

uint16_t HImage::getPixel16(int x, int y) const {
	const uint8_t* p = m_pPixels + (static_cast<size_t>(y) * m_iWidth + x) * 2;
	return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void HImage::setPixel16(int x, int y, uint16_t value) {
	uint8_t* p = m_pPixels + (static_cast<size_t>(y) * m_iWidth + x) * 2;
	p[0] = static_cast<uint8_t>(value);
	p[1] = static_cast<uint8_t>(value >> 8);
}

uint8_t HImage::getPixel8(int x, int y) const {
	return m_pPixels[static_cast<size_t>(y) * m_iWidth + x];
}

void HImage::setPixel8(int x, int y, uint8_t value) {
	m_pPixels[static_cast<size_t>(y) * m_iWidth + x] = value;
}

void HImage::releasePixels() {
	free(m_pPixels);
	m_pPixels = nullptr;
	m_iWidth = 0;
	m_iHeight = 0;
	// With format 0, getBytesPerPixel alerts and returns 0, so getRowBytes is 0 afterwards.
	m_iFormat = 0;
}

void HImage::flipVertical() {
	if (!m_pPixels) {
		return;
	}
	size_t rowBytes = static_cast<size_t>(getRowBytes());
	// For an odd height the middle row stays in place; rows are swapped byte by byte, so no extra
	// buffer is needed.
	for (int i = 0; i < m_iHeight / 2; ++i) {
		uint8_t* a = m_pPixels + static_cast<size_t>(i) * rowBytes;
		uint8_t* b = m_pPixels + static_cast<size_t>(m_iHeight - 1 - i) * rowBytes;
		for (size_t k = 0; k < rowBytes; ++k) {
			uint8_t t = a[k];
			a[k] = b[k];
			b[k] = t;
		}
	}
}

HImage* HImage::copy() const {
	HImage* image = new HImage(m_iWidth, m_iHeight, m_iFormat);
	// If the new image could not allocate, it is returned with null pixels and nothing is copied.
	if (image->m_pPixels && m_pPixels) {
		memcpy(image->m_pPixels, m_pPixels, static_cast<size_t>(computeByteSize(m_iWidth, m_iHeight, m_iFormat)));
	}
	return image;
}

HImage* HImage::createSubImage(int x, int y, int width, int height) const {
	// The caller keeps the rectangle inside this picture; pixels are copied one at a time through
	// the accessor for the format's pixel size.
	HImage* image = new HImage(width, height, m_iFormat);
	for (int i = 0; i < height; ++i) {
		for (int j = 0; j < width; ++j) {
			switch (getBytesPerPixel()) {
				case 1: image->setPixel8(j, i, getPixel8(x + j, y + i)); break;
				case 2: image->setPixel16(j, i, getPixel16(x + j, y + i)); break;
				case 4: image->setPixel32(j, i, getPixel32(x + j, y + i)); break;
				default: alert("Unknown pixel format in createSubImage()"); break;
			}
		}
	}
	return image;
}

void HImage::convertFormats() {
	alert("HImage::convertFormats - Not implemented");
}

void HImage::halveInto(HImage* destination) const {
	// Each destination pixel averages a 2 by 2 block, and at an odd last row or column the edge
	// pixel counts twice; the destination must be a 32-bit image of at least (width+1)/2 by
	// (height+1)/2.
	for (int y = 0; y < m_iHeight; y += 2) {
		int y1 = y + 1 < m_iHeight ? y + 1 : y;
		for (int x = 0; x < m_iWidth; x += 2) {
			int      x1 = x + 1 < m_iWidth ? x + 1 : x;
			uint32_t p[4] = { getPixel32(x, y), getPixel32(x1, y), getPixel32(x, y1), getPixel32(x1, y1) };
			uint32_t out = 0;
			for (int shift = 0; shift < 32; shift += 8) {
				uint32_t sum = 0;
				for (uint32_t v : p) {
					sum += (v >> shift) & 0xFF;
				}
				// Each byte channel is averaged on its own with the remainder dropped: bytes 10,
				// 11, 12 and 13 sum to 46 and give 11.
				out |= (sum >> 2) << shift;
			}
			destination->setPixel32(x / 2, y / 2, out);
		}
	}
}

void HImage::applyRamps(const uint16_t* table) {
	// Ramp 0 reads byte 0 and writes byte 2, ramp 2 the other way round, as
	// the tables were built for that swap.
	for (int y = 0; y < m_iHeight; ++y) {
		for (int x = 0; x < m_iWidth; ++x) {
			uint8_t* p = m_pPixels + (static_cast<size_t>(y) * m_iWidth + x) * 4;
			uint8_t  b0 = p[0], b1 = p[1], b2 = p[2];
			// The table holds three ramps of 256 16-bit entries at offsets 0, 256 and 512, and
			// only an entry's high byte is kept, so 0xABCD writes 0xAB; alpha in byte 3 is left
			// alone, and the pixels must be 32-bit.
			p[2] = static_cast<uint8_t>(table[b0] >> 8);
			p[1] = static_cast<uint8_t>(table[256 + b1] >> 8);
			p[0] = static_cast<uint8_t>(table[512 + b2] >> 8);
		}
	}
}

void HImage::makeNormalMap(const HImage* heights, HImage* destination) {
	int w = heights->m_iWidth, h = heights->m_iHeight;
	// The destination needs the heights' width and height and at least 4 bytes a pixel, since four
	// bytes are written for each pixel.
	int rowBytes = destination->getRowBytes(), bpp = destination->getBytesPerPixel();
	for (int y = 0; y < h; ++y) {
		for (int x = 0; x < w; ++x) {
			float    here = heights->getPixel8(x, y) / 255.0f;
			// Neighbours wrap around at the right and bottom edges, so the map tiles; height
			// differences are scaled by 4 to steepen the slopes.
			float    dx = (here - heights->getPixel8((x + 1) % w, y) / 255.0f) * 4.0f;
			float    dy = (here - heights->getPixel8(x, (y + 1) % h) / 255.0f) * 4.0f;
			// s is 1 over the length of (dx, dy, 1) and normalizes the vector; a flat area gives
			// dx = dy = 0, s = 1 and the bytes 128, 128, 255.
			float    s = static_cast<float>(1.0 / sqrtDouble(dx * dx + dy * dy + 1.0f));
			uint8_t* p = destination->m_pPixels + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x) * bpp;
			// Each component in -1..1 maps to about 1..255 around 128.
			p[0] = static_cast<uint8_t>(static_cast<int>(-dx * s * 127.0f + 128.0f));
			p[1] = static_cast<uint8_t>(static_cast<int>(dy * s * 127.0f + 128.0f));
			p[2] = static_cast<uint8_t>(static_cast<int>(s * 127.0f + 128.0f));
			p[3] = 255;
		}
	}
}
