// Where the engine's clock comes from: the platform's millisecond tick
// counter and sleep. Tests put a fake clock in its place.
#pragma once

#include <cstdint>

class HTimeSource {
public:
	virtual uint32_t getTicks() = 0; // milliseconds, wrapping after 2^32
	virtual void     delayMs(uint32_t ms) = 0;

protected:
	~HTimeSource() = default;
};
