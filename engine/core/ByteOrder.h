// Reading little- and big-endian fields out of file bytes, on top of ZOLT.
#pragma once

#include <cstdint>

int32_t  readInt16LE(const void* bytes); // sign-extended
int32_t  readInt32LE(const void* bytes);
int32_t  readInt16BE(const void* bytes); // sign-extended
uint32_t swapBytes32(uint32_t value);
