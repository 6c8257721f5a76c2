// The 64-bit millisecond time kept as two 32-bit halves.
#include "engine/core/KyTime.h"

#include "engine/core/Messages.h"

KyTime KyTime::fromTime64(uint64_t ms) {
	return KyTime(static_cast<uint32_t>(ms), static_cast<uint32_t>(ms >> 32));
}

uint64_t KyTime::getTime64() const {
	return (static_cast<uint64_t>(m_uHigh) << 32) | m_uLow;
}

uint32_t KyTime::getTime32() const {
	if (m_uHigh != 0)
		debugPrint("KyTime::getTime32() - overflow");
	return m_uLow;
}

int64_t KyTime::difference(const KyTime& a, const KyTime& b) {
	// Subtract unsigned so that the two's-complement wrap is defined.
	return static_cast<int64_t>(a.getTime64() - b.getTime64());
}

uint32_t KyTime::difference32(const KyTime& a, const KyTime& b) {
	const uint64_t d = a.getTime64() - b.getTime64();
	return (d >> 32) == 0 ? static_cast<uint32_t>(d) : 0;
}

KyTime KyTime::differenceTime(const KyTime& a, const KyTime& b) {
	return fromTime64(a.getTime64() - b.getTime64());
}
