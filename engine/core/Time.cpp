// The engine's clock through a replaceable time source.
#include "engine/core/Time.h"

#include "engine/core/SDLTimeSource.h"

static HSDLTimeSource s_sdlTimeSource;
static HTimeSource*   s_pTimeSource = nullptr; // null means SDL's

HTimeSource* getTimeSource() {
	return s_pTimeSource ? s_pTimeSource : &s_sdlTimeSource;
}

void setTimeSource(HTimeSource* source) {
	s_pTimeSource = source;
}

KyTime getTicks() {
	return KyTime(getTimeSource()->getTicks(), 0);
}

void delayMs(uint32_t ms) {
	getTimeSource()->delayMs(ms);
}
