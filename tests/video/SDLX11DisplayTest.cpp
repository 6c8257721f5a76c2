// The SDL display device on a real X server: the full-screen switch in place,
// a switch that fails, and dirty rectangles reaching the window, which the
// last test also writes out as a screenshot.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "engine/input/EventQueue.h"
#include "engine/input/SDLInputDevice.h"
#include "engine/video/SDLDisplayDevice.h"
#include "tests/video/X11Screen.h"

namespace {

int s_modeCalls = 0;

// The first mode set (the device's creation) is SDL's, every later one fails.
SDL_Surface* s_onlyFirstModeSet(int width, int height, int bits, Uint32 flags) {
	if (s_modeCalls++ == 0) {
		return SDL_SetVideoMode(width, height, bits, flags);
	}
	SDL_SetError("mode switch refused");
	return nullptr;
}

int s_countPaints(HSDLInputDevice* input) {
	HEventQueue queue;
	input->pollEvents(&queue);
	int    paints = 0;
	HEvent e;
	while (queue.getNextEvent(e, false)) {
		paints += e.type == ET_PAINT;
	}
	return paints;
}

// The screen's 16-bit pixel, 5-6-5, and what the server shows, as the same
// channel bits.
uint16_t s_screenPixel(HSDL2DDisplayDevice* device, int x, int y) {
	const H2DMemorySurface& s = device->getScreenSurface();
	return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(s.getPixels()) + y * s.getPitch())[x];
}
uint16_t s_as565(uint32_t rgb) {
	return uint16_t(((rgb >> 19) & 31) << 11 | ((rgb >> 10) & 63) << 5 | ((rgb >> 3) & 31));
}

class SDLX11DisplayTest : public X11ScreenTest {};

TEST_F(SDLX11DisplayTest, SwitchFlipsTheModeRepaintsAndKeepsThePointer) {
	HSDL2DDisplayDevice::setVideoModeFunction(nullptr);
	m_device = HSDL2DDisplayDevice::create(640, 480, "Tumblix", false, 0, nullptr);
	ASSERT_NE(m_device, nullptr);
	ASSERT_TRUE(SDL_GetVideoInfo()->wm_available);
	HSDLInputDevice::setSDLCalls(nullptr);
	HSDLInputDevice* input = HSDLInputDevice::getInstance(nullptr);

	SDL_WarpMouse(100, 60);
	ASSERT_TRUE(waitForPointer(100, 60));
	drainSDLEvents();

	for (const bool full : { true, false, true }) {
		ASSERT_TRUE(m_device->toggleFullscreen());
		SDL_Surface* screen = m_device->getSDLScreen();
		ASSERT_NE(screen, nullptr);
		EXPECT_EQ(screen, SDL_GetVideoSurface());
		EXPECT_EQ((screen->flags & SDL_FULLSCREEN) != 0, full);
		EXPECT_EQ(screen->w, 640);
		EXPECT_EQ(screen->h, 480);
		const H2DMemorySurface& s = m_device->getScreenSurface();
		EXPECT_EQ(s.getPixels(), screen->pixels);
		EXPECT_EQ(s.getPitch(), screen->pitch);
		EXPECT_EQ(s.getWidth(), 640);
		EXPECT_EQ(s.getHeight(), 480);
		EXPECT_EQ(s_countPaints(input), 1) << (full ? "to full screen" : "to a window");
		EXPECT_TRUE(waitForPointer(100, 60)) << (full ? "to full screen" : "to a window");

		// The renderer draws into the new screen memory.
		m_device->clear(Vec3(0.0f, 0.0f, 1.0f));
		m_device->getDirtyRectList().add(HRect(0, 0, 640, 480));
		m_device->flip();
	}
}

TEST_F(SDLX11DisplayTest, SwitchThenDestroyIsClean) {
	m_device = HSDL2DDisplayDevice::create(640, 480, "Tumblix", false, 0, nullptr);
	ASSERT_NE(m_device, nullptr);
	ASSERT_TRUE(m_device->toggleFullscreen());
	ASSERT_TRUE(m_device->getSDLScreen()->flags & SDL_FULLSCREEN);
	destroyDisplayDevice(m_device);
	m_device = nullptr;
	EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);

	// And the device opens again afterwards, full screen first.
	m_device = HSDL2DDisplayDevice::create(640, 480, "Tumblix", true, 0, nullptr);
	ASSERT_NE(m_device, nullptr);
	ASSERT_TRUE(m_device->toggleFullscreen());
	EXPECT_FALSE(m_device->getSDLScreen()->flags & SDL_FULLSCREEN);
}

