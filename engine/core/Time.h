// The engine's clock: tick counter and millisecond sleep, through a
// replaceable time source (SDL's by default).
#pragma once

#include "engine/core/KyTime.h"
#include "engine/core/TimeSource.h"

KyTime       getTicks(); // low = tick count, high = 0
void         delayMs(uint32_t ms);
void         setTimeSource(HTimeSource* source); // null restores SDL's
HTimeSource* getTimeSource();
