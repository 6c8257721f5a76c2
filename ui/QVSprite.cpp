// QVSprite: loading, sharing, drawing and unloading a sprite's surface.
#include "ui/QVSprite.h"

#include "engine/core/Messages.h"
#include "engine/core/StringUtils.h"
#include "engine/image/Image.h"
#include "engine/image/ImageLoaderProxy.h"
#include "engine/video/DisplayDevice.h"
#include "framework/PuzzleGame.h"

#ifndef TX_COMPANY_URL
// Used in the error message when the build defines no TX_COMPANY_URL.
#define TX_COMPANY_URL "the maker"
#endif

H_DEFINE_CLASS(QVSprite, "HObject");

QVSprite::QVSprite() : m_pDisplay(nullptr), m_pSpriteSurface(nullptr) {
	stringCopy(m_szName, "(unnamed)", NAME_SIZE);
}

QVSprite::~QVSprite() = default;

// The class test is on other, but the copy is made from this sprite's surface. The copy keeps the
// default name.
QVSprite* QVSprite::duplicate(const HObject* other) const {
	if (!other || !other->isClass(&s_classDescriptor) || !m_pSpriteSurface) {
		return nullptr;
	}
	QVSprite* copy = new QVSprite;
	copy->m_pDisplay = m_pDisplay;
	// A surface is only ever set together with a non-null display, so m_pDisplay is set here.
	copy->m_pSpriteSurface = m_pDisplay->duplicateSurface(m_pSpriteSurface);
	return copy;
}

bool QVSprite::isLoaded() const {
	return m_pSpriteSurface != nullptr;
}

void QVSprite::drawAt(int x, int y) {
	if (!m_pSpriteSurface) {
		return;
	}
	const int w = m_pSpriteSurface->getWidth();
	const int h = m_pSpriteSurface->getHeight();
	// Draws the whole surface at its own size.
	m_pDisplay->drawSurface(HRect(x, y, x + w, y + h), HRect(0, 0, w, h), m_pSpriteSurface);
}

void QVSprite::drawBlended(const HRect& dst, const HRect& src, int srcAlphaSource, int srcFactorSource, int srcInvert,
						   uint8_t constantA, int dstAlphaSource, int dstFactorSource, int dstInvert, uint8_t constantB,
						   int operation) {
	if (m_pSpriteSurface) {
		m_pDisplay->drawSurfaceBlended(dst, src, m_pSpriteSurface, srcAlphaSource, srcFactorSource, srcInvert,
									   constantA, dstAlphaSource, dstFactorSource, dstInvert, constantB, operation);
	}
}

void QVSprite::drawBlended(const HRect& dst, const HRect& src, const HBlendParams& b) {
	drawBlended(dst, src, b.iSrcAlphaSource, b.iSrcFactorSource, b.iSrcInvert, b.uConstantA, b.iDstAlphaSource,
				b.iDstFactorSource, b.iDstInvert, b.uConstantB, b.iOperation);
}

void QVSprite::draw(const HRect& dst, const HRect& src) {
	if (m_pSpriteSurface) {
		m_pDisplay->drawSurface(dst, src, m_pSpriteSurface);
	}
}

// When a surface is already held the image is ignored and only the count rises. A null display
// makes no surface, so the call fails without counting.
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

// When already loaded, the name is ignored and only one more holder is counted.
bool QVSprite::load(H2DDisplayDevice* display, HFileSystem* fileSystem, const char* name) {
	if (!m_pSpriteSurface) {
		m_pDisplay = display;
		if (!fileSystem) {
			const char* title = s_pGame ? s_pGame->m_getTitle() : nullptr;
			showMessageBox(kMessageBoxFlags, "Error",
						   "%s's read file system was not initialized.  Please report this error to " TX_COMPANY_URL,
						   title ? title : "The game");
			return false;
		}
		HImageLoaderProxy proxy;
		if (!name || !proxy.load(fileSystem, name)) {
			debugPrint("Could not open '%s'", name ? name : "(null)");
			return false;
		}
		// If the proxy gives no image, or there is no display, the call still returns true and
		// counts a holder, but isLoaded stays false.
		if (HImage* image = proxy.getImage()) {
			m_pSpriteSurface = display ? display->createSurfaceFromImage(image) : nullptr;
			// The name is recorded only when an image was read, and is cut to 63 characters.
			stringCopy(m_szName, name, NAME_SIZE);
			proxy.unload();
		}
	}
	addRef();
	return true;
}

void QVSprite::unload() {
	// release gives the remaining count. A sprite loaded by two dialogs keeps its surface after
	// the first unload and loses it on the second.
	if (release() > 0) {
		return;
	}
	if (m_pSpriteSurface) {
		m_pDisplay->destroySurface(m_pSpriteSurface);
		m_pSpriteSurface = nullptr;
	}
}

int QVSprite::getWidth() const {
	// An unloaded sprite measures 0 and logs its name, so layouts computed from missing pictures
	// collapse to zero sizes.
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