TEST_F(SDLX11DisplayTest, FailedSwitchLeavesNothingToDrawInto) {
	s_modeCalls = 0;
	HSDL2DDisplayDevice::setVideoModeFunction(s_onlyFirstModeSet);
	m_device = HSDL2DDisplayDevice::create(640, 480, "Tumblix", false, 0, nullptr);
	ASSERT_NE(m_device, nullptr);
	EXPECT_FALSE(m_device->toggleFullscreen());
	EXPECT_EQ(m_device->getSDLScreen(), nullptr);
	EXPECT_EQ(m_device->getScreenSurface().getPixels(), nullptr);

	H2DMemorySurface picture;
	ASSERT_TRUE(picture.allocate(16, 16, false));
	EXPECT_TRUE(m_device->drawSurface(HRect(0, 0, 16, 16), HRect(0, 0, 16, 16), &picture));
	EXPECT_EQ(m_device->getDirtyRectList().getCount(), 0);
	m_device->clear(Vec3(1.0f, 1.0f, 1.0f));
	const HRect all(0, 0, 640, 480);
	m_device->updateRects(&all, 1);
	m_device->flip();
	EXPECT_FALSE(m_device->toggleFullscreen());
	EXPECT_EQ(s_modeCalls, 2);
	picture.releaseBuffers();
}

// Pictures made for the demonstration: a gradient over the whole screen, a
// soft-edged ball on a magenta key, and a small checker tile.
std::unique_ptr<HImage> s_background() {
	std::unique_ptr<HImage> image(new HImage(640, 480, IMAGE_FORMAT_32BIT));
	for (int y = 0; y < 480; ++y) {
		for (int x = 0; x < 640; ++x) {
			image->setPixel32(
					x, y, HImage::makePixel32(40 + x * 120 / 639, 30 + y * 90 / 479, 110 + (x + y) * 100 / 1118, 255));
		}
	}
	return image;
}

std::unique_ptr<HImage> s_ball(int red, int green, int blue) {
	const int               size = 96;
	std::unique_ptr<HImage> image(new HImage(size, size, IMAGE_FORMAT_32BIT));
	for (int y = 0; y < size; ++y) {
		for (int x = 0; x < size; ++x) {
			const int dx = 2 * x - size + 1, dy = 2 * y - size + 1;
			const int d2 = dx * dx + dy * dy; // in quarter pixels
			const int r2 = (size - 2) * (size - 2);
			if (d2 > r2) {
				image->setPixel32(x, y, HImage::makePixel32(255, 0, 255, 255));
				continue;
			}
			// Lit from the top left; the outer rim fades out.
			const int light =
					255 - ((dx + size / 3) * (dx + size / 3) + (dy + size / 3) * (dy + size / 3)) / (size * 6);
			const int l = light < 60 ? 60 : light;
			const int rim = r2 - d2 < 600 ? (r2 - d2) * 255 / 600 : 255;
			image->setPixel32(x, y, HImage::makePixel32(red * l / 255, green * l / 255, blue * l / 255, rim));
		}
	}
	return image;
}

std::unique_ptr<HImage> s_checker() {
	std::unique_ptr<HImage> image(new HImage(64, 64, IMAGE_FORMAT_32BIT));
	for (int y = 0; y < 64; ++y) {
		for (int x = 0; x < 64; ++x) {
			const bool light = ((x / 8) + (y / 8)) % 2 == 0;
			image->setPixel32(x, y,
							  light ? HImage::makePixel32(240, 240, 230, 255) : HImage::makePixel32(30, 30, 40, 255));
		}
	}
	return image;
}

