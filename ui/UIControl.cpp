// UIControl: a control's states and how mouse events change them.
#include "ui/UIControl.h"

#include "engine/input/KeyCodes.h"
#include "ui/UIControlDelegate.h"
#include "ui/UIManager.h"

H_DEFINE_CLASS(UIControl, "HObject");

// The control starts as a zero-size rect far off screen. The delegate, if any, is told which
// control it serves.
UIControl::UIControl(UIControlDelegate* delegate)
	: m_rect(-1000, -1000, -1000, -1000), m_pManager(nullptr), m_pDelegate(delegate), m_bHighlighted(false),
	  m_bEnabled(true), m_bPressed(false) {
	if (m_pDelegate) {
		m_pDelegate->setControl(this);
	}
}

// The control owns its delegate and deletes it.
UIControl::~UIControl() {
	delete m_pDelegate;
	m_pDelegate = nullptr;
}

bool UIControl::handleEvent(const HEvent& event) {
	// A press counts only inside the control's rect.
	if (isMouseDown(event)) {
		// Capture and focus live in the manager: a control outside one
		// cannot be pressed.
		if (!m_pManager) {
			return false;
		}
		// onPress runs before the capture and focus change.
		onPress();
		if (capturesMouse()) {
			setPressed(true);
			m_pManager->setCapture(this);
		}
		// Pressing a control that wants no focus clears focus from whatever held it.
		m_pManager->setFocus(wantsFocus() ? this : nullptr);
		return true;
	}
	// A left release anywhere ends capture and the pressed state. It is a click only if the
	// control was pressed and the release lands inside.
	if (event.type == ET_KEYUP && event.key == KC_LBUTTON) {
		const bool wasPressed = isPressed();
		if (m_pManager) {
			m_pManager->setCapture(nullptr);
		}
		setPressed(false);
		if (wasPressed && m_rect.containsPoint(event.x, event.y)) {
			onClick();
			return true;
		}
		return false;
	}
	if (event.type == ET_MOUSEMOVE) {
		const bool inside = m_rect.containsPoint(event.x, event.y);
		if (m_pManager && m_pManager->getCapture() == this) {
			// While captured, the pressed look follows the pointer: dragging out unpresses and
			// returns the highlight to off, and dragging back in presses again.
			if (isPressed() != inside) {
				setPressed(!isPressed());
				setHighlighted(inside);
			}
			onDrag(event);
			return true;
		}
		// Without capture, moves only drive hover highlighting.
		if (inside) {
			setHighlighted(true);
		} else if (isHighlighted()) {
			setHighlighted(false);
		}
		return false;
	}
	// Keys that carry a character go only to the focused control.
	if (event.type == ET_KEYDOWN && event.character != 0) {
		if (m_pManager && m_pManager->getFocus() == this) {
			onKeyDown(event);
			return true;
		}
		return false;
	}
	return false;
}

void UIControl::draw(const HRect& clip) {
	if (m_pDelegate) {
		m_pDelegate->draw(this, clip);
	}
}

void UIControl::setEnabled(bool enabled) {
	m_bEnabled = enabled;
	// Disabling removes the highlight but leaves the pressed state as it is.
	if (!enabled) {
		setHighlighted(false);
	}
	invalidate();
}

bool UIControl::isEnabled() const {
	return m_bEnabled;
}

bool UIControl::onKeyDown(const HEvent& event) {
	// Tab on the focused control moves focus to the next one.
	if (event.type == ET_KEYDOWN && event.character == '\t' && m_pManager && m_pManager->getFocus() == this) {
		m_pManager->focusNext();
		return true;
	}
	return false;
}

void UIControl::onDrag(const HEvent&) {
}

void UIControl::onPress() {
}

void UIControl::onClick() {
}

bool UIControl::isVisible() const {
	return true;
}

void UIControl::setPosition(int x, int y) {
	// Only the top-left corner is set; the size comes from the delegate in updateBounds.
	m_rect.x1 = x;
	m_rect.y1 = y;
	updateBounds();
}

HRect* UIControl::getRect() {
	return &m_rect;
}

bool UIControl::isHighlighted() const {
	return m_bHighlighted;
}

void UIControl::setHighlighted(bool highlighted) {
	if (m_bHighlighted != highlighted) {
		m_bHighlighted = highlighted;
		invalidate();
	}
}

bool UIControl::isPressed() const {
	return m_bPressed;
}

UIControlDelegate* UIControl::getDelegate() const {
	return m_pDelegate;
}

bool UIControl::wantsFocus() const {
	return false;
}

bool UIControl::capturesMouse() const {
	return true;
}

void UIControl::setPressed(bool pressed) {
	// The repaint happens only on a real change.
	if (m_bPressed != pressed) {
		m_bPressed = pressed;
		invalidate();
	}
}

bool UIControl::isMouseDown(const HEvent& event) const {
	return event.type == ET_KEYDOWN && event.key == KC_LBUTTON && m_rect.containsPoint(event.x, event.y);
}

bool UIControl::isMouseUp(const HEvent& event) const {
	return event.type == ET_KEYUP && event.key == KC_LBUTTON && m_rect.containsPoint(event.x, event.y);
}

void UIControl::setRect(const HRect& rect) {
	m_rect = rect;
}

void UIControl::invalidate() {
	if (m_pDelegate) {
		m_pDelegate->invalidate(this);
	}
}

void UIControl::updateBounds() {
	int w = 0;
	int h = 0;
	if (m_pDelegate) {
		// Without a delegate the control has zero size.
		m_pDelegate->getSize(w, h);
	}
	setRect(HRect(m_rect.x1, m_rect.y1, m_rect.x1 + w, m_rect.y1 + h));
	invalidate();
}
