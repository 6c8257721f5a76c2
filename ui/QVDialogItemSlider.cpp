// QVDialogItemSlider: dragging the knob and the value it stands for.
#include "ui/QVDialogItemSlider.h"

#include <cmath>

#include "engine/input/KeyCodes.h"
#include "ui/QVDialog.h"
#include "ui/QVSprite.h"

// A new slider is horizontal, 250 pixels long, at value 0, and has no knob.
QVDialogItemSlider::QVDialogItemSlider()
	: m_bDragging(false), m_iLength(250), m_bVertical(false), m_fValue(0.0f), m_pKnob(nullptr) {
}

void QVDialogItemSlider::setLength(bool vertical, int length) {
	m_bVertical = vertical;
	m_iLength = length;
}

void QVDialogItemSlider::setValue(float value) {
	m_fValue = value;
	updateBounds();
}

float QVDialogItemSlider::getValue() const {
	return m_fValue;
}

void QVDialogItemSlider::setKnobSprite(QVSprite* knob) {
	m_pKnob = knob;
	updateBounds();
}

// Without a knob the bounds are left unchanged. The track point is taken relative to the owner's
// corner, so the knob's bounds end up in screen coordinates.
void QVDialogItemSlider::updateBounds() {
	if (!m_pKnob) {
		return;
	}
	const int w = m_pKnob->getWidth();
	const int h = m_pKnob->getHeight();
	// Integer halving: a 31-pixel knob starts 15 pixels before the track point.
	int       left = m_iX - w / 2;
	int       top = m_iY - h / 2;
	if (m_pOwner) {
		left += m_pOwner->getBounds().x1;
		top += m_pOwner->getBounds().y1;
	}
	// The value is stored unclamped, so the product may be anything; an
	// integer is only made of it within the track's ends.
	const double along = double(m_iLength) * double(m_fValue);
	// A negative length runs the track backwards from the position, so lo and hi swap. Length -100
	// at value 0.5 gives offset -50.
	const int    lo = m_iLength < 0 ? m_iLength : 0;
	const int    hi = m_iLength < 0 ? 0 : m_iLength;
	// A NaN product goes to 0 and anything past an end stops there. Length 250 at value 0.5 gives
	// 125, and at value 2 gives 250.
	const int    offset = std::isnan(along) ? 0 : along <= lo ? lo : along >= hi ? hi : int(along);
	if (m_bVertical) {
		m_bounds = HRect(left, top + offset, left + w, top + offset + h);
	} else {
		m_bounds = HRect(left + offset, top, left + offset + w, top + h);
	}
}

bool QVDialogItemSlider::handleEvent(const HEvent& event) {
	switch (event.type) {
		case ET_KEYDOWN:
			// Only a press on the knob itself starts a drag; a click elsewhere on the track is not
			// taken.
			if (event.key != KC_LBUTTON || !m_pKnob || !m_bounds.containsPoint(event.x, event.y)) {
				return false;
			}
			m_bDragging = true;
			if (m_pOwner) {
				m_pOwner->setFocus(this);
			}
			return true;
		case ET_KEYUP:
			if (event.key != KC_LBUTTON || !m_bDragging) {
				return false;
			}
			m_bDragging = false;
			if (m_pOwner) {
				m_pOwner->setFocus(nullptr);
			}
			return true;
		case ET_MOUSEMOVE: {
			if (!m_bDragging) {
				return false;
			}
			const int    originX = m_iX + (m_pOwner ? m_pOwner->getBounds().x1 : 0);
			const int    originY = m_iY + (m_pOwner ? m_pOwner->getBounds().y1 : 0);
			// This is the pointer's distance from the track start along the slider's axis. With
			// the origin at x 100 and length 250, a pointer at x 225 gives 125 and so v = 0.5.
			const double along = m_bVertical ? double(event.y) - originY : double(event.x) - originX;
			// A length of 0 makes v infinite or NaN; the next line maps both into 0..1.
			const double v = along / double(m_iLength);
			const float  value = std::isnan(v) ? 0.0f : v <= 0.0 ? 0.0f : v >= 1.0 ? 1.0f : float(v);
			// The old knob area is repainted before the move and the new one after it, so no copy
			// of the knob is left behind.
			invalidate(m_bounds);
			setValue(value);
			invalidate(m_bounds);
			return true;
		}
		default: return false;
	}
}

void QVDialogItemSlider::draw(H2DDisplayDevice*, const HRect& clip) {
	s_drawClipped(m_pKnob, m_bounds, clip);
}
