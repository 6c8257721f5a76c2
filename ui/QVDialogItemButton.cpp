// QVDialogItemButton: a button's pictures, hover and press.
#include "ui/QVDialogItemButton.h"

#include "engine/input/KeyCodes.h"
#include "ui/QVDialog.h"
#include "ui/QVSprite.h"

QVDialogItemButton::QVDialogItemButton() : m_bHover(false), m_pNormal(nullptr), m_pLit(nullptr), m_pDisabled(nullptr) {
}

void QVDialogItemButton::setSprites(QVSprite* normal, QVSprite* lit, QVSprite* disabled) {
	m_pNormal = normal;
	m_pLit = lit;
	m_pDisabled = disabled;
	updateBounds();
	// The new pictures may change the size, so the bounds are computed again before the area is
	// invalidated.
	invalidate(*getRect());
}

void QVDialogItemButton::updateBounds() {
	int x = m_iX;
	int y = m_iY;
	if (m_pOwner) {
		x += m_pOwner->getBounds().x1;
		y += m_pOwner->getBounds().y1;
	}
	// An item at (20,30) in a dialog at (100,50) with a 64 by 24 picture gets (120,80,184,104).
	QVSprite* sizer = m_pDisabled ? m_pDisabled : m_pLit ? m_pLit : m_pNormal;
	const int w = sizer ? sizer->getWidth() : 0;
	const int h = sizer ? sizer->getHeight() : 0;
	m_bounds = HRect(x, y, x + w, y + h);
}

bool QVDialogItemButton::handleEvent(const HEvent& event) {
	// A disabled button refuses every event and its hover state stays frozen.
	if (!m_bEnabled) {
		return false;
	}
	switch (event.type) {
		case ET_MOUSEMOVE: {
			const bool inside = m_bounds.containsPoint(event.x, event.y);
			// A repaint happens only when the pointer crosses the button's edge; moves never
			// activate it.
			if (inside != m_bHover) {
				invalidate(m_bounds);
				m_bHover = inside;
			}
			return false;
		}
		case ET_KEYDOWN:
			if (event.key == KC_LBUTTON && m_bounds.containsPoint(event.x, event.y)) {
				return true;
			}
			// Enter is accepted by any enabled button wherever the pointer is, so the default
			// item, tried first, usually takes it.
			return event.character == 13;
		default: return false;
	}
}

void QVDialogItemButton::draw(H2DDisplayDevice*, const HRect& clip) {
	// A disabled button with no disabled picture passes null and draws nothing.
	QVSprite* sprite = !m_bEnabled ? m_pDisabled : m_bHover ? m_pLit : m_pNormal;
	s_drawClipped(sprite, m_bounds, clip);
}
