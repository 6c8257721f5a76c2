// Stand-in for the per-frame update: it only reports whether the game is quitting.
#include "game/Zorbin.h"

bool Zorbin::m_update() {
	return m_state != GS_QUIT;
}
