// MT19937 with multiplicative seeding, one 32-bit output per draw.
#include "engine/core/MersenneTwisterRNG.h"

#include <cmath>

namespace {
const uint32_t MT_N = HMersenneTwisterRNG::STATE_WORDS;
const uint32_t MT_M = 397;
const uint32_t MT_UPPER_MASK = 0x80000000u;
const uint32_t MT_LOWER_MASK = 0x7FFFFFFFu;
const uint32_t MT_MATRIX = 0x9908B0DFu;

inline uint32_t s_twist(uint32_t upper, uint32_t lower, uint32_t far) {
	const uint32_t y = (upper & MT_UPPER_MASK) | (lower & MT_LOWER_MASK);
	return far ^ (y >> 1) ^ ((y & 1u) ? MT_MATRIX : 0u);
}
}

HMersenneTwisterRNG::HMersenneTwisterRNG() {
	// Nothing may ever draw from unset memory, so start from the seed-0 state.
	seed(0);
}

HMersenneTwisterRNG::~HMersenneTwisterRNG() {
}

void HMersenneTwisterRNG::seed(uint32_t s) {
	// The first published seeding: each word is the previous one times 69069.
	// The later Knuth-style initialisation gives different boards, so it must
	// not be substituted.
	m_stateWords[0] = s;
	for (uint32_t i = 1; i < MT_N; ++i) {
		m_stateWords[i] = 69069u * m_stateWords[i - 1];
	}
	m_index = MT_N;
	HRNG::seed(s);
}

void HMersenneTwisterRNG::m_regenerate() {
	uint32_t k = 0;
	for (; k < MT_N - MT_M; ++k) {
		m_stateWords[k] = s_twist(m_stateWords[k], m_stateWords[k + 1], m_stateWords[k + MT_M]);
	}
	for (; k < MT_N - 1; ++k) {
		m_stateWords[k] = s_twist(m_stateWords[k], m_stateWords[k + 1], m_stateWords[k + MT_M - MT_N]);
	}
	m_stateWords[MT_N - 1] = s_twist(m_stateWords[MT_N - 1], m_stateWords[0], m_stateWords[MT_M - 1]);
	m_index = 0;
}

uint32_t HMersenneTwisterRNG::m_nextOutput() {
	if (m_index >= MT_N) {
		m_regenerate();
	}
	uint32_t y = m_stateWords[m_index++];
	y ^= y >> 11;
	y ^= (y << 7) & 0x9D2C5680u;
	y ^= (y << 15) & 0xEFC60000u;
	y ^= y >> 18;
	return y;
}

uint32_t HMersenneTwisterRNG::randomInt(uint32_t max) {
	const uint32_t y = m_nextOutput();
	// max + 1 wraps to 0 for the full range; the raw output is the answer then.
	if (max == UINT32_MAX) {
		return y;
	}
	return y % (max + 1u);
}

float HMersenneTwisterRNG::randomFloat() {
	// Through the virtual call on purpose: a subclass that counts draws sees
	// exactly one.
	const float f = static_cast<float>(randomInt(UINT32_MAX - 1u)) * (1.0f / 4294967296.0f);
	// Outputs within 128 of 2^32 round up to 2^32 as a float; keep the promise
	// of staying below 1.
	if (f >= 1.0f) {
		return std::nextafter(1.0f, 0.0f);
	}
	return f;
}
