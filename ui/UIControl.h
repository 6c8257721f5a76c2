// UIControl: a clickable rectangle of the side panel with enabled,
// highlighted and pressed states; turns mouse events into press, drag,
// click and hover changes and leaves its look to its delegate.
#pragma once

#include "engine/core/Object.h"
#include "engine/input/Event.h"
#include "engine/video/Rect.h"

class UIControlDelegate;
class UIManager;

class UIControl : public HObject {
	H_DECLARE_CLASS(UIControl)
public:
	// Takes ownership of the delegate and points it at this control.
	explicit UIControl(UIControlDelegate* delegate);
	~UIControl() override; // deletes the delegate

	virtual bool               handleEvent(const HEvent& event); // true: consumed
	virtual void               draw(const HRect& clip);
	virtual void               setEnabled(bool enabled); // invalidates, also when unchanged
	virtual bool               isEnabled() const;
	virtual bool               onKeyDown(const HEvent& event); // Tab moves the focus on
	virtual void               onDrag(const HEvent& event);
	virtual void               onPress();
	virtual void               onClick();
	virtual bool               isVisible() const;
	virtual void               setPosition(int x, int y); // top-left; size from the delegate
	virtual HRect*             getRect();
	virtual bool               isHighlighted() const;
	virtual void               setHighlighted(bool highlighted);
	virtual bool               isPressed() const;
	virtual UIControlDelegate* getDelegate() const;
	virtual bool               wantsFocus() const;
	virtual bool               capturesMouse() const;
	virtual void               setPressed(bool pressed);
	virtual bool               isMouseDown(const HEvent& event) const; // left button down inside
	virtual bool               isMouseUp(const HEvent& event) const;   // left button up inside
	virtual void               setRect(const HRect& rect);

	void invalidate();
	// The rectangle from the top-left corner and the delegate's size; the
	// new rectangle is invalidated, the old one is not.
	void updateBounds();

	UIManager* getManager() const { return m_pManager; }
	void       setManager(UIManager* manager) { m_pManager = manager; }

private:
	HRect              m_rect;
	UIManager*         m_pManager;  // not owned; null until a manager takes the control
	UIControlDelegate* m_pDelegate; // owned
	bool               m_bHighlighted;
	bool               m_bEnabled;
	bool               m_bPressed;
};
