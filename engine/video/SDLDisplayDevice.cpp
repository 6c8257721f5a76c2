// The display device over an SDL 1.2 16-bit video mode.
#include "engine/video/SDLDisplayDevice.h"

#include <cmath>

#include "engine/core/Messages.h"
#include "engine/video/SurfaceFromImage.h"

namespace {

HPixelFormat                        s_channels = { 5, 6, 5, 11, 5, 0, 31, 63, 31 };
HSDL2DDisplayDevice::SetVideoModeFn s_setVideoMode = SDL_SetVideoMode;

int s_runLength(Uint32 mask) {
	if (!mask) {
		return 0;
	}
	while (!(mask & 1)) {
		mask >>= 1;
	}
	int n = 0;
	for (; mask & 1; mask >>= 1) {
		++n;
	}
	return n;
}

HPixelFormat s_formatOf(const SDL_PixelFormat* f) {
	HPixelFormat p = {};
	p.iRedBits = s_runLength(f->Rmask);
	p.iGreenBits = s_runLength(f->Gmask);
	p.iBlueBits = s_runLength(f->Bmask);
	p.iRedShift = f->Rshift;
	p.iGreenShift = f->Gshift;
	p.iBlueShift = f->Bshift;
	p.iRedMax = (1 << p.iRedBits) - 1;
	p.iGreenMax = (1 << p.iGreenBits) - 1;
	p.iBlueMax = (1 << p.iBlueBits) - 1;
	return p;
}

bool s_fiveOrSix(int bits) {
	return bits == 5 || bits == 6;
}

// The renderer writes 16-bit pixels of the format's channels into rows of
// the requested size: anything else SDL hands back cannot be drawn into.
bool s_usableMode(const SDL_Surface* s, int width, int height) {
	if (!s || !s->format || s->format->BytesPerPixel != 2 || s->w < width || s->h < height || s->pitch < width * 2) {
		return false;
	}
	const HPixelFormat p = s_formatOf(s->format);
	return s_fiveOrSix(p.iRedBits) && s_fiveOrSix(p.iGreenBits) && s_fiveOrSix(p.iBlueBits);
}

// A colour component of 0..1 as a byte: x 255, truncated, low 8 bits.
int s_channelByte(float c) {
	const double v = double(c) * 255.0;
	return (v > -2147483648.0 && v < 2147483648.0) ? (int(v) & 0xFF) : 0;
}

} // namespace

HSDL2DDisplayDevice* HSDL2DDisplayDevice::create(int width, int height, const char* caption, bool fullscreen, int flag,
												 HCvarManager* owner) {
	HSDL2DDisplayDevice* device = new HSDL2DDisplayDevice(owner);
	if (!device->initScreen(width, height, caption, fullscreen, flag)) {
		delete device;
		return nullptr;
	}
	return device;
}

HSDL2DDisplayDevice::HSDL2DDisplayDevice(HCvarManager* owner) : H2DDisplayDevice(owner) {
}

HSDL2DDisplayDevice::~HSDL2DDisplayDevice() {
	m_detachScreen();
}

const HPixelFormat& HSDL2DDisplayDevice::getChannelFormat() {
	return s_channels;
}

void HSDL2DDisplayDevice::setVideoModeFunction(SetVideoModeFn fn) {
	s_setVideoMode = fn ? fn : SDL_SetVideoMode;
}

void HSDL2DDisplayDevice::lockScreen() {
	if (m_pScreen && SDL_MUSTLOCK(m_pScreen)) {
		SDL_LockSurface(m_pScreen);
	}
}

void HSDL2DDisplayDevice::unlockScreen() {
	if (m_pScreen && SDL_MUSTLOCK(m_pScreen)) {
		SDL_UnlockSurface(m_pScreen);
	}
}

// Locks the new screen and points the renderer at its memory, which SDL may
// have moved; the size stays the one asked for.
void HSDL2DDisplayDevice::m_attachScreen(SDL_Surface* screen) {
	m_pScreen = screen;
	lockScreen();
	getScreenSurface().attachPixels(static_cast<uint16_t*>(screen->pixels), getWidth(), getHeight(), screen->pitch);
}

// After this no pointer into SDL's memory is left, so later draws do nothing.
void HSDL2DDisplayDevice::m_detachScreen() {
	unlockScreen();
	m_pScreen = nullptr;
	getScreenSurface().attachPixels(nullptr, 0, 0, 0);
}

