// ZOLT: integers stored and loaded at any byte address in a fixed byte
// order, byte swaps, float and double bit patterns, and a self-test.
#pragma once

#include <cstdint>

unsigned char* ZOLT_putLE16(void* address, uint16_t value); // each put returns address + width
unsigned char* ZOLT_putLE16s(void* address, int16_t value);
uint16_t       ZOLT_getLE16(const void* address);
int16_t        ZOLT_getLE16s(const void* address);
unsigned char* ZOLT_putLE32(void* address, uint32_t value);
unsigned char* ZOLT_putLE32s(void* address, int32_t value);
uint32_t       ZOLT_getLE32(const void* address);
int32_t        ZOLT_getLE32s(const void* address);
unsigned char* ZOLT_putLE64(void* address, uint64_t value);
unsigned char* ZOLT_putLE64s(void* address, int64_t value);
uint64_t       ZOLT_getLE64(const void* address);
int64_t        ZOLT_getLE64s(const void* address);

unsigned char* ZOLT_putBE16(void* address, uint16_t value);
unsigned char* ZOLT_putBE16s(void* address, int16_t value);
uint16_t       ZOLT_getBE16(const void* address);
int16_t        ZOLT_getBE16s(const void* address);
unsigned char* ZOLT_putBE32(void* address, uint32_t value);
unsigned char* ZOLT_putBE32s(void* address, int32_t value);
uint32_t       ZOLT_getBE32(const void* address);
int32_t        ZOLT_getBE32s(const void* address);
unsigned char* ZOLT_putBE64(void* address, uint64_t value);
unsigned char* ZOLT_putBE64s(void* address, int64_t value);
uint64_t       ZOLT_getBE64(const void* address);
int64_t        ZOLT_getBE64s(const void* address);

uint16_t ZOLT_swap16(uint16_t value);
int16_t  ZOLT_swap16s(uint16_t value);
uint32_t ZOLT_swap32(uint32_t value);
int32_t  ZOLT_swap32s(uint32_t value);
uint64_t ZOLT_swap64(uint64_t value);
int64_t  ZOLT_swap64s(uint64_t value);

uint32_t       ZOLT_LEBitsFromFloat(float value); // the pattern whose bytes in memory are little-endian
float          ZOLT_floatFromLEBits(uint32_t bits);
uint32_t       ZOLT_BEBitsFromFloat(float value);
float          ZOLT_floatFromBEBits(uint32_t bits);
unsigned char* ZOLT_putDoubleLE(double value, void* address); // 8 bytes, low half first
double         ZOLT_getDoubleLE(const void* address);

const char* ZOLT_selfTest(); // the first failure, or the platform description