// Pictures drawn through the renderer reach the window in the dirty
// rectangles that flip hands over, and nowhere else; the result is written to
// screenshot.png in the build folder.
TEST_F(SDLX11DisplayTest, DirtyRectanglesReachTheWindow) {
	m_device = HSDL2DDisplayDevice::create(640, 480, "Tumblix screenshot", false, 0, nullptr);
	ASSERT_NE(m_device, nullptr);
	m_device->showCursor(false);

	H2DMemorySurface* background = m_device->createSurfaceFromImage(s_background().get());
	H2DMemorySurface* red = m_device->createSurfaceFromImage(s_ball(250, 70, 60).get());
	H2DMemorySurface* green = m_device->createSurfaceFromImage(s_ball(90, 230, 80).get());
	H2DMemorySurface* checker = m_device->createSurfaceFromImage(s_checker().get());
	ASSERT_TRUE(background && red && green && checker);
	EXPECT_EQ(background->getAlpha(), nullptr);
	EXPECT_NE(red->getAlpha(), nullptr);

	const HRect whole(0, 0, 640, 480);
	EXPECT_TRUE(m_device->drawSurface(whole, whole, background));
	m_device->flip();

	// A frame: three balls blended over the background (one hanging off the
	// right edge), a checker tile copied opaque.
	const HRect        ball(0, 0, 96, 96);
	const HBlendParams over = { 2, 1, 0, 255, 3, 1, 0, 255, 0 };
	EXPECT_TRUE(m_device->drawSurfaceBlended(HRect(120, 100, 216, 196), ball, red, over));
	EXPECT_TRUE(m_device->drawSurfaceBlended(HRect(170, 150, 266, 246), ball, green, over));
	EXPECT_TRUE(m_device->drawSurfaceBlended(HRect(590, 300, 686, 396), ball, red, over));
	EXPECT_TRUE(m_device->drawSurface(HRect(400, 60, 464, 124), HRect(0, 0, 64, 64), checker));
	const std::vector<HRect> dirty(m_device->getDirtyRectList().getRects(),
								   m_device->getDirtyRectList().getRects() + m_device->getDirtyRectList().getCount());
	ASSERT_FALSE(dirty.empty());

	// A bar written into the screen memory without being marked dirty.
	const HRect       bar(20, 430, 620, 450);
	H2DMemorySurface& screen = m_device->getScreenSurface();
	for (int y = bar.y1; y < bar.y2; ++y) {
		for (int x = bar.x1; x < bar.x2; ++x) {
			reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(screen.getPixels()) + y * screen.getPitch())[x] =
					0xFFFF;
		}
	}
	m_device->flip();

	X11Picture shown = readWindow();
	ASSERT_EQ(shown.width, 640);
	ASSERT_EQ(shown.height, 480);
	int wrongInside = 0, wrongOutside = 0, barShown = 0;
	for (int y = 0; y < 480; ++y) {
		for (int x = 0; x < 640; ++x) {
			const uint16_t onScreen = s_as565(shown.at(x, y));
			if (x >= bar.x1 && x < bar.x2 && y >= bar.y1 && y < bar.y2) {
				barShown += onScreen == 0xFFFF;
				wrongOutside += onScreen != background->getPixels()[y * 640 + x];
				continue;
			}
			bool inDirty = false;
			for (const HRect& r : dirty) {
				inDirty |= x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2;
			}
			(inDirty ? wrongInside : wrongOutside) += onScreen != s_screenPixel(m_device, x, y);
		}
	}
	EXPECT_EQ(wrongInside, 0);
	EXPECT_EQ(wrongOutside, 0);
	EXPECT_EQ(barShown, 0) << "a change outside the dirty rectangles reached the window";
	// The balls changed what is under them; their key left the background.
	EXPECT_NE(s_screenPixel(m_device, 168, 148), background->getPixels()[148 * 640 + 168]);
	EXPECT_EQ(s_screenPixel(m_device, 121, 101), background->getPixels()[101 * 640 + 121]);

	const std::string path = std::string(TX_BINARY_DIR) + "/screenshot.png";
	EXPECT_TRUE(writePng(path, shown)) << path;
	std::printf("screenshot written to %s\n", path.c_str());

	// Rectangles reaching far past the screen are clipped before SDL sees
	// them: the bar's rows show once they are handed over that way.
	const HRect wide(-100000, bar.y1, 70000, bar.y2);
	m_device->updateRects(&wide, 1);
	shown = readWindow();
	ASSERT_EQ(shown.width, 640);
	EXPECT_EQ(s_as565(shown.at(bar.x1, bar.y1)), 0xFFFF);
	EXPECT_EQ(s_as565(shown.at(bar.x2 - 1, bar.y2 - 1)), 0xFFFF);

	for (H2DMemorySurface* s : { background, red, green, checker }) {
		m_device->destroySurface(s);
	}
}

} // namespace
