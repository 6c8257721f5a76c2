// Uncompressed TGA pictures read, and written.
#include "engine/image/TGALoader.h"

#include <cstring>
#include <new>

#include "engine/core/ByteOrder.h"
#include "engine/core/File.h"
#include "engine/core/Messages.h"
#include "engine/files/FileSystem.h"
#include "engine/image/Image.h"

// TGA header, 18 bytes, little-endian:
//   0 ID length, 1 colour-map type, 2 image type (2 true colour, 3 grey),
//   3 colour-map first index (2), 5 colour-map length (2), 7 colour-map entry
//   bits (1), 8 x origin (2), 10 y origin (2), 12 width (2, signed),
//   14 height (2, signed), 16 bits per pixel, 17 descriptor (bit 5: top row
//   first). Then the ID, the colour map and the pixels, row after row.
static const size_t s_headerSize = 18;
static const int    s_typeTrueColour = 2;
static const int    s_typeGrey = 3;
static const int    s_descTopFirst = 0x20;
static const int    s_maxWriteSide = 32767;

// A 16-bit TGA pixel (blue in bits 0-4, green 5-9, red 10-14) as the image's
// 16-bit word (red in bits 1-5, green 6-10, blue 11-15).
static uint16_t s_fromTga16(uint32_t m) {
	return static_cast<uint16_t>(((m >> 10) & 31) << 1 | ((m >> 5) & 31) << 6 | m << 11);
}

static uint16_t s_toTga16(uint32_t v) {
	return static_cast<uint16_t>(((v >> 1) & 31) << 10 | ((v >> 6) & 31) << 5 | ((v >> 11) & 31));
}

bool HTGALoader::loadFromMemory(const uint8_t* data, size_t size, const char* name) {
	unload();
	if (!data || size < s_headerSize) {
		return false;
	}
	int idLength = data[0];
	int mapType = data[1];
	int type = data[2];
	int mapLength = data[5] | data[6] << 8;
	int mapBits = data[7];
	int width = readInt16LE(data + 12);
	int height = readInt16LE(data + 14);
	int bits = data[16];
	int descriptor = data[17];
	if (mapType != 0) {
		debugPrint("HTGALoader::load - colormap found in '%s'", name);
	}

	int format = IMAGE_FORMAT_8BIT, sourceSize = 1;
	if (type == s_typeTrueColour) {
		switch (bits) {
			case 15:
			case 16:
				format = IMAGE_FORMAT_16BIT;
				sourceSize = 2;
				break;
			case 24:
				format = IMAGE_FORMAT_32BIT;
				sourceSize = 3;
				break;
			case 32:
				format = IMAGE_FORMAT_32BIT;
				sourceSize = 4;
				break;
			default: return false;
		}
	}
	int64_t pixelBytes = HImage::computeByteSize(width, height, format);
	if (pixelBytes < 0) {
		return false;
	}
	// The whole pixel block must be there before anything is allocated, so
	// a short file claiming a huge picture fails at once.
	uint64_t start = s_headerSize + static_cast<uint64_t>(idLength) +
			(mapType != 0 ? static_cast<uint64_t>(mapLength) * ((mapBits + 7) / 8) : 0);
	uint64_t need = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * sourceSize;
	if (start > size || need > size - start) {
		return false;
	}
	HImage* image = new (std::nothrow) HImage(width, height, format);
	if (!image || !image->getPixels()) {
		delete image;
		return false;
	}
	// Rows go straight to their place in the picture, top row first, which
	// is what flipping a bottom-first image afterwards would give.
	const bool   topFirst = (descriptor & s_descTopFirst) != 0;
	const size_t srcRow = static_cast<size_t>(width) * sourceSize;
	const size_t dstRow = static_cast<size_t>(image->getRowBytes());
	for (int y = 0; y < height; ++y) {
		const uint8_t* src = data + start + static_cast<size_t>(y) * srcRow;
		uint8_t*       dst = image->getPixels() + static_cast<size_t>(topFirst ? y : height - 1 - y) * dstRow;
		switch (sourceSize) {
			case 1:
			case 4: memcpy(dst, src, srcRow); break;
			case 2:
				for (int x = 0; x < width; ++x, src += 2, dst += 2) {
					uint16_t v = s_fromTga16(src[0] | src[1] << 8);
					dst[0] = static_cast<uint8_t>(v);
					dst[1] = static_cast<uint8_t>(v >> 8);
				}
				break;
			default:
				for (int x = 0; x < width; ++x, src += 3, dst += 4) {
					dst[0] = src[0];
					dst[1] = src[1];
					dst[2] = src[2];
					dst[3] = 255;
				}
				break;
		}
	}
	debugTrace("...loaded '%s' %dx%dx%d\n", name, width, height, image->getBytesPerPixel());
	m_pImage = image;
	return true;
}

bool HTGALoader::encode(const HImage* image, std::vector<uint8_t>& out) {
	out.clear();
	if (!image || !image->getPixels()) {
		return false;
	}
	int width = image->getWidth(), height = image->getHeight(), format = image->getFormat();
	if (width <= 0 || height <= 0 || width > s_maxWriteSide || height > s_maxWriteSide) {
		return false;
	}
	int type = s_typeTrueColour, bits = 32;
	if (format == IMAGE_FORMAT_16BIT) {
		bits = 16;
	} else if (format == IMAGE_FORMAT_8BIT) {
		type = s_typeGrey;
		bits = 8;
	} else if (format != IMAGE_FORMAT_32BIT) {
		return false;
	}
	out.assign(s_headerSize, 0);
	out[2] = static_cast<uint8_t>(type);
	out[12] = static_cast<uint8_t>(width);
	out[13] = static_cast<uint8_t>(width >> 8);
	out[14] = static_cast<uint8_t>(height);
	out[15] = static_cast<uint8_t>(height >> 8);
	out[16] = static_cast<uint8_t>(bits);
	out.reserve(s_headerSize + static_cast<size_t>(width) * height * (bits / 8));
	for (int y = height - 1; y >= 0; --y) {
		for (int x = 0; x < width; ++x) {
			if (format == IMAGE_FORMAT_32BIT) {
				uint32_t v = image->getPixel32(x, y);
				for (int k = 0; k < 4; ++k) {
					out.push_back(static_cast<uint8_t>(v >> (8 * k)));
				}
			} else if (format == IMAGE_FORMAT_16BIT) {
				uint16_t v = s_toTga16(image->getPixel16(x, y));
				out.push_back(static_cast<uint8_t>(v));
				out.push_back(static_cast<uint8_t>(v >> 8));
			} else {
				out.push_back(image->getPixel8(x, y));
			}
		}
	}
	return true;
}

bool HTGALoader::write(HFileSystem* fileSystem, const char* name, const HImage* image) {
	std::vector<uint8_t> bytes;
	if (!fileSystem || !name || !encode(image, bytes) || bytes.size() > INT32_MAX) {
		return false;
	}
	HFile* file = fileSystem->openFileForWrite(name);
	if (!file) {
		return false;
	}
	int32_t written = file->write(bytes.data(), static_cast<int32_t>(bytes.size()));
	file->close();
	return written == static_cast<int32_t>(bytes.size());
}
