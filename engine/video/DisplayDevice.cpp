// The display device's drawing interface and software renderer, fonts and frame counts.
#include "engine/video/DisplayDevice.h"

#include <cmath>
#include <cstring>
#include <typeinfo>

#include "engine/core/Time.h"
#include "engine/video/Renderer.h"
#include "ui/QVSprite.h"

namespace {

uint16_t* s_row(const H2DMemorySurface& s, int y) {
	return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(s.getPixels()) + int64_t(y) * s.getPitch());
}

// Only memory surfaces carry pixels; anything else draws nothing. Every
// surface the device makes is exactly one, which the type test finds first.
H2DMemorySurface* s_pixelsOf(H2DSurface* surface) {
	if (!surface) {
		return nullptr;
	}
	H2DMemorySurface* m = typeid(*surface) == typeid(H2DMemorySurface) ? static_cast<H2DMemorySurface*>(surface)
																	   : dynamic_cast<H2DMemorySurface*>(surface);
	return (m && m->getPixels()) ? m : nullptr;
}

bool s_usesPixelAlpha(int alphaSource) {
	return alphaSource == 2 || alphaSource == 3;
}

} // namespace

H2DDisplayDevice::H2DDisplayDevice(HCvarManager* owner) : HSystemDevice(owner) {
}

// The screen memory belongs to the platform: nothing to free.
H2DDisplayDevice::~H2DDisplayDevice() = default;

bool H2DDisplayDevice::initScreen(int width, int height, const char*, bool, int) {
	m_iWidth = width;
	m_iHeight = height;
	const HBlendParams& b = BLEND_ALPHA_OVER;
	setBlendMode(b.iSrcAlphaSource, b.iSrcFactorSource, b.iSrcInvert, b.uConstantA, b.iDstAlphaSource,
				 b.iDstFactorSource, b.iDstInvert, b.uConstantB, b.iOperation);
	return true;
}

H2DMemorySurface* H2DDisplayDevice::duplicateSurface(const H2DSurface* surface) {
	const H2DMemorySurface* m = dynamic_cast<const H2DMemorySurface*>(surface);
	return m ? m->clone() : nullptr;
}

void H2DDisplayDevice::destroySurface(H2DSurface* surface) {
	if (surface) {
		surface->releaseBuffers();
		delete surface;
	}
}

bool H2DDisplayDevice::blit(const HRect& dst, const HRect& src, H2DSurface* surface) {
	H2DMemorySurface* s = s_pixelsOf(surface);
	if (!m_screen.getPixels() || !s) {
		return true;
	}
	m_dirtyRects.add(dst);
	const int       width = src.x2 - src.x1;
	const int       height = src.y2 - src.y1;
	uint16_t*       to = s_row(m_screen, dst.y1) + dst.x1;
	const uint16_t* from = s_row(*s, src.y1) + src.x1;
	if (const uint8_t* alpha = s->getAlpha()) {
		sm_copyOpaqueRows16(to, m_screen.getPitch(), from, s->getPitch(),
							alpha + int64_t(src.y1) * s->getWidth() + src.x1, s->getWidth(), width, height);
	} else {
		sm_copyRows16(to, m_screen.getPitch(), from, s->getPitch(), width, height);
	}
	return true;
}

bool H2DDisplayDevice::blitImage(const HRect& dst, H2DSurface* surface) {
	H2DMemorySurface* s = s_pixelsOf(surface);
	if (!m_screen.getPixels() || !s) {
		return true;
	}
	m_dirtyRects.add(dst);
	uint16_t* to = s_row(m_screen, dst.y1) + dst.x1;
	if (const uint8_t* alpha = s->getAlpha()) {
		sm_copyOpaqueRows16(to, m_screen.getPitch(), s->getPixels(), s->getPitch(), alpha, s->getWidth(), s->getWidth(),
							s->getHeight());
	} else {
		sm_copyRows16(to, m_screen.getPitch(), s->getPixels(), s->getPitch(), s->getPitch() / 2, s->getHeight());
	}
	return true;
}

