// Little-endian fields written into test fixtures (archives, sounds,
// pictures) with the engine's own byte-order functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/ZOLT.h"

namespace littleendian {

inline void put16(std::vector<uint8_t>& v, uint32_t x) {
	v.resize(v.size() + 2);
	ZOLT_putLE16(v.data() + v.size() - 2, static_cast<uint16_t>(x));
}

inline void put32(std::vector<uint8_t>& v, uint32_t x) {
	v.resize(v.size() + 4);
	ZOLT_putLE32(v.data() + v.size() - 4, x);
}

inline void set16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
	ZOLT_putLE16(v.data() + at, static_cast<uint16_t>(x));
}

inline void set32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
	ZOLT_putLE32(v.data() + at, x);
}

} // namespace littleendian
