// HRNG: the engine's random number generator interface. Replays depend on
// every implementation giving the same sequence for a seed on every machine.
#pragma once

#include <cstdint>

class HRNG {
public:
	virtual ~HRNG();

	virtual void     seed(uint32_t s);            // only remembers the seed
	virtual uint32_t getSeed() const;             // the last seed given
	virtual float    randomFloat() = 0;           // 0 <= f < 1
	virtual uint32_t randomInt(uint32_t max) = 0; // 0 to max inclusive

protected:
	uint32_t m_seed = 0;
};
