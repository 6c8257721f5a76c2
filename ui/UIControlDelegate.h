// UIControlDelegate: how a control looks: draws it, reports its size and
// invalidates its rectangle. Owned by the control it draws.
#pragma once

#include "engine/core/Object.h"
#include "engine/video/Rect.h"

class UIControl;

class UIControlDelegate : public HObject {
public:
	UIControlDelegate() : m_pControl(nullptr) {}

	virtual void draw(UIControl* control, const HRect& clip) = 0;
	virtual void invalidate(UIControl* control) = 0;
	virtual void getSize(int& width, int& height) = 0;

	UIControl* getControl() const { return m_pControl; }
	void       setControl(UIControl* control) { m_pControl = control; }

protected:
	UIControl* m_pControl; // not owned; set when a control takes the delegate
};
