// HMersenneTwisterRNG: MT19937 with the original multiplicative (69069)
// seeding; one 32-bit output per draw, reduced by a plain remainder.
#pragma once

#include "engine/core/RNG.h"

class HMersenneTwisterRNG : public HRNG {
public:
	static const uint32_t STATE_WORDS = 624;

	HMersenneTwisterRNG(); // as if seeded with 0
	~HMersenneTwisterRNG() override;

	void     seed(uint32_t s) override;
	float    randomFloat() override;           // one draw times 2^-32, below 1
	uint32_t randomInt(uint32_t max) override; // one draw modulo max + 1

private:
	void     m_regenerate();
	uint32_t m_nextOutput();

	uint32_t m_stateWords[STATE_WORDS];
	uint32_t m_index; // STATE_WORDS: regenerate first
};
