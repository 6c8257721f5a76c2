// JPEG pictures decoded by libjpeg from memory.
#include "engine/image/JPGLoader.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <new>

// jpeglib.h wants size_t and FILE declared before it.
#include <jpeglib.h>
#include <jerror.h>

#include "engine/core/Messages.h"
#include "engine/image/Image.h"

namespace {

// The standard error manager, with an exit that jumps back into the load
// instead of ending the process.
struct JpegError {
	jpeg_error_mgr pub;
	jmp_buf        jump;
};

} // namespace

static const JOCTET s_endOfImage[2] = { 0xFF, JPEG_EOI };

static void jpegInitSource(j_decompress_ptr) {
}

// Called only when the decoder wants bytes past the end of the file: an
// end-of-image marker ends a truncated picture there.
static boolean jpegFillInputBuffer(j_decompress_ptr cinfo) {
	WARNMS(cinfo, JWRN_JPEG_EOF);
	cinfo->src->next_input_byte = s_endOfImage;
	cinfo->src->bytes_in_buffer = sizeof(s_endOfImage);
	return TRUE;
}

static void jpegSkipInputData(j_decompress_ptr cinfo, long count) {
	if (count <= 0) {
		return;
	}
	jpeg_source_mgr* src = cinfo->src;
	size_t           n = static_cast<size_t>(count);
	if (n > src->bytes_in_buffer) {
		n = src->bytes_in_buffer;
	}
	src->next_input_byte += n;
	src->bytes_in_buffer -= n;
}

static void jpegTermSource(j_decompress_ptr) {
}

static void s_jpegErrorExit(j_common_ptr cinfo) {
	char message[JMSG_LENGTH_MAX];
	(*cinfo->err->format_message)(cinfo, message);
	debugPrint("HJPGLoader::load - %s", message);
	longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

// Warnings (a truncated file among them) are not worth a word on the console.
static void s_jpegOutputMessage(j_common_ptr) {
}

bool HJPGLoader::loadFromMemory(const uint8_t* data, size_t size, const char* name) {
	unload();
	if (!data || size == 0) {
		return false;
	}
	// Nothing with a destructor lives here across the setjmp; what changes
	// after it is volatile.
	jpeg_decompress_struct cinfo;
	JpegError              error;
	jpeg_source_mgr        source;
	JSAMPLE* volatile row = nullptr;
	HImage* volatile image = nullptr;

	cinfo.err = jpeg_std_error(&error.pub);
	error.pub.error_exit = s_jpegErrorExit;
	error.pub.output_message = s_jpegOutputMessage;
	if (setjmp(error.jump)) {
		jpeg_destroy_decompress(&cinfo);
		free(row);
		delete image;
		return false;
	}
	jpeg_create_decompress(&cinfo);
	source.next_input_byte = data;
	source.bytes_in_buffer = size;
	source.init_source = jpegInitSource;
	source.fill_input_buffer = jpegFillInputBuffer;
	source.skip_input_data = jpegSkipInputData;
	source.resync_to_restart = jpeg_resync_to_restart;
	source.term_source = jpegTermSource;
	cinfo.src = &source;

	jpeg_read_header(&cinfo, TRUE);
	// Greyscale and YCbCr come out as RGB; a conversion libjpeg cannot do
	// (CMYK) fails through the error exit.
	cinfo.out_color_space = JCS_RGB;
	if (HImage::computeByteSize(cinfo.image_width, cinfo.image_height, IMAGE_FORMAT_32BIT) < 0) {
		jpeg_destroy_decompress(&cinfo);
		return false;
	}
	jpeg_start_decompress(&cinfo);
	int width = static_cast<int>(cinfo.output_width), height = static_cast<int>(cinfo.output_height);
	if (cinfo.output_components != 3) {
		jpeg_destroy_decompress(&cinfo);
		return false;
	}
	image = new (std::nothrow) HImage(width, height, IMAGE_FORMAT_32BIT);
	row = static_cast<JSAMPLE*>(malloc(static_cast<size_t>(width) * 3));
	if (!image || !image->getPixels() || !row) {
		jpeg_destroy_decompress(&cinfo);
		free(row);
		delete image;
		return false;
	}
	// The row pointer proper is volatile; the conversion works on a plain copy.
	uint8_t*       dst = image->getPixels();
	JSAMPLE* const line = row;
	while (cinfo.output_scanline < cinfo.output_height) {
		JSAMPROW rows[1] = { line };
		if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) {
			break; // cannot happen with this source, which never suspends
		}
		for (int x = 0; x < width; ++x, dst += 4) {
			dst[0] = line[x * 3 + 2];
			dst[1] = line[x * 3 + 1];
			dst[2] = line[x * 3];
			dst[3] = 255;
		}
	}
	jpeg_finish_decompress(&cinfo);
	debugTrace("...loaded '%s' %dx%dx%d\n", name, width, height, 32);
	jpeg_destroy_decompress(&cinfo);
	free(row);
	m_pImage = image;
	return true;
}
