// UIManager: owns the side-panel controls and hands each event to them in a
// fixed order, with mouse capture and keyboard focus; draws them into each
// dirty rectangle after the game has painted it.
#pragma once

#include "engine/core/Object.h"
#include "engine/input/Event.h"
#include "engine/video/Rect.h"

class HObjectList;
class UIControl;

class UIManager : public HObject {
	H_DECLARE_CLASS(UIManager)
public:
	UIManager();
	~UIManager() override; // controls and list go with destroyAllControls

	// Newest first. Only a UIControl is taken; then the manager owns it. A
	// refused object stays its caller's, untouched.
	bool addControl(HObject* control);
	// Unlinks without deleting; a capture or focus on it is cleared.
	void         removeControl(UIControl* control);
	void         destroyAllControls();               // deletes every control, then the list
	bool         dispatchEvent(const HEvent& event); // true: a control consumed it
	void         draw(const HRect& clip);
	void         refreshHover(int x, int y);
	void         setFocus(UIControl* control);
	UIControl*   getFocus() const { return m_pFocus; }
	void         setCapture(UIControl* control) { m_pCapture = control; }
	UIControl*   getCapture() const { return m_pCapture; }
	void         focusNext();                                // Tab
	HObjectList* getControls() const { return m_pControls; } // null after destroyAllControls

private:
	HObjectList* m_pControls; // owned; filtered to UIControl
	UIControl*   m_pCapture;  // not owned
	UIControl*   m_pFocus;    // not owned
};
