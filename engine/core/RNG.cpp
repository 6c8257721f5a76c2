// The random number generator interface's shared operations.
#include "engine/core/RNG.h"

HRNG::~HRNG() {
}

void HRNG::seed(uint32_t s) {
	m_seed = s;
}

uint32_t HRNG::getSeed() const {
	return m_seed;
}
