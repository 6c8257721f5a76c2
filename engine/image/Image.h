// HImage: a decoded picture in memory, one of three pixel formats, rows top
// first, as the loaders produce it and the display device consumes it.
#pragma once

#include "engine/core/Object.h"

#include <cstdint>

// Pixel formats. A format-2 pixel is the bytes blue, green, red, alpha; a
// format-3 pixel a 16-bit word with red in bits 1-5, green 6-10, blue 11-15.
enum {
	IMAGE_FORMAT_8BIT = 1,
	IMAGE_FORMAT_32BIT = 2,
	IMAGE_FORMAT_16BIT = 3,
};

class HImage : public HObject {
	H_DECLARE_CLASS(HImage)
public:
	HImage(int width, int height, int format); // pixels zeroed; null when the size is refused
	~HImage() override;

	int      getBytesPerPixel() const; // 1, 4 or 2; 0 (and an alert) otherwise
	int      getRowBytes() const;
	uint8_t* getPixels() const { return m_pPixels; }
	int      getWidth() const { return m_iWidth; }
	int      getHeight() const { return m_iHeight; }
	int      getFormat() const { return m_iFormat; }

	uint32_t        getPixel32(int x, int y) const;
	void            setPixel32(int x, int y, uint32_t value);
	static uint32_t makePixel32(int red, int green, int blue, int alpha);
	void            getPixelRGBA(int x, int y, uint8_t* out) const;
	uint16_t        getPixel16(int x, int y) const;
	void            setPixel16(int x, int y, uint16_t value);
	uint8_t         getPixel8(int x, int y) const;
	void            setPixel8(int x, int y, uint8_t value);

	void        releasePixels();
	void        flipVertical();
	HImage*     copy() const;
	HImage*     createSubImage(int x, int y, int width, int height) const;
	void        convertFormats();
	void        halveInto(HImage* destination) const;
	void        applyRamps(const uint16_t* table); // three ramps of 256 entries
	static void makeNormalMap(const HImage* heights, HImage* destination);

	// Byte size of a picture, or -1 when it is empty, negative or larger
	// than the limit (what a 32-bit size holds, unless lowered).
	static int64_t computeByteSize(int64_t width, int64_t height, int format);
	static void    setMaxBytes(int64_t maxBytes); // lets a fuzzer keep its memory bound

private:
	uint8_t* m_pPixels;
	int32_t  m_iWidth;
	int32_t  m_iHeight;
	int32_t  m_iFormat;
};
