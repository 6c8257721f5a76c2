// QVDialogItem: one element of a modal dialog's chain, with a rectangle, an
// enabled flag, a label and a position; the base does nothing on its own.
#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/input/Event.h"
#include "engine/video/Rect.h"

class H2DDisplayDevice;
class QVDialog;
class QVSprite;

class QVDialogItem : public HObject {
	H_DECLARE_CLASS(QVDialogItem)
public:
	enum { NAME_SIZE = 256 };

	QVDialogItem();

	virtual bool          isEnabled() const;
	virtual void          setEnabled(bool enabled); // nothing is redrawn
	virtual bool          canFocus() const;
	virtual HRect*        getRect();
	virtual void          setPosition(int x, int y); // then updateBounds; nothing is invalidated
	virtual intptr_t      getUserData() const;
	virtual void          setUserData(intptr_t value);
	virtual void          setName(const char* name); // at most 255 characters kept
	virtual const char*   getName() const;
	virtual void          draw(H2DDisplayDevice* display, const HRect& clip);
	virtual bool          handleEvent(const HEvent& event); // true: the item accepts the event
	virtual void          updateBounds();
	virtual void          invalidate(const HRect& rect); // through the owner, when there is one
	virtual void          setOwner(QVDialog* owner);     // then updateBounds and invalidate
	virtual void          setNext(QVDialogItem* next);
	virtual QVDialogItem* getNext() const;

	QVDialog* getOwner() const { return m_pOwner; }
	int       getX() const { return m_iX; }
	int       getY() const { return m_iY; }

protected:
	// Draws the part of the sprite's picture at bounds that lies in clip, its
	// alpha over the screen.
	static void s_drawClipped(QVSprite* sprite, const HRect& bounds, const HRect& clip);

	HRect         m_bounds;
	QVDialog*     m_pOwner;
	QVDialogItem* m_pNext;
	bool          m_bEnabled;
	char          m_szName[NAME_SIZE];
	intptr_t      m_userData;
	int32_t       m_iX;
	int32_t       m_iY;
};
