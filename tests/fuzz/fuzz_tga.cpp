// Fuzz target: one TGA file decoded from memory by its loader.
#include <cstdint>

#include "engine/image/Image.h"
#include "engine/image/TGALoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	// Decoded pictures stay under 16 MB, so the fuzzer's memory limit holds.
	HImage::setMaxBytes(16 << 20);
	HTGALoader loader;
	loader.loadFromMemory(data, size, "fuzz");
	loader.unload();
	return 0;
}
