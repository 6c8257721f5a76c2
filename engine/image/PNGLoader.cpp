// PNG pictures decoded by libpng from memory.
#include "engine/image/PNGLoader.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/core/Messages.h"
#include "engine/image/Image.h"

namespace {

struct PngSource {
	const uint8_t* data;
	size_t         size;
	size_t         pos;
};

} // namespace

static const int      s_signatureSize = 8;
static const uint32_t s_maxSide = 32767;

void pngReadData(png_structp png, png_bytep destination, png_size_t length) {
	PngSource* src = static_cast<PngSource*>(png_get_io_ptr(png));
	if (length > src->size - src->pos) {
		png_error(png, "read past the end of the file");
	}
	memcpy(destination, src->data + src->pos, length);
	src->pos += length;
}

void pngError(png_structp png, png_const_charp message) {
	alert("lpng122 encountered fatal error '%s'", message);
	png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp message) {
	alert("lpng122 encountered warning '%s'", message);
}

bool HPNGLoader::loadFromMemory(const uint8_t* data, size_t size, const char* name) {
	unload();
	if (!data || size < static_cast<size_t>(s_signatureSize) || png_sig_cmp(data, 0, s_signatureSize) != 0) {
		debugPrint("HPNGLoader::load - invalid PNG file '%s'", name);
		return false;
	}
	png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
	if (!png) {
		return false;
	}
	png_infop info = png_create_info_struct(png);
	if (!info) {
		png_destroy_read_struct(&png, nullptr, nullptr);
		return false;
	}
	// Nothing with a destructor lives here across the setjmp; what changes
	// after it is volatile.
	PngSource source = { data, size, 0 };
	png_bytep volatile rows = nullptr;
	HImage* volatile image = nullptr;
	if (setjmp(png_jmpbuf(png))) {
		png_destroy_read_struct(&png, &info, nullptr);
		free(rows);
		delete image;
		return false;
	}
	png_set_user_limits(png, s_maxSide, s_maxSide);
	// Only the critical chunks make the picture. Every ancillary chunk
	// (text, colour profiles and the like) is skipped unread: libpng would
	// otherwise buffer one whole, after no more than a warning when its
	// length is absurd, so a tiny file could claim gigabytes.
	png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
	png_set_read_fn(png, &source, pngReadData);
	png_read_info(png, info);
	png_uint_32 width = 0, height = 0;
	int         depth = 0, colorType = 0, interlace = 0, compression = 0, filter = 0;
	png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, &compression, &filter);
	png_colorp palette = nullptr;
	int        entries = 0;
	if (depth == 8 && (colorType & PNG_COLOR_MASK_PALETTE)) {
		png_get_PLTE(png, info, &palette, &entries);
	}
	if (depth != 8 ||
		(colorType != PNG_COLOR_TYPE_PALETTE && colorType != PNG_COLOR_TYPE_RGB_ALPHA &&
		 colorType != PNG_COLOR_TYPE_RGB)) {
		debugPrint("File '%s' has unknown colorType %d with iBPP = %d", name, colorType, depth);
		png_destroy_read_struct(&png, &info, nullptr);
		return false;
	}
	// Interlaced pictures are read whole, so that the passes can fill in
	// the same rows; plain ones one row at a time.
	int passes = interlace == PNG_INTERLACE_NONE ? 1 : png_set_interlace_handling(png);
	png_read_update_info(png, info);
	size_t rowBytes = png_get_rowbytes(png, info);
	size_t rowCount = passes > 1 ? height : 1;
	image = new (std::nothrow) HImage(static_cast<int>(width), static_cast<int>(height), IMAGE_FORMAT_32BIT);
	if (!image || !image->getPixels() || rowBytes == 0 ||
		HImage::computeByteSize(rowBytes, rowCount, IMAGE_FORMAT_8BIT) < 0 ||
		!(rows = static_cast<png_bytep>(calloc(rowCount, rowBytes)))) {
		png_destroy_read_struct(&png, &info, nullptr);
		free(rows);
		delete image;
		return false;
	}
	for (int pass = 0; pass < passes; ++pass) {
		for (png_uint_32 y = 0; y < height; ++y) {
			png_read_row(png, rows + (rowCount > 1 ? y * rowBytes : 0), nullptr);
			if (pass + 1 < passes) {
				continue;
			}
			const uint8_t* src = rows + (rowCount > 1 ? y * rowBytes : 0);
			uint8_t*       dst = image->getPixels() + static_cast<size_t>(y) * width * 4;
			for (png_uint_32 x = 0; x < width; ++x, dst += 4) {
				switch (colorType) {
					case PNG_COLOR_TYPE_PALETTE:
						// An index past the palette is opaque black.
						if (palette && src[x] < entries) {
							dst[0] = palette[src[x]].blue;
							dst[1] = palette[src[x]].green;
							dst[2] = palette[src[x]].red;
						} else {
							dst[0] = dst[1] = dst[2] = 0;
						}
						dst[3] = 255;
						break;
					case PNG_COLOR_TYPE_RGB_ALPHA:
						dst[0] = src[x * 4 + 2];
						dst[1] = src[x * 4 + 1];
						dst[2] = src[x * 4];
						dst[3] = src[x * 4 + 3];
						break;
					default:
						dst[0] = src[x * 3 + 2];
						dst[1] = src[x * 3 + 1];
						dst[2] = src[x * 3];
						dst[3] = 255;
						break;
				}
			}
		}
	}
	png_destroy_read_struct(&png, &info, nullptr);
	free(rows);
	m_pImage = image;
	return true;
}
