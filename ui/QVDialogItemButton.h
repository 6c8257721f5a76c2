// QVDialogItemButton: the picture button of every dialog, with normal, lit
// (hovered) and disabled pictures; a disabled button without a disabled
// picture is invisible, which the dialogs use to hide buttons.
#pragma once

#include "ui/QVDialogItem.h"

class QVSprite;

class QVDialogItemButton : public QVDialogItem {
	H_DECLARE_CLASS(QVDialogItemButton)
public:
	QVDialogItemButton();

	void draw(H2DDisplayDevice* display, const HRect& clip) override;
	bool handleEvent(const HEvent& event) override;
	// The bounds are in screen coordinates: the position plus the owner's corner.
	void updateBounds() override;
	// The pictures stay the caller's; any may be null. The size is the last
	// non-null one's of normal, lit, disabled.
	virtual void setSprites(QVSprite* normal, QVSprite* lit, QVSprite* disabled);

	bool isHovered() const { return m_bHover; }

private:
	bool      m_bHover;
	QVSprite* m_pNormal;
	QVSprite* m_pLit;
	QVSprite* m_pDisabled;
};
