// UIManager: the control list, event order, capture, focus and drawing.
#include "ui/UIManager.h"

#include "engine/core/ObjectList.h"
#include "ui/UIControl.h"

H_DEFINE_CLASS(UIManager, "HObject");

namespace {

UIControl* s_controlOf(HObjectListNode* node) {
	return static_cast<UIControl*>(node->getObject());
}

bool s_takesEvents(UIControl* control) {
	return control->isEnabled() && control->isVisible();
}

bool s_takesFocus(UIControl* control) {
	return control->wantsFocus() && s_takesEvents(control);
}

} // namespace

UIManager::UIManager()
	: m_pControls(new HObjectList(&UIControl::s_classDescriptor)), m_pCapture(nullptr), m_pFocus(nullptr) {
}

// The shutdown has normally destroyed the controls already; a manager that
// never saw one must not lose what it owns.
UIManager::~UIManager() {
	destroyAllControls();
}

bool UIManager::addControl(HObject* control) {
	if (!m_pControls || m_pControls->pushFront(control) != 0) {
		return false;
	}
	static_cast<UIControl*>(control)->setManager(this);
	return true;
}

void UIManager::removeControl(UIControl* control) {
	if (!m_pControls || !control) {
		return;
	}
	// The next event would otherwise reach a control that may be gone.
	if (m_pCapture == control) {
		m_pCapture = nullptr;
	}
	if (m_pFocus == control) {
		m_pFocus = nullptr;
	}
	for (HObjectListNode* node = m_pControls->getHead(); node; node = node->getNext()) {
		if (node->getObject() == control) {
			m_pControls->remove(control);
			control->setManager(nullptr);
			return;
		}
	}
}

void UIManager::destroyAllControls() {
	m_pCapture = nullptr;
	m_pFocus = nullptr;
	if (!m_pControls) {
		return;
	}
	while (HObjectListNode* node = m_pControls->getHead()) {
		UIControl* control = s_controlOf(node);
		m_pControls->remove(control);
		delete control;
	}
	delete m_pControls;
	m_pControls = nullptr;
}

bool UIManager::dispatchEvent(const HEvent& event) {
	if (!m_pControls) {
		return false;
	}
	if (m_pCapture && s_takesEvents(m_pCapture) && m_pCapture->handleEvent(event)) {
		return true;
	}
	// The focus control hears its keys even while disabled.
	if (m_pFocus && m_pFocus->handleEvent(event)) {
		return true;
	}
	for (HObjectListNode* node = m_pControls->getHead(); node; node = node->getNext()) {
		UIControl* control = s_controlOf(node);
		if (s_takesEvents(control) && control->handleEvent(event)) {
			return true;
		}
	}
	return false;
}

void UIManager::draw(const HRect& clip) {
	if (!m_pControls) {
		return;
	}
	for (HObjectListNode* node = m_pControls->getHead(); node; node = node->getNext()) {
		UIControl* control = s_controlOf(node);
		if (control->isVisible()) {
			control->draw(clip);
		}
	}
}

void UIManager::refreshHover(int x, int y) {
	if (!m_pControls) {
		return;
	}
	HEvent move;
	move.type = ET_MOUSEMOVE;
	move.x = x;
	move.y = y;
	for (HObjectListNode* node = m_pControls->getHead(); node; node = node->getNext()) {
		UIControl* control = s_controlOf(node);
		control->setHighlighted(false);
		if (control->isVisible()) {
			control->handleEvent(move);
		}
	}
}

void UIManager::setFocus(UIControl* control) {
	UIControl* previous = m_pFocus;
	m_pFocus = control;
	if (previous) {
		previous->invalidate();
	}
}

// The next focusable control after the focus in list order; past the end
// Tab wraps round to the first focusable one.
void UIManager::focusNext() {
	if (!m_pControls) {
		return;
	}
	UIControl* first = nullptr;
	UIControl* next = nullptr;
	bool       pastFocus = (m_pFocus == nullptr);
	for (HObjectListNode* node = m_pControls->getHead(); node; node = node->getNext()) {
		UIControl* control = s_controlOf(node);
		if (control == m_pFocus) {
			pastFocus = true;
			continue;
		}
		if (!s_takesFocus(control)) {
			continue;
		}
		if (!first) {
			first = control;
		}
		if (pastFocus) {
			next = control;
			break;
		}
	}
	if (!next) {
		next = first;
	}
	if (!next && m_pFocus && s_takesFocus(m_pFocus)) {
		return; // the focus is the only focusable control
	}
	if (m_pFocus) {
		m_pFocus->invalidate();
	}
	if (next) {
		next->invalidate();
	}
	setFocus(next);
}
