// ImageFixtures: pictures written byte by byte or through libpng and libjpeg,
// in memory, for the loader tests.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include <jpeglib.h>

#include "tests/support/LittleEndian.h"

namespace imagefixture {

// An 18-byte TGA header followed by the given pixel bytes.
inline std::vector<uint8_t> tga(int type, int width, int height, int bits, const std::vector<uint8_t>& pixels,
								int descriptor = 0, const std::vector<uint8_t>& id = {}) {
	// Sized once and filled in place: growing a vector from 18 bytes trips
	// a false array-bounds warning of gcc 12 at -O3.
	std::vector<uint8_t> v(18 + id.size() + pixels.size(), 0);
	v[0] = static_cast<uint8_t>(id.size());
	v[2] = static_cast<uint8_t>(type);
	littleendian::set16(v, 12, static_cast<uint32_t>(width));
	littleendian::set16(v, 14, static_cast<uint32_t>(height));
	v[16] = static_cast<uint8_t>(bits);
	v[17] = static_cast<uint8_t>(descriptor);
	for (size_t i = 0; i < id.size(); ++i) {
		v[18 + i] = id[i];
	}
	for (size_t i = 0; i < pixels.size(); ++i) {
		v[18 + id.size() + i] = pixels[i];
	}
	return v;
}

struct PngSpec {
	PngSpec(int w, int h, int type, int bits, int interlaced, std::vector<uint8_t> samples,
			std::vector<uint8_t> colours = {})
		: width(w), height(h), colorType(type), depth(bits), interlace(interlaced), rows(std::move(samples)),
		  palette(std::move(colours)) {}

	int                  width;
	int                  height;
	int                  colorType;
	int                  depth;
	int                  interlace;
	std::vector<uint8_t> rows;    // height rows of packed samples
	std::vector<uint8_t> palette; // RGB triples
};

inline void s_pngWrite(png_structp png, png_bytep data, png_size_t n) {
	auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
	out->insert(out->end(), data, data + n);
}

inline void s_pngFlush(png_structp) {
}

inline std::vector<uint8_t> png(const PngSpec& spec) {
	std::vector<uint8_t> out;
	png_structp          p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop            i = png_create_info_struct(p);
	if (setjmp(png_jmpbuf(p))) {
		png_destroy_write_struct(&p, &i);
		return {};
	}
	png_set_write_fn(p, &out, s_pngWrite, s_pngFlush);
	png_set_check_for_invalid_index(p, 0); // the tests write bad indices on purpose
	png_set_IHDR(p, i, spec.width, spec.height, spec.depth, spec.colorType, spec.interlace,
				 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	std::vector<png_color> pal;
	for (size_t k = 0; k + 2 < spec.palette.size(); k += 3) {
		pal.push_back({ spec.palette[k], spec.palette[k + 1], spec.palette[k + 2] });
	}
	if (!pal.empty()) {
		png_set_PLTE(p, i, pal.data(), static_cast<int>(pal.size()));
	}
	png_write_info(p, i);
	int    passes = png_set_interlace_handling(p);
	size_t rowBytes = spec.rows.size() / spec.height;
	for (int pass = 0; pass < passes; ++pass) {
		for (int y = 0; y < spec.height; ++y) {
			png_write_row(p, spec.rows.data() + y * rowBytes);
		}
	}
	png_write_end(p, i);
	png_destroy_write_struct(&p, &i);
	return out;
}

// JPEG through libjpeg's memory destination.
inline std::vector<uint8_t> jpeg(int width, int height, int components, J_COLOR_SPACE space,
								 const std::vector<uint8_t>& samples, int quality = 95) {
	jpeg_compress_struct c;
	jpeg_error_mgr       e;
	c.err = jpeg_std_error(&e);
	jpeg_create_compress(&c);
	unsigned char* buffer = nullptr;
	unsigned long  size = 0;
	jpeg_mem_dest(&c, &buffer, &size);
	c.image_width = static_cast<JDIMENSION>(width);
	c.image_height = static_cast<JDIMENSION>(height);
	c.input_components = components;
	c.in_color_space = space;
	jpeg_set_defaults(&c);
	jpeg_set_quality(&c, quality, TRUE);
	jpeg_start_compress(&c, TRUE);
	while (c.next_scanline < c.image_height) {
		JSAMPROW row = const_cast<JSAMPLE*>(samples.data() + c.next_scanline * width * components);
		jpeg_write_scanlines(&c, &row, 1);
	}
	jpeg_finish_compress(&c);
	jpeg_destroy_compress(&c);
	std::vector<uint8_t> out(buffer, buffer + size);
	free(buffer);
	return out;
}

} // namespace imagefixture