bool H2DDisplayDevice::blitBlended(const HRect& dst, const HRect& src, H2DSurface* surface, int srcAlphaSource,
								   int srcFactorSource, int srcInvert, uint8_t constantA, int dstAlphaSource,
								   int dstFactorSource, int dstInvert, uint8_t constantB, int operation) {
	H2DMemorySurface* s = s_pixelsOf(surface);
	if (!m_screen.getPixels() || !s) {
		return true;
	}
	const uint8_t* alpha = s->getAlpha();
	// Weighing by a pixel alpha that is 255 everywhere is an opaque copy,
	// whatever else the setting says.
	if (!alpha && (s_usesPixelAlpha(srcAlphaSource) || s_usesPixelAlpha(dstAlphaSource))) {
		return blit(dst, src, surface);
	}
	m_dirtyRects.add(dst);
	sm_setBlendState(srcAlphaSource, srcFactorSource, srcInvert, constantA, dstAlphaSource, dstFactorSource, dstInvert,
					 constantB, operation);
	sm_blendRows16(s_row(m_screen, dst.y1) + dst.x1, m_screen.getPitch(), s_row(*s, src.y1) + src.x1, s->getPitch(),
				   alpha ? alpha + int64_t(src.y1) * s->getWidth() + src.x1 : nullptr, s->getWidth(), src.x2 - src.x1,
				   src.y2 - src.y1);
	return true;
}

// Keeps the source inside the surface (moving the destination with it), clips
// the destination to the screen as clipBlit does, then cuts the drawn size,
// which the source gives, to what fits the screen: callers pass rectangles
// taken from screen positions and picture sizes from the archive, so neither
// may reach past a buffer. False when nothing is left to draw, also while
// there is no screen or the surface has no pixels.
bool H2DDisplayDevice::m_clipToScreen(HRect& dst, HRect& src, H2DSurface* surface) const {
	const H2DMemorySurface* s = s_pixelsOf(surface);
	if (!m_screen.getPixels() || !s) {
		return false;
	}
	const int surfaceWidth = s->getWidth();
	const int surfaceHeight = s->getHeight();
	if (src.x1 < 0) {
		dst.x1 -= src.x1;
		src.x1 = 0;
	}
	if (src.y1 < 0) {
		dst.y1 -= src.y1;
		src.y1 = 0;
	}
	if (src.x2 > surfaceWidth) {
		dst.x2 -= src.x2 - surfaceWidth;
		src.x2 = surfaceWidth;
	}
	if (src.y2 > surfaceHeight) {
		dst.y2 -= src.y2 - surfaceHeight;
		src.y2 = surfaceHeight;
	}

	// The screen surface bounds the memory written, whatever size was stored.
	const int   screenWidth = m_iWidth < m_screen.getWidth() ? m_iWidth : m_screen.getWidth();
	const int   screenHeight = m_iHeight < m_screen.getHeight() ? m_iHeight : m_screen.getHeight();
	const HRect screen(0, 0, screenWidth, screenHeight);
	if (!dst.clipBlit(screen, dst, src)) {
		return false;
	}
	if (src.x2 - src.x1 > screenWidth - dst.x1) {
		src.x2 = src.x1 + (screenWidth - dst.x1);
	}
	if (src.y2 - src.y1 > screenHeight - dst.y1) {
		src.y2 = src.y1 + (screenHeight - dst.y1);
	}
	// The dirty area is what is drawn; for a destination of the source's size
	// it is the clipped destination itself.
	dst.x2 = dst.x1 + (src.x2 - src.x1);
	dst.y2 = dst.y1 + (src.y2 - src.y1);
	return src.x2 > src.x1 && src.y2 > src.y1;
}

bool H2DDisplayDevice::drawSurface(const HRect& dst, const HRect& src, H2DSurface* surface) {
	HRect d = dst, r = src;
	if (!m_clipToScreen(d, r, surface)) {
		return true;
	}
	return blit(d, r, surface);
}

bool H2DDisplayDevice::drawSurfaceBlended(const HRect& dst, const HRect& src, H2DSurface* surface, int srcAlphaSource,
										  int srcFactorSource, int srcInvert, uint8_t constantA, int dstAlphaSource,
										  int dstFactorSource, int dstInvert, uint8_t constantB, int operation) {
	HRect d = dst, r = src;
	if (!m_clipToScreen(d, r, surface)) {
		return true;
	}
	return blitBlended(d, r, surface, srcAlphaSource, srcFactorSource, srcInvert, constantA, dstAlphaSource,
					   dstFactorSource, dstInvert, constantB, operation);
}

bool H2DDisplayDevice::drawSurfaceBlended(const HRect& dst, const HRect& src, H2DSurface* surface,
										  const HBlendParams& b) {
	return drawSurfaceBlended(dst, src, surface, b.iSrcAlphaSource, b.iSrcFactorSource, b.iSrcInvert, b.uConstantA,
							  b.iDstAlphaSource, b.iDstFactorSource, b.iDstInvert, b.uConstantB, b.iOperation);
}

