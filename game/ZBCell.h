// ZBCell: one tile position of the board: its type, its explosion countdown
// and the picture the drawing last chose for it.
#pragma once

#include <cstdint>

class QVSprite;

class ZBCell {
public:
	ZBCell();

	void  m_setAnimation(bool animating, int ms); // flag and both times
	bool  m_isAnimating() const;
	float m_getAnimationProgress() const; // 0 up to just below 1

	// Cells are copied whole when tiles move.
	int32_t   m_type;            // a TT_ value
	bool      m_animating;       // set while the cell explodes
	int32_t   m_animationLength; // ms of the explosion
	int32_t   m_animationLeft;   // ms still to run, never below 0
	QVSprite* m_cachedSprite;    // not owned; null until the drawing picks one
};
