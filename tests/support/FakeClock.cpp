/*
 * Installs itself as the engine's time source on construction and puts the previous source back on
 * destruction, so nested clocks must end in reverse order; reading and sleeping both move the
 * time.
 */
#include "tests/support/FakeClock.h"

#include "engine/core/Time.h"

FakeClock::FakeClock(uint32_t startMs) : m_uNow(startMs), m_uAutoStep(0), m_pPrevious(getTimeSource()) {
	setTimeSource(this);
}

FakeClock::~FakeClock() {
	setTimeSource(m_pPrevious);
}

uint32_t FakeClock::getTicks() {
	// Returns the time before the step is added: with auto step 5 from 1000, reads give 1000,
	// 1005, 1010.
	const uint32_t t = m_uNow;
	m_uNow += m_uAutoStep;
	return t;
}

void FakeClock::delayMs(uint32_t ms) {
	m_sleeps.push_back(ms);
	m_uNow += ms;
}

uint64_t FakeClock::sleptMs() const {
	uint64_t total = 0;
	for (uint32_t ms : m_sleeps)
		total += ms;
	return total;
}
