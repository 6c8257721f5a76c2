// The engine's 64-bit millisecond time, kept as two 32-bit halves.
#pragma once

#include <cstdint>

class KyTime {
public:
	KyTime() : m_uLow(0), m_uHigh(0) {}
	KyTime(uint32_t low, uint32_t high) : m_uLow(low), m_uHigh(high) {}
	static KyTime fromTime64(uint64_t ms);

	uint64_t getTime64() const;
	uint32_t getLow() const { return m_uLow; }
	uint32_t getHigh() const { return m_uHigh; }
	uint32_t getTime32() const; // the low half

	static int64_t  difference(const KyTime& a, const KyTime& b);     // a - b, signed
	static uint32_t difference32(const KyTime& a, const KyTime& b);   // 0 unless 0 <= a - b < 2^32
	static KyTime   differenceTime(const KyTime& a, const KyTime& b); // a - b, wrapped

private:
	uint32_t m_uLow;
	uint32_t m_uHigh;
};