bool HSDL2DDisplayDevice::initScreen(int width, int height, const char* caption, bool fullscreen, int flag) {
	if (SDL_Init(SDL_INIT_VIDEO) == -1) {
		alert("initScreen: SDL_Init() failed: %s", SDL_GetError());
		return false;
	}
	SDL_WM_SetCaption(caption, caption);
	SDL_Surface* screen = s_setVideoMode(width, height, 16, fullscreen ? FULLSCREEN_FLAGS : WINDOW_FLAGS);
	if (!screen) {
		alert("initScreen: SDL_SetVideoMode() failed: %s", SDL_GetError());
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
		return false;
	}
	if (!s_usableMode(screen, width, height)) {
		alert("initScreen: SDL_SetVideoMode() gave no usable %dx%d 16-bit mode (%dx%d, %d bytes a pixel): %s", width,
			  height, screen->w, screen->h, screen->format ? screen->format->BytesPerPixel : 0, SDL_GetError());
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
		return false;
	}
	SDL_EnableKeyRepeat(500, 30);
	SDL_EnableUNICODE(1);

	s_channels = s_formatOf(screen->format);
	debugTrace("...SDL screen format is RGB%d%d%d with shift %d,%d,%d\n", s_channels.iRedBits, s_channels.iGreenBits,
			   s_channels.iBlueBits, s_channels.iRedShift, s_channels.iGreenShift, s_channels.iBlueShift);

	// The base stores the size the screen surface is given.
	H2DDisplayDevice::initScreen(width, height, caption, fullscreen, flag);
	m_attachScreen(screen);
	if (!getScreenSurface().getPixels()) {
		alert("initScreen: the SDL screen has no pixels: %s", SDL_GetError());
		m_detachScreen();
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
		return false;
	}
	SDL_WarpMouse(Uint16(screen->w / 2), Uint16(screen->h / 2));
	setPixelFormat(s_channels.iRedBits, s_channels.iGreenBits, s_channels.iBlueBits, s_channels.iRedShift,
				   s_channels.iGreenShift, s_channels.iBlueShift);
	return true;
}

void HSDL2DDisplayDevice::shutdownScreen() {
	m_detachScreen();
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void HSDL2DDisplayDevice::clear(const Vec3& colour) {
	if (!m_pScreen) {
		return;
	}
	const Uint32 pixel = SDL_MapRGB(m_pScreen->format, Uint8(s_channelByte(colour.x)), Uint8(s_channelByte(colour.y)),
									Uint8(s_channelByte(colour.z)));
	unlockScreen();
	SDL_FillRect(m_pScreen, nullptr, pixel);
	lockScreen();
}

H2DMemorySurface* HSDL2DDisplayDevice::createSurfaceFromImage(const HImage* image) {
	return convertImageToSurface(image, s_channels);
}

void HSDL2DDisplayDevice::showCursor(bool show) {
	SDL_ShowCursor(show ? 1 : 0);
}

bool HSDL2DDisplayDevice::toggleFullscreen() {
	const SDL_VideoInfo* info = SDL_GetVideoInfo();
	if (!info || !info->wm_available) {
		return true;
	}
	if (!m_pScreen) {
		return false;
	}
	int x = 0, y = 0;
	SDL_GetMouseState(&x, &y);
	const Uint32 flags = (m_pScreen->flags & SDL_FULLSCREEN) ? WINDOW_FLAGS : FULLSCREEN_FLAGS;
	const int    w = m_pScreen->w;
	const int    h = m_pScreen->h;
	// SDL frees the old screen while it sets the new mode, whether or not it
	// succeeds: nothing may point into it from here on.
	m_detachScreen();
	SDL_Surface* screen = s_setVideoMode(w, h, 16, flags);
	if (!screen || !s_usableMode(screen, getWidth(), getHeight())) {
		return false;
	}
	m_attachScreen(screen);
	if (!getScreenSurface().getPixels()) {
		m_detachScreen();
		return false;
	}
	SDL_WarpMouse(Uint16(x), Uint16(y));
	SDL_Event expose;
	expose.type = SDL_VIDEOEXPOSE;
	SDL_PushEvent(&expose);
	return true;
}

void HSDL2DDisplayDevice::updateRects(const HRect* rects, int count) {
	if (!m_pScreen || !rects || count <= 0) {
		return;
	}
	// SDL's rectangle fields are 16 bits wide: they take a rectangle only once
	// it lies on the screen.
	const int w = m_pScreen->w;
	const int h = m_pScreen->h;
	SDL_Rect  out[MAX_UPDATE_RECTS];
	int       i = 0;
	while (i < count) {
		int n = 0;
		for (; i < count && n < MAX_UPDATE_RECTS; ++i) {
			const int x1 = rects[i].x1 < 0 ? 0 : rects[i].x1;
			const int y1 = rects[i].y1 < 0 ? 0 : rects[i].y1;
			const int x2 = rects[i].x2 > w ? w : rects[i].x2;
			const int y2 = rects[i].y2 > h ? h : rects[i].y2;
			if (x2 <= x1 || y2 <= y1) {
				continue;
			}
			out[n].x = Sint16(x1);
			out[n].y = Sint16(y1);
			out[n].w = Uint16(x2 - x1);
			out[n].h = Uint16(y2 - y1);
			++n;
		}
		if (n > 0) {
			unlockScreen();
			SDL_UpdateRects(m_pScreen, n, out);
			lockScreen();
		}
	}
}
