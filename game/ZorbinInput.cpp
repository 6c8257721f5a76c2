// Stand-ins for the event dispatch: a quit event ends the loop; nothing else is handled yet.
#include "game/Zorbin.h"

#include "engine/input/Event.h"

uint8_t Zorbin::m_handleEvent(HEvent* event) {
	if (event->type == ET_QUIT) {
		m_quit();
		m_now = event->time;
		return m_update() ? 0 : 1;
	}
	return 0;
}

void Zorbin::m_handleKeyDown(HEvent*) {
}

void Zorbin::m_handleKeyUp(HEvent*) {
}
