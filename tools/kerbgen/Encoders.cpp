#include "tools/kerbgen/Encoders.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "engine/image/Image.h"
#include "engine/image/TGALoader.h"
#include "tools/kerbgen/Canvas.h"

// TGA through the engine's own writer: type 2, 32 bits a pixel with alpha,
// bottom row first, the kind the game's loader reads.
std::vector<uint8_t> encodeTga(const Canvas& canvas) {
	const int            w = canvas.width(), h = canvas.height();
	std::vector<uint8_t> px = canvas.straightBgra();
	HImage               image(w, h, IMAGE_FORMAT_32BIT);
	for (int y = 0; y < h; ++y) {
		for (int x = 0; x < w; ++x) {
			const uint8_t* p = &px[(size_t(y) * w + x) * 4];
			int            b = p[0], g = p[1], r = p[2], a = p[3];
			// The display keys out pure magenta whatever its alpha; a visible
			// pixel of that colour is nudged off it.
			if (a != 0 && r == 255 && g == 0 && b == 255) {
				r = 254;
			}
			image.setPixel32(x, y, HImage::makePixel32(r, g, b, a));
		}
	}
	std::vector<uint8_t> out;
	if (!HTGALoader::encode(&image, out)) {
		fprintf(stderr, "kerbgen: cannot encode a %d x %d picture as TGA\n", w, h);
		exit(1);
	}
	return out;
}

std::vector<uint8_t> encodeJpeg(const Canvas& canvas, int quality) {
	const int            w = canvas.width(), h = canvas.height();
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
	jpeg_error_mgr       jerr;
	cinfo.err = jpeg_std_error(&jerr);
	jpeg_create_compress(&cinfo);
	unsigned char* mem = nullptr;
	unsigned long  memSize = 0;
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
