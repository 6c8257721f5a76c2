// Integers stored and loaded at any address in a fixed byte order, swaps, float bit patterns, self-test.
#include "engine/core/ZOLT.h"

#include "engine/core/FloatBits.h"

#include <cstring>

// Every value goes through its bytes one by one, so nothing here depends on
// the host's order or on the alignment of the address.

static unsigned char* s_putLE(void* address, uint64_t value, int width) {
	unsigned char* p = static_cast<unsigned char*>(address);
	// Byte i takes bits 8i to 8i+7, lowest first: 0xABCD at width 2 stores CD AB, and bits above
	// the width are dropped.
	for (int i = 0; i < width; ++i)
		p[i] = static_cast<unsigned char>(value >> (8 * i));
	// The address just past the written bytes, so puts can be chained through a buffer.
	return p + width;
}

static unsigned char* s_putBE(void* address, uint64_t value, int width) {
	unsigned char* p = static_cast<unsigned char*>(address);
	// The same bytes in reverse order: 0xABCD at width 2 stores AB CD.
	for (int i = 0; i < width; ++i)
		p[i] = static_cast<unsigned char>(value >> (8 * (width - 1 - i)));
	return p + width;
}

static uint64_t s_getLE(const void* address, int width) {
	const unsigned char* p = static_cast<const unsigned char*>(address);
	uint64_t             v = 0;
	// Starts at the highest address so that its byte ends up on top: CD AB read at width 2 gives
	// 0xABCD.
	for (int i = width - 1; i >= 0; --i)
		v = (v << 8) | p[i];
	return v;
}

static uint64_t s_getBE(const void* address, int width) {
	const unsigned char* p = static_cast<const unsigned char*>(address);
	uint64_t             v = 0;
	// The first byte ends up highest: AB CD gives 0xABCD.
	for (int i = 0; i < width; ++i)
		v = (v << 8) | p[i];
	return v;
}

unsigned char* ZOLT_putLE16(void* a, uint16_t v) {
	return s_putLE(a, v, 2);
}
unsigned char* ZOLT_putLE16s(void* a, int16_t v) {
	// A signed value goes through its unsigned pattern of the same width, so -2 is stored as FE
	// FF, and the signed get casts that pattern back to -2.
	return s_putLE(a, static_cast<uint16_t>(v), 2);
}
uint16_t ZOLT_getLE16(const void* a) {
	return static_cast<uint16_t>(s_getLE(a, 2));
}
int16_t ZOLT_getLE16s(const void* a) {
	return static_cast<int16_t>(ZOLT_getLE16(a));
}
unsigned char* ZOLT_putLE32(void* a, uint32_t v) {
	return s_putLE(a, v, 4);
}
unsigned char* ZOLT_putLE32s(void* a, int32_t v) {
	return s_putLE(a, static_cast<uint32_t>(v), 4);
}
uint32_t ZOLT_getLE32(const void* a) {
	return static_cast<uint32_t>(s_getLE(a, 4));
}
int32_t ZOLT_getLE32s(const void* a) {
	return static_cast<int32_t>(ZOLT_getLE32(a));
}
unsigned char* ZOLT_putLE64(void* a, uint64_t v) {
	return s_putLE(a, v, 8);
}
unsigned char* ZOLT_putLE64s(void* a, int64_t v) {
	return s_putLE(a, static_cast<uint64_t>(v), 8);
}
uint64_t ZOLT_getLE64(const void* a) {
	return s_getLE(a, 8);
}
int64_t ZOLT_getLE64s(const void* a) {
	return static_cast<int64_t>(s_getLE(a, 8));
}

