// H2DDisplayDevice: the drawing interface and its software renderer; blits and
// blends 16-bit surfaces into the embedded screen surface and counts frames.
#pragma once

#include <cstdint>

#include "engine/core/KyTime.h"
#include "engine/core/SystemDevice.h"
#include "engine/core/Vec3.h"
#include "engine/core/Vec4.h"
#include "engine/video/Blend.h"
#include "engine/video/DirtyRectList.h"
#include "engine/video/Font.h"
#include "engine/video/MemorySurface.h"
#include "engine/video/Rect.h"

class HImage;
class QVSprite;

class H2DDisplayDevice : public HSystemDevice {
public:
	enum { FRAME_HISTORY = 16, ALIGN_LEFT = 0, ALIGN_RIGHT = 1, ALIGN_CENTRE = 2 };

	explicit H2DDisplayDevice(HCvarManager* owner);
	~H2DDisplayDevice() override;

	// Stores the size and sets the standard text blend; the platform device
	// opens its screen first and calls this last.
	virtual bool              initScreen(int width, int height, const char* caption, bool fullscreen, int flag);
	virtual void              shutdownScreen() = 0;
	virtual void              clear(const Vec3& colour) = 0;
	virtual void              emptyHook() {}
	virtual H2DMemorySurface* duplicateSurface(const H2DSurface* surface); // null when it cannot be copied
	virtual H2DMemorySurface* createSurfaceFromImage(const HImage* image) = 0;
	virtual void              destroySurface(H2DSurface* surface); // frees buffers, then the surface
	virtual void              showCursor(bool show) = 0;
	virtual bool              blitBlended(const HRect& dst, const HRect& src, H2DSurface* surface, int srcAlphaSource,
										  int srcFactorSource, int srcInvert, uint8_t constantA, int dstAlphaSource,
										  int dstFactorSource, int dstInvert, uint8_t constantB, int operation);
	// Unclipped: the caller keeps both rectangles inside their surfaces.
	virtual bool   blit(const HRect& dst, const HRect& src, H2DSurface* surface);
	virtual bool   blitImage(const HRect& dst, H2DSurface* surface); // whole surface at dst.x1, dst.y1
	virtual bool   toggleFullscreen() { return false; }              // no switch in place here
	virtual void   destroyFont(HFont* font);
	virtual HFont* createFont(QVSprite* sheet, int glyphWidth, int glyphHeight);
	virtual int    getFontWidth(const HFont* font) const;
	virtual int    getFontHeight(const HFont* font) const;
	// Draws through the sheet's sprite with the text blend; colour is not used
	// by this renderer. Returns the text's length.
	virtual int  drawText(const char* text, int x, int y, const HRect& clip, int alignment, const HFont* font,
						  const Vec4& colour);
	virtual void setBlendMode(int srcAlphaSource, int srcFactorSource, int srcInvert, uint8_t constantA,
							  int dstAlphaSource, int dstFactorSource, int dstInvert, uint8_t constantB, int operation);
	virtual void onDeactivate() {}
	virtual void onActivate() {}
	virtual void setHint(int index, uint8_t value);
	virtual void updateRects(const HRect* rects, int count) = 0;

	// Hands the dirty rectangles to the platform and records the frame time.
	void  flip();
	float getFramesPerSecond() const; // infinite while no time has passed
	// The clipping entries that sprites use: the source is kept inside the
	// surface and the drawn area inside the screen.
	bool drawSurface(const HRect& dst, const HRect& src, H2DSurface* surface);
	bool drawSurfaceBlended(const HRect& dst, const HRect& src, H2DSurface* surface, int srcAlphaSource,
							int srcFactorSource, int srcInvert, uint8_t constantA, int dstAlphaSource,
							int dstFactorSource, int dstInvert, uint8_t constantB, int operation);
	bool drawSurfaceBlended(const HRect& dst, const HRect& src, H2DSurface* surface, const HBlendParams& blend);

	H2DMemorySurface&   getScreenSurface() { return m_screen; }
	HDirtyRectList&     getDirtyRectList() { return m_dirtyRects; }
	const HBlendParams& getBlendMode() const { return m_textBlend; }
	const int32_t*      getFrameTimes() const { return m_frameTimes; } // oldest first
	int32_t             getFrameCount() const { return m_iFrameCount; }
	int64_t             getPixelsDrawn() const { return m_iPixelsDrawn; }
	int                 getWidth() const { return m_iWidth; }
	int                 getHeight() const { return m_iHeight; }

private:
	bool m_clipToScreen(HRect& dst, HRect& src, H2DSurface* surface) const;

	int64_t          m_iPixelsDrawn = 0;
	H2DMemorySurface m_screen;
	HBlendParams     m_textBlend = {};
	HDirtyRectList   m_dirtyRects;
	int32_t          m_frameTimes[FRAME_HISTORY] = {};
	int32_t          m_iFrameCount = 0;
	int32_t          m_iWidth = 0;
	int32_t          m_iHeight = 0;
	KyTime           m_lastFlip;
};

// Shuts the screen down and deletes the device; null does nothing.
void destroyDisplayDevice(H2DDisplayDevice* device);
