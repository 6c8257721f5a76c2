// QVDialogItemProgressBar: a picture shown from its left edge up to a
// fraction of its width. Its position is a screen position: unlike the other
// items it does not move with the dialog's corner.
#pragma once

#include "ui/QVDialogItem.h"

class QVSprite;

class QVDialogItemProgressBar : public QVDialogItem {
	H_DECLARE_CLASS(QVDialogItemProgressBar)
public:
	QVDialogItemProgressBar();

	void setPosition(int x, int y) override;
	void draw(H2DDisplayDevice* display, const HRect& clip) override; // nothing without a sprite

	virtual void  setSprite(QVSprite* sprite); // not owned; bounds from it, nothing invalidated
	virtual void  setFraction(float fraction); // clamped to 0..1 (not a number: 0), then invalidated
	virtual float getFraction() const;

private:
	void m_updateBounds();

	float     m_fFraction;
	QVSprite* m_pSprite;
};
