// QVDialogItemSlider: a knob picture dragged along a horizontal or vertical
// track; the value runs from 0 at the position to 1 a track length further.
// Its bounds are the knob's, on the screen.
#pragma once

#include "ui/QVDialogItem.h"

class QVSprite;

class QVDialogItemSlider : public QVDialogItem {
	H_DECLARE_CLASS(QVDialogItemSlider)
public:
	QVDialogItemSlider();

	void draw(H2DDisplayDevice* display, const HRect& clip) override;
	bool handleEvent(const HEvent& event) override;
	void updateBounds() override; // the knob centred on the track point

	virtual void  setLength(bool vertical, int length); // the bounds are not recomputed
	virtual void  setValue(float value);                // stored as given, then updateBounds
	virtual float getValue() const;
	virtual void  setKnobSprite(QVSprite* knob); // not owned; needed before addItem

	bool isDragging() const { return m_bDragging; }
	bool isVertical() const { return m_bVertical; }
	int  getLength() const { return m_iLength; }

private:
	bool      m_bDragging;
	int32_t   m_iLength;
	bool      m_bVertical;
	float     m_fValue;
	QVSprite* m_pKnob;
};
