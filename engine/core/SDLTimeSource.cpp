// The default clock: SDL's tick counter and SDL_Delay.
#include "engine/core/SDLTimeSource.h"

#include <SDL/SDL_timer.h>

uint32_t HSDLTimeSource::getTicks() {
	return SDL_GetTicks();
}

void HSDLTimeSource::delayMs(uint32_t ms) {
	SDL_Delay(ms);
}
