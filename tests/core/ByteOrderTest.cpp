/*
 * Checks the ZOLT byte-order helpers and the file field readers. Each put writes one width in a
 * fixed order and returns the address just past what it wrote, so calls can chain through a
 * buffer. Each get reads those bytes back in a signed or an unsigned form. Swaps, float and double
 * bit conversions and the build self-test report are checked against fixed values.
 */
#include "engine/core/ByteOrder.h"
#include "engine/core/ZOLT.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Copies n bytes into a vector so whole byte runs compare in one expectation.
std::vector<unsigned char> s_bytes(const unsigned char* p, size_t n) {
	return { p, p + n };
}

TEST(ZOLTStore, WritesTheOrderAndReturnsTheEnd) {
	unsigned char b[9];
	// The 0xEE fill shows that a put stops at its width: byte 4 is untouched.
	std::memset(b, 0xEE, sizeof(b));
	EXPECT_EQ(ZOLT_putBE32(b, 0x01020304u), b + 4);
	EXPECT_EQ(s_bytes(b, 5), (std::vector<unsigned char>{ 1, 2, 3, 4, 0xEE }));
	EXPECT_EQ(ZOLT_putLE32(b, 0x01020304u), b + 4);
	EXPECT_EQ(s_bytes(b, 4), (std::vector<unsigned char>{ 4, 3, 2, 1 }));

	EXPECT_EQ(ZOLT_putLE16(b, 0xA1B2), b + 2);
	EXPECT_EQ(s_bytes(b, 2), (std::vector<unsigned char>{ 0xB2, 0xA1 }));
	EXPECT_EQ(ZOLT_putBE16(b, 0xA1B2), b + 2);
	EXPECT_EQ(s_bytes(b, 2), (std::vector<unsigned char>{ 0xA1, 0xB2 }));

	std::memset(b, 0xEE, sizeof(b));
	EXPECT_EQ(ZOLT_putLE64(b, 0x0102030405060708ull), b + 8);
	EXPECT_EQ(s_bytes(b, 9), (std::vector<unsigned char>{ 8, 7, 6, 5, 4, 3, 2, 1, 0xEE }));
	EXPECT_EQ(ZOLT_putBE64(b, 0x0102030405060708ull), b + 8);
	EXPECT_EQ(s_bytes(b, 8), (std::vector<unsigned char>{ 1, 2, 3, 4, 5, 6, 7, 8 }));
}

TEST(ZOLTStore, ChainsThroughABuffer) {
	unsigned char  b[14];
	// Each returned pointer feeds the next put: 2 + 4 + 8 = 14 bytes. -2 as LE16 is FE FF, and -3
	// as BE32 is FF FF FF FD.
	unsigned char* p = ZOLT_putLE16s(b, -2);
	p = ZOLT_putBE32s(p, -3);
	p = ZOLT_putLE64s(p, -4);
	EXPECT_EQ(p, b + 14);
	EXPECT_EQ(ZOLT_getLE16s(b), -2);
	EXPECT_EQ(ZOLT_getBE32s(b + 2), -3);
	EXPECT_EQ(ZOLT_getLE64s(b + 6), -4);
	EXPECT_EQ(s_bytes(b, 6), (std::vector<unsigned char>{ 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFD }));
}

