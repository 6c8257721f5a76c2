// A float's bit pattern and back, without breaking aliasing rules.
#pragma once

#include <cstdint>
#include <cstring>

inline uint32_t floatToBits(float value) {
	uint32_t bits;
	std::memcpy(&bits, &value, sizeof(bits));
	return bits;
}

inline float floatFromBits(uint32_t bits) {
	float value;
	std::memcpy(&value, &bits, sizeof(value));
	return value;
}
