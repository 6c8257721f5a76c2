#include "tools/kerbgen/Encoders.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "tools/kerbgen/Canvas.h"

// TGA layout (18-byte header, little-endian): id length 0, no colour map,
// image type 2 (uncompressed true colour), five colour-map bytes 0, x and y
// origin 0, width and height, 32 bits a pixel, descriptor 0 (bottom row
// first). Pixels follow as blue, green, red, alpha.
static const size_t TGA_HEADER_SIZE = 18;

std::vector<uint8_t> encodeTga(const Canvas& canvas) {
	const int w = canvas.width(), h = canvas.height();
	std::vector<uint8_t> px = canvas.straightBgra();
	std::vector<uint8_t> out(TGA_HEADER_SIZE + px.size(), 0);
	out[2] = 2;
	out[12] = uint8_t(w & 255);
	out[13] = uint8_t(w >> 8);
	out[14] = uint8_t(h & 255);
	out[15] = uint8_t(h >> 8);
	out[16] = 32;
	uint8_t* dst = &out[TGA_HEADER_SIZE];
	for (int y = h - 1; y >= 0; --y) {
		const uint8_t* row = &px[size_t(y) * w * 4];
		for (int x = 0; x < w; ++x, dst += 4) {
			const uint8_t* p = row + x * 4;
			dst[0] = p[0];
			dst[1] = p[1];
			dst[2] = p[2];
			dst[3] = p[3];
			// The display keys out pure magenta whatever its alpha; a visible
			// pixel of that colour is nudged off it.
			if (p[3] != 0 && p[0] == 255 && p[1] == 0 && p[2] == 255) {
				dst[2] = 254;
			}
		}
	}
	return out;
}

std::vector<uint8_t> encodeJpeg(const Canvas& canvas, int quality) {
	const int w = canvas.width(), h = canvas.height();
	std::vector<uint8_t> px = canvas.straightBgra();
	std::vector<uint8_t> rgb(size_t(w) * h * 3);
	for (size_t i = 0, n = size_t(w) * h; i < n; ++i) {
		unsigned r = px[i * 4 + 2], g = px[i * 4 + 1], b = px[i * 4 + 0];
		// Keep clear of the magenta colour key: compression noise must not be
		// able to land on it.
		if (r > 200 && b > 200 && g < 64) {
			g = 64;
		}
		rgb[i * 3 + 0] = uint8_t(r);
		rgb[i * 3 + 1] = uint8_t(g);
		rgb[i * 3 + 2] = uint8_t(b);
	}

	jpeg_compress_struct cinfo;
	jpeg_error_mgr jerr;
	cinfo.err = jpeg_std_error(&jerr);
	jpeg_create_compress(&cinfo);
	unsigned char* mem = nullptr;
	unsigned long memSize = 0;
	jpeg_mem_dest(&cinfo, &mem, &memSize);
	cinfo.image_width = JDIMENSION(w);
	cinfo.image_height = JDIMENSION(h);
	cinfo.input_components = 3;
	cinfo.in_color_space = JCS_RGB;
	jpeg_set_defaults(&cinfo);
	jpeg_set_quality(&cinfo, quality, TRUE);
	jpeg_start_compress(&cinfo, TRUE);
	while (cinfo.next_scanline < cinfo.image_height) {
		JSAMPROW row = &rgb[size_t(cinfo.next_scanline) * w * 3];
		jpeg_write_scanlines(&cinfo, &row, 1);
	}
	jpeg_finish_compress(&cinfo);
	std::vector<uint8_t> out(mem, mem + memSize);
	jpeg_destroy_compress(&cinfo);
	free(mem);
	return out;
}

void addTga(std::vector<GenFile>& out, const std::string& name, const Canvas& canvas) {
	out.push_back({ name, encodeTga(canvas) });
}

void addJpeg(std::vector<GenFile>& out, const std::string& name, const Canvas& canvas, int quality) {
	out.push_back({ name, encodeJpeg(canvas, quality) });
}
