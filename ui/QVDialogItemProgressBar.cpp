// QVDialogItemProgressBar: the bar's fraction and its partial picture.
#include "ui/QVDialogItemProgressBar.h"

#include "ui/QVSprite.h"

QVDialogItemProgressBar::QVDialogItemProgressBar() : m_fFraction(0.0f), m_pSprite(nullptr) {
}

// The bounds cover the whole sprite from (m_iX, m_iY), not just the filled part. A change of
// fraction therefore repaints the full bar. Without a sprite the rect has zero size.
void QVDialogItemProgressBar::m_updateBounds() {
	const int w = m_pSprite ? m_pSprite->getWidth() : 0;
	const int h = m_pSprite ? m_pSprite->getHeight() : 0;
	m_bounds = HRect(m_iX, m_iY, m_iX + w, m_iY + h);
}

void QVDialogItemProgressBar::setSprite(QVSprite* sprite) {
	m_pSprite = sprite;
	m_updateBounds();
}

// Without a sprite the bounds keep their old value until setSprite computes them.
void QVDialogItemProgressBar::setPosition(int x, int y) {
	QVDialogItem::setPosition(x, y);
	if (m_pSprite) {
		m_updateBounds();
	}
}

void QVDialogItemProgressBar::setFraction(float fraction) {
	// Written so that a value that is not a number fails both tests and ends at 0.
	m_fFraction = fraction >= 1.0f ? 1.0f : fraction > 0.0f ? fraction : 0.0f;
	// The whole bar is repainted so that a smaller fraction erases the columns it no longer
	// covers.
	invalidate(m_bounds);
}

float QVDialogItemProgressBar::getFraction() const {
	return m_fFraction;
}

void QVDialogItemProgressBar::draw(H2DDisplayDevice*, const HRect& clip) {
	if (!m_pSprite) {
		return;
	}
	const int h = m_pSprite->getHeight();
	// The width is truncated toward zero: a 200-pixel sprite at 0.333 draws 66 columns, and at 0
	// draws none.
	const int w = int(float(m_pSprite->getWidth()) * m_fFraction);
	HRect     src(0, 0, w, h);
	HRect     dst;
	// clipBlit trims the destination and source rects together against the clip. It returns false
	// when nothing of the bar is visible.
	if (HRect(m_iX, m_iY, m_iX + w, m_iY + h).clipBlit(clip, dst, src)) {
		m_pSprite->drawBlended(dst, src, BLEND_ALPHA_OVER);
	}
}
