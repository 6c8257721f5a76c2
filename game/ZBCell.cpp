// ZBCell: a cell's type and its explosion countdown.
#include "game/ZBCell.h"

#include "game/ZBTileTypes.h"

ZBCell::ZBCell()
	: m_type(TT_BLANK), m_animating(false), m_animationLength(0), m_animationLeft(0), m_cachedSprite(nullptr) {
}

void ZBCell::m_setAnimation(bool animating, int ms) {
	m_animating = animating;
	m_animationLength = ms;
	m_animationLeft = ms;
}

bool ZBCell::m_isAnimating() const {
	return m_animating;
}

float ZBCell::m_getAnimationProgress() const {
	// The + 1 keeps the last frame's progress below 1 and avoids a zero divisor.
	return static_cast<float>(m_animationLength - m_animationLeft) / static_cast<float>(m_animationLength + 1);
}
