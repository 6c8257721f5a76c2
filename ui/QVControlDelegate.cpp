// QVControlDelegate: picks the sprite for a control's state and draws it.
#include "ui/QVControlDelegate.h"

#include "framework/PuzzleGame.h"
#include "ui/QVSprite.h"
#include "ui/UIControl.h"

// The parent name is one no class registers, so a type test stops here.
H_DEFINE_CLASS(QVControlDelegate, "UIRenderDelegate");

QVControlDelegate::QVControlDelegate()
	: m_pLitSprite(nullptr), m_pDisabledSprite(nullptr), m_pNormalSprite(nullptr), m_pPressedSprite(nullptr) {
}

QVControlDelegate::~QVControlDelegate() = default;

void QVControlDelegate::draw(UIControl* control, const HRect& clip) {
	// A null or hidden control draws nothing, and so does a state whose picked sprite is null.
	if (!control || !control->isVisible()) {
		return;
	}
	QVSprite* sprite = pickSprite(control);
	if (!sprite) {
		return;
	}
	HRect src;
	sprite->getRect(src);
	HRect dst;
	// The control's rectangle is clipped against clip, giving the screen part in dst and the
	// matching part of the sprite's full picture in src; nothing is drawn when the call returns
	// false.
	if (control->getRect()->clipBlit(clip, dst, src)) {
		sprite->drawBlended(dst, src, BLEND_ALPHA_OVER);
	}
}

void QVControlDelegate::invalidate(UIControl* control) {
	if (control && s_pGame) {
		// The control's whole rectangle is marked dirty; nothing happens before a game object
		// exists.
		s_pGame->m_invalidateRect(*control->getRect());
	}
}

void QVControlDelegate::getSize(int& width, int& height) {
	width = 0;
	height = 0;
	// Each non-null sprite overwrites the size, so the pressed sprite's size wins when set, then
	// disabled, lit, normal; with all four null the size is 0 by 0.
	QVSprite* const order[] = { m_pNormalSprite, m_pLitSprite, m_pDisabledSprite, m_pPressedSprite };
	for (QVSprite* sprite : order) {
		if (sprite) {
			width = sprite->getWidth();
			height = sprite->getHeight();
		}
	}
}

QVSprite* QVControlDelegate::pickSprite(UIControl* control) const {
	// The enabled test comes first, so a disabled control never shows its pressed or lit picture.
	if (!control->isEnabled()) {
		return m_pDisabledSprite;
	}
	// A pressed control with no pressed sprite falls through to the lit or normal choice.
	if (control->isPressed() && m_pPressedSprite) {
		return m_pPressedSprite;
	}
	if (control->isHighlighted()) {
		return m_pLitSprite;
	}
	return m_pNormalSprite;
}

void QVControlDelegate::setSprites(QVSprite* normal, QVSprite* lit, QVSprite* disabled, QVSprite* pressed) {
	// An unchanged set returns early, so the control's bounds are not recomputed.
	if (normal == m_pNormalSprite && lit == m_pLitSprite && disabled == m_pDisabledSprite &&
		pressed == m_pPressedSprite) {
		return;
	}
	m_pNormalSprite = normal;
	m_pLitSprite = lit;
	m_pDisabledSprite = disabled;
	m_pPressedSprite = pressed;
	if (m_pControl) {
		m_pControl->updateBounds();
	}
}