TEST(ZOLTLoad, SignedAndUnsignedFormsOfTheSameBytes) {
	// All bits set read as the largest unsigned value or as -1, depending on the signed form.
	const unsigned char ff[8] = { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
	EXPECT_EQ(ZOLT_getLE16(ff), 65535);
	EXPECT_EQ(ZOLT_getLE16s(ff), -1);
	EXPECT_EQ(ZOLT_getBE16(ff), 65535);
	EXPECT_EQ(ZOLT_getBE16s(ff), -1);
	EXPECT_EQ(ZOLT_getLE32(ff), 0xFFFFFFFFu);
	EXPECT_EQ(ZOLT_getLE32s(ff), -1);
	EXPECT_EQ(ZOLT_getBE64(ff), 0xFFFFFFFFFFFFFFFFull);
	EXPECT_EQ(ZOLT_getBE64s(ff), -1);

	// The top bit is set in both the first and the last byte, so the little-endian forms take
	// their sign from the last byte read and the big-endian forms from the first. For example,
	// 0x80 0x01 reads as 0x0180 little-endian but as the negative 0x8001 big-endian.
	const unsigned char mixed[8] = { 0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x87 };
	EXPECT_EQ(ZOLT_getLE16(mixed), 0x0180);
	EXPECT_EQ(ZOLT_getBE16s(mixed), static_cast<int16_t>(0x8001));
	EXPECT_EQ(ZOLT_getBE32(mixed), 0x80010203u);
	EXPECT_EQ(ZOLT_getLE32s(mixed + 4), static_cast<int32_t>(0x87060504u));
	EXPECT_EQ(ZOLT_getLE64(mixed), 0x8706050403020180ull);
	EXPECT_EQ(ZOLT_getBE64(mixed), 0x8001020304050687ull);
	EXPECT_EQ(ZOLT_getLE64s(mixed), static_cast<int64_t>(0x8706050403020180ull));
}

TEST(ZOLTLoad, UnalignedAddresses) {
	// Offsets 1 to 7 from an 8-aligned base give the 64-bit and 32-bit forms misaligned addresses.
	alignas(8) unsigned char b[16] = {};
	for (int offset = 1; offset < 8; ++offset) {
		ZOLT_putLE64(b + offset, 0xFEDCBA9876543210ull);
		EXPECT_EQ(ZOLT_getLE64(b + offset), 0xFEDCBA9876543210ull) << offset;
		ZOLT_putBE32(b + offset, 0xABCD1234u);
		EXPECT_EQ(ZOLT_getBE32(b + offset), 0xABCD1234u) << offset;
	}
}

TEST(ZOLTSwap, DistinctiveValues) {
	EXPECT_EQ(ZOLT_swap16(0x1234), 0x3412);
	// 0x80FF swaps to 0xFF80, which is -128 as a signed 16-bit value.
	EXPECT_EQ(ZOLT_swap16s(0x80FF), -128);
	EXPECT_EQ(ZOLT_swap32(0x11223344u), 0x44332211u);
	EXPECT_EQ(ZOLT_swap32s(0x000000FFu), static_cast<int32_t>(0xFF000000u));
	EXPECT_EQ(ZOLT_swap64(0x0102030405060708ull), 0x0807060504030201ull);
	EXPECT_EQ(ZOLT_swap64s(0x00000000000000F0ull), static_cast<int64_t>(0xF000000000000000ull));
	EXPECT_EQ(ZOLT_swap64(ZOLT_swap64(0xFEDCBA9876543210ull)), 0xFEDCBA9876543210ull);
}

TEST(ZOLTFloat, BitPatternsBothOrders) {
	const float third = 0.33333334f;
	EXPECT_EQ(ZOLT_LEBitsFromFloat(third), 0x3EAAAAABu);
	// The big-endian pattern is the little-endian one with its four bytes reversed.
	EXPECT_EQ(ZOLT_BEBitsFromFloat(third), 0xABAAAA3Eu);
	EXPECT_EQ(ZOLT_floatFromLEBits(0x3EAAAAABu), third);
	EXPECT_EQ(ZOLT_floatFromBEBits(0xABAAAA3Eu), third);
	EXPECT_EQ(ZOLT_floatFromBEBits(ZOLT_BEBitsFromFloat(-1.5e-30f)), -1.5e-30f);
}

TEST(ZOLTFloat, DoubleAsEightLittleEndianBytes) {
	unsigned char b[8];
	// The double put takes the value first and the buffer second, unlike the integer puts, and
	// still returns the end.
	EXPECT_EQ(ZOLT_putDoubleLE(1.0 / 3.0, b), b + 8);
	EXPECT_EQ(s_bytes(b, 8), (std::vector<unsigned char>{ 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0xD5, 0x3F }));
	EXPECT_EQ(ZOLT_getDoubleLE(b), 1.0 / 3.0);
	ZOLT_putDoubleLE(-2.5e300, b);
	EXPECT_EQ(ZOLT_getDoubleLE(b), -2.5e300);
}

TEST(ZOLTSelfTest, DescribesThisBuild) {
	// Compared as exact text, so this passes only on a build whose report matches every line.
	EXPECT_STREQ(ZOLT_selfTest(),
				 "OS:..............Linux\nCPU:.............Intel 386+\nendian:..........little\n"
				 "ptr size:........64-bits\n64-bit ints......yes\nfloating point...enabled\n");
}

TEST(ByteOrder, FileFieldReaders) {
	const unsigned char ff[2] = { 0xFF, 0xFF };
	const unsigned char be256[2] = { 0x01, 0x00 };
	const unsigned char le[4] = { 0x2C, 0x01, 0x00, 0x80 };
	EXPECT_EQ(readInt16LE(ff), -1);
	EXPECT_EQ(readInt16BE(be256), 256);
	EXPECT_EQ(readInt16LE(be256), 1);
	EXPECT_EQ(readInt16BE(ff), -1);
	// 0x2C 0x01 read little-endian is 0x012C = 300; in 32 bits, the final 0x80 makes the result
	// negative.
	EXPECT_EQ(readInt16LE(le), 300);
	EXPECT_EQ(readInt32LE(le), static_cast<int32_t>(0x8000012Cu));
	EXPECT_EQ(swapBytes32(0x11223344u), 0x44332211u);
}

} // namespace
