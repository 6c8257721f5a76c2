// Fuzz target: a picture file decoded by its loader and turned into a screen
// surface. The first byte picks the loader (TGA, PNG, JPEG) and the screen
// format (565, 555, a blue-high 565); the rest is the file.
#include <cstdint>

#include "engine/image/Image.h"
#include "engine/image/ImageLoaderProxy.h"
#include "engine/video/SurfaceFromImage.h"

namespace {

const HPixelFormat FORMATS[3] = {
	{ 5, 6, 5, 11, 5, 0, 31, 63, 31 },
	{ 5, 5, 5, 10, 5, 0, 31, 31, 31 },
	{ 5, 6, 5, 0, 5, 11, 31, 63, 31 },
};
const char* const NAMES[3] = { "fuzz.tga", "fuzz.png", "fuzz.jpg" };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	if (size < 1) {
		return 0;
	}
	// Decoded pictures stay under 16 MB, so the fuzzer's memory limit holds.
	HImage::setMaxBytes(16 << 20);
	const int         pick = data[0];
	HImageLoaderProxy loader;
	if (loader.loadFromMemory(data + 1, size - 1, NAMES[pick % 3])) {
		const HImage*     image = loader.getImage();
		H2DMemorySurface* surface = convertImageToSurface(image, FORMATS[(pick / 3) % 3]);
		if (surface) {
			// Touch every pixel and alpha value, so a short buffer shows.
			volatile unsigned sum = 0;
			const int         count = surface->getWidth() * surface->getHeight();
			for (int i = 0; i < count; ++i) {
				sum = sum + surface->getPixels()[i] + (surface->getAlpha() ? surface->getAlpha()[i] : 0u);
			}
			surface->releaseBuffers();
			delete surface;
		}
	}
	loader.unload();
	return 0;
}
