// Fuzz target: one JPEG file decoded from memory by its loader.
#include <cstdint>

#include "engine/image/Image.h"
#include "engine/image/JPGLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	// Decoded pictures stay under 1 MB (a quarter million pixels): the
	// fuzzer's memory limit holds, and a tiny file claiming a large picture,
	// which the decoder fills in without data, stays quick.
	HImage::setMaxBytes(1 << 20);
	HJPGLoader loader;
	loader.loadFromMemory(data, size, "fuzz");
	loader.unload();
	return 0;
}
