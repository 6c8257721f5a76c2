// JPEG pictures decoded by libjpeg from memory.
#include "engine/image/JPGLoader.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// jpeglib.h wants size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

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
	HImage* volatile image = nullptr;

	cinfo.err = jpeg_std_error(&error.pub);
	error.pub.error_exit = s_jpegErrorExit;
	error.pub.output_message = s_jpegOutputMessage;
	if (setjmp(error.jump)) {
		jpeg_destroy_decompress(&cinfo);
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
	// Greyscale and YCbCr come out as blue, green, red and an alpha of 255,
	// the image's own layout, straight into its rows; a conversion libjpeg
	// cannot do (CMYK) fails through the error exit.
	cinfo.out_color_space = JCS_EXT_BGRA;
	if (HImage::computeByteSize(cinfo.image_width, cinfo.image_height, IMAGE_FORMAT_32BIT) < 0) {
		jpeg_destroy_decompress(&cinfo);
		return false;
	}
	jpeg_start_decompress(&cinfo);
	const int width = static_cast<int>(cinfo.output_width), height = static_cast<int>(cinfo.output_height);
	if (cinfo.output_components != 4) {
		jpeg_destroy_decompress(&cinfo);
		return false;
	}
	image = new (std::nothrow) HImage(width, height, IMAGE_FORMAT_32BIT);
	if (!image || !image->getPixels()) {
		jpeg_destroy_decompress(&cinfo);
		delete image;
		return false;
	}
	uint8_t* const pixels = image->getPixels();
	const size_t   rowBytes = static_cast<size_t>(width) * 4;
	while (cinfo.output_scanline < cinfo.output_height) {
		// As many rows a call as the decoder hands out at once.
		JSAMPROW         rows[16];
		const JDIMENSION first = cinfo.output_scanline;
		const JDIMENSION left = cinfo.output_height - first;
		const JDIMENSION count = left < 16 ? left : 16;
		for (JDIMENSION i = 0; i < count; ++i) {
			rows[i] = pixels + (first + i) * rowBytes;
		}
		if (jpeg_read_scanlines(&cinfo, rows, count) == 0) {
			// Cannot happen with this source, which never suspends; the rows
			// not decoded stay defined.
			memset(pixels + first * rowBytes, 0, left * rowBytes);
			break;
		}
	}
	jpeg_finish_decompress(&cinfo);
	debugTrace("...loaded '%s' %dx%dx%d\n", name, width, height, 32);
	jpeg_destroy_decompress(&cinfo);
	m_pImage = image;
	return true;
}
