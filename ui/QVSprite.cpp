#include "ui/QVSprite.h"

#include "engine/core/Messages.h"
#include "engine/core/StringUtils.h"
#include "engine/video/DisplayDevice.h"

H_DEFINE_CLASS(QVSprite, "HObject");

QVSprite::QVSprite() : m_pDisplay(nullptr), m_pSpriteSurface(nullptr) {
	stringCopy(m_szName, "(unnamed)", NAME_SIZE);
}

QVSprite::~QVSprite() = default;

bool QVSprite::isLoaded() const {
	return m_pSpriteSurface != nullptr;
}

void QVSprite::drawAt(int x, int y) {
	if (!m_pSpriteSurface) {
		return;
	}
	const int w = m_pSpriteSurface->getWidth();
	const int h = m_pSpriteSurface->getHeight();
	m_pDisplay->drawSurface(HRect(x, y, x + w, y + h), HRect(0, 0, w, h), m_pSpriteSurface);
}

void QVSprite::drawBlended(const HRect& dst, const HRect& src,
						   int srcAlphaSource, int srcFactorSource, int srcInvert, uint8_t constantA,
						   int dstAlphaSource, int dstFactorSource, int dstInvert, uint8_t constantB,
						   int operation) {
	if (m_pSpriteSurface) {
		m_pDisplay->drawSurfaceBlended(dst, src, m_pSpriteSurface, srcAlphaSource, srcFactorSource, srcInvert,
									   constantA, dstAlphaSource, dstFactorSource, dstInvert, constantB, operation);
	}
}

void QVSprite::draw(const HRect& dst, const HRect& src) {
	if (m_pSpriteSurface) {
		m_pDisplay->drawSurface(dst, src, m_pSpriteSurface);
	}
}

bool QVSprite::createFromImage(H2DDisplayDevice* display, const HImage* image) {
	if (!m_pSpriteSurface) {
		m_pDisplay = display;
		m_pSpriteSurface = display ? display->createSurfaceFromImage(image) : nullptr;
		if (!m_pSpriteSurface) {
			return false;
		}
	}
	addRef();
	return true;
}

void QVSprite::unload() {
	if (release() > 0) {
		return;
	}
	if (m_pSpriteSurface) {
		m_pDisplay->destroySurface(m_pSpriteSurface);
		m_pSpriteSurface = nullptr;
	}
}

int QVSprite::getWidth() const {
	if (!m_pSpriteSurface) {
		debugPrint("getWidth: m_pSpriteSurface == 0 for sprite '%s'", m_szName);
		return 0;
	}
	return m_pSpriteSurface->getWidth();
}

int QVSprite::getHeight() const {
	if (!m_pSpriteSurface) {
		debugPrint("getHeight: m_pSpriteSurface == 0 for sprite '%s'", m_szName);
		return 0;
	}
	return m_pSpriteSurface->getHeight();
}

void QVSprite::getRect(HRect& out) const {
	out = HRect(0, 0, getWidth(), getHeight());
}
