// Surfaces with an optional 8-bit alpha per pixel.
#include "engine/video/SurfaceWithAlpha.h"

void H2DSurfaceWithAlpha::setAlpha(uint8_t* alpha) {
	if (alpha != m_pAlpha) {
		delete[] m_pAlpha;
	}
	m_pAlpha = alpha;
}