void H2DDisplayDevice::destroyFont(HFont* font) {
	delete font;
}

HFont* H2DDisplayDevice::createFont(QVSprite* sheet, int glyphWidth, int glyphHeight) {
	return new HFont{ sheet, glyphWidth, glyphHeight };
}

int H2DDisplayDevice::getFontWidth(const HFont* font) const {
	return font->m_iGlyphWidth;
}

int H2DDisplayDevice::getFontHeight(const HFont* font) const {
	return font->m_iGlyphHeight;
}

int H2DDisplayDevice::drawText(const char* text, int x, int y, const HRect& clip, int alignment, const HFont* font,
							   const Vec4&) {
	if (!text) {
		return 0;
	}
	const int length = int(std::strlen(text));
	if (!font || !font->m_pSprite) {
		return length;
	}
	const int gw = font->m_iGlyphWidth;
	const int gh = font->m_iGlyphHeight;
	if (alignment == ALIGN_CENTRE) {
		x -= int(unsigned(length) * unsigned(gw) / 2u);
	} else if (alignment == ALIGN_RIGHT) {
		x -= length * gw;
	}

	QVSprite* sheet = font->m_pSprite;
	if (!sheet->isLoaded()) {
		return length;
	}
	const int sheetWidth = sheet->getWidth();
	const int sheetHeight = sheet->getHeight();
	for (int i = 0; i < length; ++i) {
		// Codes below 16 and from 128 up have no cell; typed text can hold
		// them, so they are passed over while the pen still moves on.
		const int c = static_cast<signed char>(text[i]);
		if (c < 16) {
			continue;
		}
		HRect cell((c % 16) * gw, (c / 16 - 1) * gh, 0, 0);
		cell.x2 = cell.x1 + gw;
		cell.y2 = cell.y1 + gh;
		if (cell.x2 > sheetWidth || cell.y2 > sheetHeight) {
			continue;
		}
		const int   left = x + i * gw;
		const HRect place(left, y, left + gw, y + gh);
		HRect       target;
		if (place.clipBlit(clip, target, cell)) {
			sheet->drawBlended(target, cell, m_textBlend.iSrcAlphaSource, m_textBlend.iSrcFactorSource,
							   m_textBlend.iSrcInvert, m_textBlend.uConstantA, m_textBlend.iDstAlphaSource,
							   m_textBlend.iDstFactorSource, m_textBlend.iDstInvert, m_textBlend.uConstantB,
							   m_textBlend.iOperation);
		}
	}
	return length;
}

void H2DDisplayDevice::setBlendMode(int srcAlphaSource, int srcFactorSource, int srcInvert, uint8_t constantA,
									int dstAlphaSource, int dstFactorSource, int dstInvert, uint8_t constantB,
									int operation) {
	m_textBlend = { srcAlphaSource,  srcFactorSource, srcInvert, constantA, dstAlphaSource,
					dstFactorSource, dstInvert,       constantB, operation };
}

void H2DDisplayDevice::setHint(int index, uint8_t value) {
	sm_setHint(index, value);
}

void H2DDisplayDevice::flip() {
	const KyTime now = getTicks();
	if (m_lastFlip.getTime64() == 0) {
		m_lastFlip = now;
	}
	const int32_t frameTime = int32_t(KyTime::difference32(now, m_lastFlip));
	m_lastFlip = now;

	std::memmove(m_frameTimes, m_frameTimes + 1, sizeof(m_frameTimes) - sizeof(m_frameTimes[0]));
	m_frameTimes[FRAME_HISTORY - 1] = frameTime;

	m_iPixelsDrawn = m_dirtyRects.getArea();
	++m_iFrameCount;
	if (m_dirtyRects.getCount() > 0) {
		updateRects(m_dirtyRects.getRects(), m_dirtyRects.getCount());
		m_dirtyRects.clear();
	}
}

float H2DDisplayDevice::getFramesPerSecond() const {
	int64_t sum = 0;
	for (int32_t t : m_frameTimes) {
		sum += t;
	}
	return sum == 0 ? INFINITY : 1000.0f / (float(sum) * 0.0625f);
}

void destroyDisplayDevice(H2DDisplayDevice* device) {
	if (device) {
		device->shutdownScreen();
		delete device;
	}
}
