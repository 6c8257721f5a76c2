// QVDialog: the toolkit's modal window, a background picture with a chain of
// items, run by its own event loop on the game's queue and paint path.
#pragma once

#include <cstdint>

#include "engine/core/KyTime.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectStack.h"
#include "engine/input/Event.h"
#include "engine/video/DirtyRectList.h"
#include "engine/video/Rect.h"

class H2DDisplayDevice;
class HEventQueue;
class HPuzzleGame;
class QVDialogItem;
class QVSprite;

// The non-item results of runModal; any other result is the closing item.
enum {
	DR_TIMEOUT = -1,  // the time-out passed and onTimeout closed the dialog
	DR_CANCELLED = -2 // handleEvent refused an event (the window was closed)
};

class QVDialog : public HObject {
	H_DECLARE_CLASS(QVDialog)
public:
	QVDialog();
	// Items and sprites are the caller's: nothing is touched here.
	~QVDialog() override = default;

	virtual void setBackground(QVSprite* background);
	// Runs the dialog until an item closes it, the window is closed or the
	// time-out (event time, ms; 0 or less for none) decides. The result is
	// the closing item's address or a DR_ value.
	virtual intptr_t runModal(HPuzzleGame* game, H2DDisplayDevice* display, HEventQueue* queue, int32_t timeoutMs,
							  void* userData);
	virtual bool     onItemActivated(QVDialogItem* item); // true closes the dialog
	virtual bool     onTimeout();                         // true closes the dialog
	virtual void     addItem(QVDialogItem* item);         // appended; the first one is the default,
														  // the newest takes the focus
	virtual void removeAllItems();                        // forgets items and background
	virtual void setDefaultItem(QVDialogItem* item);
	virtual void invalidate(const HRect& rect);
	virtual bool handleEvent(const HEvent& event); // false ends the dialog, cancelled
	virtual void draw(H2DDisplayDevice* display);

	void          setPosition(int x, int y);
	void          updateBounds();
	void          setFocus(QVDialogItem* item); // null focuses the first item
	QVDialogItem* hitTest(const HEvent& event);

	const HRect&  getBounds() const { return m_bounds; }
	int           getX() const { return m_iX; }
	int           getY() const { return m_iY; }
	QVDialogItem* getFirstItem() const { return m_pFirstItem; }
	QVDialogItem* getFocus() const { return m_pFocusedItem; }
	QVDialogItem* getDefaultItem() const { return m_pDefaultItem; }
	QVSprite*     getBackground() const { return m_pBackground; }
	HPuzzleGame*  getGame() const { return m_pGame; }
	void*         getUserData() const { return m_pUserData; }

	// Adds the area to the dialogs' list and, when a game exists, to its own.
	static void s_invalidateRect(const HRect& rect);
	static void s_drawAll(H2DDisplayDevice* display); // oldest running dialog first
	// One pass of the modal loop's drawing: the game's dirty rectangles with
	// the in-dialog flag, every running dialog over them, the cursor, and
	// both dirty lists presented and emptied.
	static void s_drawPass(HPuzzleGame* game, H2DDisplayDevice* display);

	static HObjectStack   s_dialogStack;      // the running dialogs, innermost on top
	static HDirtyRectList s_dialogDirtyRects; // what the dialogs redraw in the next pass

private:
	void m_drawRect(H2DDisplayDevice* display, const HRect& clip);
	void m_exit(HEventQueue* queue, const HEvent& last);

	HPuzzleGame*  m_pGame;
	void*         m_pUserData;
	int32_t       m_iX;
	int32_t       m_iY;
	HRect         m_bounds;
	int32_t       m_iLastMouseX; // where the software cursor was last drawn
	int32_t       m_iLastMouseY;
	QVDialogItem* m_pFirstItem;
	QVDialogItem* m_pFocusedItem;
	QVDialogItem* m_pDefaultItem;
	QVSprite*     m_pBackground;
};
