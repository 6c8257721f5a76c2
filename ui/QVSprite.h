// QVSprite: a named picture holding one display surface, shared by reference
// count and drawn through the display device that made the surface.
#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/video/Blend.h"
#include "engine/video/Rect.h"

class H2DDisplayDevice;
class H2DSurface;
class HFileSystem;
class HImage;

class QVSprite : public HObject {
	H_DECLARE_CLASS(QVSprite)
public:
	QVSprite();
	// Frees nothing: every owner unloads its sprites before they go.
	~QVSprite() override;

	// A new sprite (the caller's) over a copy of this one's surface when
	// other is of exactly this class; null otherwise or while unloaded.
	virtual QVSprite* duplicate(const HObject* other) const;
	virtual bool      isLoaded() const;
	virtual void      drawAt(int x, int y); // whole picture, top-left at (x, y)
	// The display's clipped blended draw with the nine blend parameters as given.
	virtual void drawBlended(const HRect& dst, const HRect& src, int srcAlphaSource, int srcFactorSource, int srcInvert,
							 uint8_t constantA, int dstAlphaSource, int dstFactorSource, int dstInvert,
							 uint8_t constantB, int operation);
	// The same with the nine parameters in one record, such as BLEND_ALPHA_OVER.
	void         drawBlended(const HRect& dst, const HRect& src, const HBlendParams& blend);
	virtual void draw(const HRect& dst, const HRect& src); // clipped opaque copy
	// Takes the display's surface of the image unless one is held already, and
	// counts one more holder. False, with nothing counted, when no surface came.
	virtual bool createFromImage(H2DDisplayDevice* display, const HImage* image);
	// Reads the picture unless one is held, and counts one more holder.
	// False, with nothing counted, when there is no file system or the
	// picture cannot be read.
	virtual bool load(H2DDisplayDevice* display, HFileSystem* fileSystem, const char* name);
	// One holder less; the last one destroys the surface through the display.
	virtual void unload();
	virtual int  getWidth() const; // 0 when not loaded
	virtual int  getHeight() const;
	virtual void getRect(HRect& out) const; // (0, 0, width, height)

	const char*       getName() const { return m_szName; }
	H2DSurface*       getSurface() const { return m_pSpriteSurface; }
	H2DDisplayDevice* getDisplay() const { return m_pDisplay; }

	enum { NAME_SIZE = 64 };

private:
	H2DDisplayDevice* m_pDisplay;
	H2DSurface*       m_pSpriteSurface;
	char              m_szName[NAME_SIZE];
};