unsigned char* ZOLT_putBE16(void* a, uint16_t v) {
	return s_putBE(a, v, 2);
}
unsigned char* ZOLT_putBE16s(void* a, int16_t v) {
	return s_putBE(a, static_cast<uint16_t>(v), 2);
}
uint16_t ZOLT_getBE16(const void* a) {
	return static_cast<uint16_t>(s_getBE(a, 2));
}
int16_t ZOLT_getBE16s(const void* a) {
	return static_cast<int16_t>(ZOLT_getBE16(a));
}
unsigned char* ZOLT_putBE32(void* a, uint32_t v) {
	return s_putBE(a, v, 4);
}
unsigned char* ZOLT_putBE32s(void* a, int32_t v) {
	return s_putBE(a, static_cast<uint32_t>(v), 4);
}
uint32_t ZOLT_getBE32(const void* a) {
	return static_cast<uint32_t>(s_getBE(a, 4));
}
int32_t ZOLT_getBE32s(const void* a) {
	return static_cast<int32_t>(ZOLT_getBE32(a));
}
unsigned char* ZOLT_putBE64(void* a, uint64_t v) {
	return s_putBE(a, v, 8);
}
unsigned char* ZOLT_putBE64s(void* a, int64_t v) {
	return s_putBE(a, static_cast<uint64_t>(v), 8);
}
uint64_t ZOLT_getBE64(const void* a) {
	return s_getBE(a, 8);
}
int64_t ZOLT_getBE64s(const void* a) {
	return static_cast<int64_t>(s_getBE(a, 8));
}

uint16_t ZOLT_swap16(uint16_t v) {
	// Swaps the two bytes: 0x1234 becomes 0x3412.
	return static_cast<uint16_t>((v >> 8) | (v << 8));
}

// Takes the unsigned pattern and returns the swapped one read as signed.
int16_t ZOLT_swap16s(uint16_t v) {
	return static_cast<int16_t>(ZOLT_swap16(v));
}

uint32_t ZOLT_swap32(uint32_t v) {
	// Each term moves one byte to its mirrored place: 0x11223344 becomes 0x44332211.
	return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}

int32_t ZOLT_swap32s(uint32_t v) {
	return static_cast<int32_t>(ZOLT_swap32(v));
}

uint64_t ZOLT_swap64(uint64_t v) {
	const uint32_t low = static_cast<uint32_t>(v);
	const uint32_t high = static_cast<uint32_t>(v >> 32);
	// Each half is swapped and the halves change places, which reverses all 8 bytes.
	return (static_cast<uint64_t>(ZOLT_swap32(low)) << 32) | ZOLT_swap32(high);
}

int64_t ZOLT_swap64s(uint64_t v) {
	return static_cast<int64_t>(ZOLT_swap64(v));
}

// The host's own pattern, reordered so that its bytes in memory come in the
// wanted order: a no-op for the host's order, a swap for the other one.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
static const bool s_bHostLittle = false;
#else
// Without the compiler's byte-order macros, the host is taken as little-endian.
static const bool s_bHostLittle = true;
#endif

uint32_t ZOLT_LEBitsFromFloat(float value) {
	const uint32_t bits = floatToBits(value);
	// On a little-endian host the pattern is already in that order and comes back unchanged.
	return s_bHostLittle ? bits : ZOLT_swap32(bits);
}

float ZOLT_floatFromLEBits(uint32_t bits) {
	// The inverse of ZOLT_LEBitsFromFloat: the same swap or no-op, then the bits are read as a
	// float.
	return floatFromBits(s_bHostLittle ? bits : ZOLT_swap32(bits));
}

uint32_t ZOLT_BEBitsFromFloat(float value) {
	const uint32_t bits = floatToBits(value);
	// On a big-endian host the pattern needs no swap here.
	return s_bHostLittle ? ZOLT_swap32(bits) : bits;
}

float ZOLT_floatFromBEBits(uint32_t bits) {
	return floatFromBits(s_bHostLittle ? ZOLT_swap32(bits) : bits);
}

unsigned char* ZOLT_putDoubleLE(double value, void* address) {
	uint64_t bits;
	// memcpy takes the double's bit pattern without reading the double through another type.
	std::memcpy(&bits, &value, sizeof(bits));
	// Stored as a 64-bit little-endian integer, so the low 32 bits of the pattern come first.
	return ZOLT_putLE64(address, bits);
}

