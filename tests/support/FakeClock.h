// A fake clock for tests: installs itself as the engine's time source for
// its lifetime; sleeping advances it, and reading it may advance it too.
#pragma once

#include "engine/core/TimeSource.h"

#include <cstdint>
#include <vector>

class FakeClock : public HTimeSource {
public:
	explicit FakeClock(uint32_t startMs = 0);
	~FakeClock();

	uint32_t getTicks() override;           // the time, then the auto step is added
	void     delayMs(uint32_t ms) override; // recorded, and the time moves on by ms

	void                         advance(uint32_t ms) { m_uNow += ms; }
	void                         set(uint32_t ms) { m_uNow = ms; }
	uint32_t                     now() const { return m_uNow; }
	void                         setAutoAdvance(uint32_t ms) { m_uAutoStep = ms; }
	const std::vector<uint32_t>& sleeps() const { return m_sleeps; }
	uint64_t                     sleptMs() const;

private:
	FakeClock(const FakeClock&) = delete;
	FakeClock& operator=(const FakeClock&) = delete;

	uint32_t              m_uNow;
	uint32_t              m_uAutoStep;
	std::vector<uint32_t> m_sleeps;
	HTimeSource*          m_pPrevious;
};
