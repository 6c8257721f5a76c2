// HSDL2DDisplayDevice: the display device over an SDL 1.2 16-bit video mode;
// the SDL screen surface is the renderer's screen, pictures become surfaces
// in its pixel format, and dirty rectangles are copied to the visible screen.
#pragma once

#include <SDL.h>

#include "engine/video/Blend.h"
#include "engine/video/DisplayDevice.h"

class HSDL2DDisplayDevice : public H2DDisplayDevice {
public:
	static constexpr Uint32 WINDOW_FLAGS = SDL_HWPALETTE;
	static constexpr Uint32 FULLSCREEN_FLAGS = SDL_HWPALETTE | SDL_FULLSCREEN;
	enum { MAX_UPDATE_RECTS = HDirtyRectList::MAX_RECTS }; // handed to SDL at a time

	// A device with its screen open, or null (after an alert) when SDL could
	// not give a usable 16-bit mode. flag is not used.
	static HSDL2DDisplayDevice* create(int width, int height, const char* caption, bool fullscreen, int flag,
									   HCvarManager* owner);

	explicit HSDL2DDisplayDevice(HCvarManager* owner);
	~HSDL2DDisplayDevice() override; // unlocks and forgets the screen

	bool initScreen(int width, int height, const char* caption, bool fullscreen, int flag) override;
	// Forgets the screen, then turns SDL's video off.
	void              shutdownScreen() override;
	void              clear(const Vec3& colour) override;                   // the whole screen; nothing made dirty
	H2DMemorySurface* createSurfaceFromImage(const HImage* image) override; // null when refused
	void              showCursor(bool show) override;
	// Window to full screen and back in place; true without a window manager,
	// where nothing is done. After a false result the device draws nothing.
	bool toggleFullscreen() override;
	void updateRects(const HRect* rects, int count) override;

	void         lockScreen(); // when SDL needs it before the pixels are touched
	void         unlockScreen();
	SDL_Surface* getSDLScreen() const { return m_pScreen; }

	// Channel bit counts and shifts that pictures are converted with: 5-6-5
	// until a screen is opened, then the screen's.
	static const HPixelFormat& getChannelFormat();

	// The mode-setting call; tests put their own in place, null restores SDL's.
	typedef SDL_Surface* (*SetVideoModeFn)(int width, int height, int bitsPerPixel, Uint32 flags);
	static void setVideoModeFunction(SetVideoModeFn fn);

private:
	void m_attachScreen(SDL_Surface* screen);
	void m_detachScreen();

	SDL_Surface* m_pScreen = nullptr; // SDL's; never freed here
};
