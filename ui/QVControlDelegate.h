// QVControlDelegate: draws a control with one of four sprites (normal, lit,
// disabled, pressed) at its top-left corner, the picture's alpha over the
// screen. The sprites stay their owner's.
#pragma once

#include "ui/UIControlDelegate.h"

class QVSprite;

class QVControlDelegate : public UIControlDelegate {
	H_DECLARE_CLASS(QVControlDelegate)
public:
	QVControlDelegate();
	~QVControlDelegate() override;

	void draw(UIControl* control, const HRect& clip) override;
	void invalidate(UIControl* control) override;   // through the game object
	void getSize(int& width, int& height) override; // the last set of normal, lit, disabled, pressed

	// The picture for the control's state; a disabled control gets the
	// disabled sprite even when it has none.
	QVSprite* pickSprite(UIControl* control) const;
	// Stores all four and resizes the control unless nothing changed.
	void setSprites(QVSprite* normal, QVSprite* lit, QVSprite* disabled, QVSprite* pressed);

	QVSprite* getLitSprite() const { return m_pLitSprite; }
	QVSprite* getDisabledSprite() const { return m_pDisabledSprite; }
	QVSprite* getNormalSprite() const { return m_pNormalSprite; }
	QVSprite* getPressedSprite() const { return m_pPressedSprite; }

private:
	QVSprite* m_pLitSprite;
	QVSprite* m_pDisabledSprite;
	QVSprite* m_pNormalSprite;
	QVSprite* m_pPressedSprite;
};
