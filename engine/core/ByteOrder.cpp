// Little- and big-endian fields read out of file bytes.
#include "engine/core/ByteOrder.h"

#include "engine/core/ZOLT.h"

int32_t readInt16LE(const void* bytes) {
	return ZOLT_getLE16s(bytes);
}

int32_t readInt32LE(const void* bytes) {
	return ZOLT_getLE32s(bytes);
}

int32_t readInt16BE(const void* bytes) {
	return ZOLT_getBE16s(bytes);
}

uint32_t swapBytes32(uint32_t value) {
	return ZOLT_swap32(value);
}