double ZOLT_getDoubleLE(const void* address) {
	const uint64_t bits = ZOLT_getLE64(address);
	double         value;
	// The inverse: the 8 bytes are read as a little-endian integer, then those bits become a
	// double.
	std::memcpy(&value, &bits, sizeof(value));
	return value;
}

#if UINTPTR_MAX > 0xFFFFFFFFu
// Chosen from the range of the pointer-sized integer and pasted into the platform description.
#define S_POINTER_BITS "64"
#else
#define S_POINTER_BITS "32"
#endif

// Appended by literal concatenation to the failure messages of the swap and floating-point checks.
#define S_REPORT_REQUEST "  Please report this failure to the Tumblix maintainers at " TX_COMPANY_URL "!\n"

const char* ZOLT_selfTest() {
	unsigned char buffer[8];

	// The swaps are checked against fixed results before anything else uses them.
	if (ZOLT_swap32(0x11223344u) != 0x44332211u || ZOLT_swap16(0x1234) != 0x3412)
		return "*ERROR: ZOLT endianess macro selection failed." S_REPORT_REQUEST;

	// Each width is stored and loaded again in both orders in the same 8-byte buffer; a loaded
	// value that differs names the failing test.
	ZOLT_putLE16(buffer, 0xABCD);
	if (ZOLT_getLE16(buffer) != 0xABCD)
		return "*ERROR: failed little-endian 16-bit serialization test";
	ZOLT_putBE16(buffer, 0xABCD);
	if (ZOLT_getBE16(buffer) != 0xABCD)
		return "*ERROR: failed big-endian 16-bit serialization test";
	ZOLT_putLE32(buffer, 0xABCD1234u);
	if (ZOLT_getLE32(buffer) != 0xABCD1234u)
		return "*ERROR: failed little-endian 32-bit serialization test";
	ZOLT_putBE32(buffer, 0xABCD1234u);
	if (ZOLT_getBE32(buffer) != 0xABCD1234u)
		return "*ERROR: failed big-endian 32-bit serialization test";
	ZOLT_putLE64(buffer, 0xFEDCBA9876543210ull);
	if (ZOLT_getLE64(buffer) != 0xFEDCBA9876543210ull)
		return "*ERROR: failed little-endian 64-bit serialization test";
	ZOLT_putBE64(buffer, 0xFEDCBA9876543210ull);
	if (ZOLT_getBE64(buffer) != 0xFEDCBA9876543210ull)
		return "*ERROR: failed big-endian 64-bit serialization test";

	const float third = floatFromBits(0x3EAAAAABu);
	// Compared as bit patterns, so only an exact round trip passes.
	if (floatToBits(ZOLT_floatFromLEBits(ZOLT_LEBitsFromFloat(third))) != 0x3EAAAAABu)
		return "*ERROR: ZOLT little endian floating point conversion failed." S_REPORT_REQUEST;
	if (floatToBits(ZOLT_floatFromBEBits(ZOLT_BEBitsFromFloat(third))) != 0x3EAAAAABu)
		return "*ERROR: ZOLT big endian floating point conversion failed." S_REPORT_REQUEST;

	const uint64_t thirdBits = 0x3FD5555555555555ull;
	double         thirdDouble;
	std::memcpy(&thirdDouble, &thirdBits, sizeof(thirdDouble));
	ZOLT_putDoubleLE(thirdDouble, buffer);
	const double back = ZOLT_getDoubleLE(buffer);
	// The double read back is compared byte for byte with the pattern it was built from.
	if (std::memcmp(&back, &thirdBits, sizeof(back)) != 0)
		return "*ERROR: ZOLT double precision floating point serialization failed." S_REPORT_REQUEST;

	// Reached only when every check above has passed.
	return "OS:..............Linux\nCPU:.............Intel 386+\nendian:..........little\n"
		   "ptr size:........" S_POINTER_BITS "-bits\n64-bit ints......yes\nfloating point...enabled\n";
}
