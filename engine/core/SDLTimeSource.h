// The default clock: SDL's tick counter and SDL_Delay.
#pragma once

#include "engine/core/TimeSource.h"

class HSDLTimeSource : public HTimeSource {
public:
	uint32_t getTicks() override;
	void     delayMs(uint32_t ms) override;
};
