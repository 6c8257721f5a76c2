// The SDL display device on SDL's dummy video driver: the mode it opens, what
// it checks of the mode it got, clearing, pictures, cursor, the switch without
// a window manager and repeated create and destroy.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>

#include "engine/image/Image.h"
#include "engine/video/Blend.h"
#include "engine/video/SDLDisplayDevice.h"
#include "engine/video/SurfaceFromImage.h"
#include "tests/support/ScopedEnv.h"

namespace {

// Arguments of the last mode set seen by s_recordingSetVideoMode, with a running count of calls;
// SetUp resets the whole record.
struct ModeCall {
	int    width, height, bits;
	Uint32 flags;
	int    count;
};
ModeCall s_lastMode;
// Depth and shrink for s_wrongSetVideoMode, set by each parameterized case before create.
int      s_fakeBits = 16;
int      s_fakeShrink = 0;

// SDL's own mode set, recorded.
SDL_Surface* s_recordingSetVideoMode(int width, int height, int bits, Uint32 flags) {
	// Replaces the arguments but carries the count forward, so a test can see how many mode sets a
	// create or switch made.
	s_lastMode = { width, height, bits, flags, s_lastMode.count + 1 };
	return SDL_SetVideoMode(width, height, bits, flags);
}

// A mode other than the one asked for: other depth, or smaller.
SDL_Surface* s_wrongSetVideoMode(int width, int height, int, Uint32 flags) {
	// The requested depth is ignored; with shrink 16 a 640 x 480 request becomes 624 x 464.
	return SDL_SetVideoMode(width - s_fakeShrink, height - s_fakeShrink, s_fakeBits, flags);
}

SDL_Surface* s_failingSetVideoMode(int, int, int, Uint32) {
	// Sets SDL's error text so the test can find it in the device's failure message.
	SDL_SetError("no such mode here");
	return nullptr;
}

class SDLDisplayDeviceTest : public ::testing::Test {
protected:
	void SetUp() override {
		// SDL takes the driver from the environment when its video starts.
		ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "SDL's video was left on, with a driver of its own";
		s_lastMode = {};
		// Every test starts with the recording hook; a test wanting another hook replaces it after
		// this.
		HSDL2DDisplayDevice::setVideoModeFunction(s_recordingSetVideoMode);
	}
	void TearDown() override {
		// Runs even after a failed ASSERT, so the device is destroyed (null is allowed), the hook
		// goes back to SDL's own and SDL is shut down before the next SetUp check.
		destroyDisplayDevice(m_device);
		HSDL2DDisplayDevice::setVideoModeFunction(nullptr);
		SDL_Quit();
	}

	DummySDLDrivers      m_drivers; // set before SetUp, put back after TearDown
	HSDL2DDisplayDevice* m_device = nullptr;
};

TEST_F(SDLDisplayDeviceTest, OpensA565WindowWithThePointerInTheMiddle) {
	m_device = HSDL2DDisplayDevice::create(640, 480, "Tumblix", false, 0, nullptr);
	ASSERT_NE(m_device, nullptr);
	EXPECT_EQ(s_lastMode.count, 1);
	EXPECT_EQ(s_lastMode.width, 640);
	EXPECT_EQ(s_lastMode.height, 480);
	EXPECT_EQ(s_lastMode.bits, 16);
	EXPECT_EQ(s_lastMode.flags, 0x20000000u);

	SDL_Surface* screen = m_device->getSDLScreen();
	ASSERT_NE(screen, nullptr);
	EXPECT_EQ(screen, SDL_GetVideoSurface());
	// A 5-6-5 screen: red in the top 5 bits, green in the middle 6, blue in the low 5, matching
	// the shifts getPixelFormat reports.
	EXPECT_EQ(screen->format->Rmask, 0xF800u);
	EXPECT_EQ(screen->format->Gmask, 0x07E0u);
	EXPECT_EQ(screen->format->Bmask, 0x001Fu);

	const HPixelFormat& f = getPixelFormat();
	EXPECT_EQ(f.iRedBits, 5);
	EXPECT_EQ(f.iGreenBits, 6);
	EXPECT_EQ(f.iBlueBits, 5);
	EXPECT_EQ(f.iRedShift, 11);
	EXPECT_EQ(f.iGreenShift, 5);
	EXPECT_EQ(f.iBlueShift, 0);
	EXPECT_EQ(HSDL2DDisplayDevice::getChannelFormat().iGreenBits, 6);

	// The screen surface wraps SDL's own pixel memory and pitch, so drawing into it writes what
	// SDL shows.
	H2DMemorySurface& s = m_device->getScreenSurface();
	EXPECT_EQ(s.getPixels(), screen->pixels);
	EXPECT_EQ(s.getPitch(), screen->pitch);
	EXPECT_EQ(s.getWidth(), 640);
	EXPECT_EQ(s.getHeight(), 480);
	EXPECT_EQ(s.getBitsPerPixel(), 16);
	EXPECT_EQ(m_device->getWidth(), 640);
	EXPECT_EQ(m_device->getHeight(), 480);
	// The standard text blend.
	EXPECT_EQ(m_device->getBlendMode().iSrcAlphaSource, 2);
	EXPECT_EQ(m_device->getBlendMode().iDstAlphaSource, 3);

	// create warps the pointer to the middle, 640 / 2 and 480 / 2.
	int x = -1, y = -1;
	SDL_GetMouseState(&x, &y);
	EXPECT_EQ(x, 320);
	EXPECT_EQ(y, 240);
	int delay = 0, interval = 0;
	SDL_GetKeyRepeat(&delay, &interval);
	EXPECT_EQ(delay, 500);
	EXPECT_EQ(interval, 30);
	// An argument of -1 only queries; 1 means create turned Unicode translation on.
	EXPECT_EQ(SDL_EnableUNICODE(-1), 1);
	char* title = nullptr;
	char* icon = nullptr;
	SDL_WM_GetCaption(&title, &icon);
	EXPECT_STREQ(title, "Tumblix");
	EXPECT_STREQ(icon, "Tumblix");
}

TEST_F(SDLDisplayDeviceTest, FullScreenAskedForAtCreation) {
	m_device = HSDL2DDisplayDevice::create(640, 480, "Tumblix", true, 0, nullptr);
	ASSERT_NE(m_device, nullptr);
	// Full screen differs from the windowed flags only by the top bit.
	EXPECT_EQ(s_lastMode.flags, 0xA0000000u);
}

TEST_F(SDLDisplayDeviceTest, ClearFillsTheWholeScreenAndMarksNothing) {
	m_device = HSDL2DDisplayDevice::create(640, 480, "Tumblix", false, 0, nullptr);
	ASSERT_NE(m_device, nullptr);
	// Magenta (1, 0, 1) becomes 31 << 11 | 0 << 5 | 31 = 0xF81F in 5-6-5.
	m_device->clear(Vec3(1.0f, 0.0f, 1.0f));
	const SDL_Surface* screen = m_device->getSDLScreen();
	int                wrong = 0;
	for (int y = 0; y < screen->h; ++y) {
		const Uint16* row =
				reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(screen->pixels) + y * screen->pitch);
		for (int x = 0; x < screen->w; ++x) {
			wrong += row[x] != 0xF81F;
		}
	}
	EXPECT_EQ(wrong, 0);
	// clear adds no dirty rectangle; CreateDestroyCreateAgain adds the whole screen itself before
	// flip.
	EXPECT_EQ(m_device->getDirtyRectList().getCount(), 0);

	// Components are scaled by 255 and truncated; out-of-range floats do no harm.
	m_device->clear(Vec3(0.5f, 1.0f, 0.0f));
	// 0.5 * 255 = 127.5 truncates to 127.
	EXPECT_EQ(static_cast<const Uint16*>(screen->pixels)[0], SDL_MapRGB(screen->format, 127, 255, 0));
	m_device->clear(Vec3(1e30f, -1e30f, NAN));
	// Huge, negative and NaN components all end as 0 in each channel, so the pixel is 0.
	EXPECT_EQ(static_cast<const Uint16*>(screen->pixels)[0], 0);
}

// The renderer draws into SDL's screen memory, and flip hands the dirty
// rectangles over (the dummy driver shows nothing, so this is about memory).
TEST_F(SDLDisplayDeviceTest, DrawsPicturesIntoTheScreenAndFlips) {
	m_device = HSDL2DDisplayDevice::create(640, 480, "Tumblix", false, 0, nullptr);
	ASSERT_NE(m_device, nullptr);
	HImage image(4, 4, IMAGE_FORMAT_32BIT);
	for (int y = 0; y < 4; ++y) {
		for (int x = 0; x < 4; ++x) {
			image.setPixel32(x, y, HImage::makePixel32(255, 255, 255, 255));
		}
	}
	// The magenta key at (1, 1) is alpha index 1 * 4 + 1 = 5 in the 4-wide picture, which the
	// conversion sets to 0.
	image.setPixel32(1, 1, HImage::makePixel32(255, 0, 255, 255));
	H2DMemorySurface* picture = m_device->createSurfaceFromImage(&image);
	ASSERT_NE(picture, nullptr);
	ASSERT_NE(picture->getAlpha(), nullptr);
	EXPECT_EQ(picture->getAlpha()[5], 0);

	m_device->clear(Vec3(0.0f, 0.0f, 0.0f));
	// The first draw ends exactly at the right edge; the second hangs 2 off the top left, so only
	// the picture's bottom-right 2 x 2 lands at (0, 0).
	EXPECT_TRUE(m_device->drawSurface(HRect(636, 10, 640, 14), HRect(0, 0, 4, 4), picture));
	EXPECT_TRUE(m_device->drawSurface(HRect(-2, -2, 2, 2), HRect(0, 0, 4, 4), picture));
	const SDL_Surface* screen = m_device->getSDLScreen();
	const Uint16*      pixels = static_cast<const Uint16*>(screen->pixels);
	const int          stride = screen->pitch / 2;
	EXPECT_EQ(pixels[10 * stride + 636], 0xFFFF);
	// Screen (637, 11) is picture (1, 1), the key, so the cleared black shows through; (636, 10)
	// is picture (0, 0), white.
	EXPECT_EQ(pixels[11 * stride + 637], 0); // the magenta key
	EXPECT_EQ(pixels[0], 0xFFFF);
	EXPECT_EQ(pixels[2], 0);
	// Each draw added one dirty rectangle; flip hands both over and empties the list.
	EXPECT_EQ(m_device->getDirtyRectList().getCount(), 2);
	m_device->flip();
	EXPECT_EQ(m_device->getDirtyRectList().getCount(), 0);

	// Rectangles off the screen, or reaching past what SDL's 16-bit fields
	// hold, are clipped or dropped before SDL sees them.
	const HRect odd[] = { HRect(-100000, -5, 70000, 3), HRect(700, 0, 800, 10), HRect(10, 10, 10, 20),
						  HRect(5, 470, 20, 100000), HRect(30, 30, 20, 20) };
	// The five mix a far-reaching rectangle, one wholly right of the screen, a zero-width one, one
	// past the bottom and one with x2 below x1; the call only has to complete.
	m_device->updateRects(odd, 5);
	m_device->destroySurface(picture);
}

TEST_F(SDLDisplayDeviceTest, PicturesUseTheScreensFormat) {
	m_device = HSDL2DDisplayDevice::create(320, 200, "Tumblix", false, 0, nullptr);
	ASSERT_NE(m_device, nullptr);
	HImage image(2, 2, IMAGE_FORMAT_32BIT);
	image.setPixel32(0, 1, HImage::makePixel32(10, 4, 10, 255));
	H2DMemorySurface* mine = m_device->createSurfaceFromImage(&image);
	// Both paths must give the same pixels, so the device's conversion adds nothing beyond the
	// channel format.
	H2DMemorySurface* pure = convertImageToSurface(&image, HSDL2DDisplayDevice::getChannelFormat());
	ASSERT_NE(mine, nullptr);
	ASSERT_NE(pure, nullptr);
	for (int i = 0; i < 4; ++i) {
		EXPECT_EQ(mine->getPixels()[i], pure->getPixels()[i]);
	}
	// Pixel index 2 is (0, 1) in the 2-wide picture, packed as red 2, green 1 and blue 2 at shifts
	// 11, 5 and 0.
	EXPECT_EQ(mine->getPixels()[2], 2 << 11 | 1 << 5 | 2);
	m_device->destroySurface(mine);
	m_device->destroySurface(pure);

	// At 2 bytes a pixel, 70000 * 70000 * 2 is about 9.8e9 bytes, past 32 bits, so no surface is
	// made.
	HImage huge(70000, 70000, IMAGE_FORMAT_32BIT);
	EXPECT_EQ(m_device->createSurfaceFromImage(&huge), nullptr);
}

TEST_F(SDLDisplayDeviceTest, SwitchWithoutAWindowManagerDoesNothing) {
	m_device = HSDL2DDisplayDevice::create(640, 480, "Tumblix", false, 0, nullptr);
	ASSERT_NE(m_device, nullptr);
	// Without a window manager, toggleFullscreen returns true but makes no mode set (the count
	// stays 1), keeping the same screen, pixels and windowed flags.
	ASSERT_FALSE(SDL_GetVideoInfo()->wm_available);
	SDL_Surface* before = m_device->getSDLScreen();
	void*        pixels = m_device->getScreenSurface().getPixels();
	EXPECT_TRUE(m_device->toggleFullscreen());
	EXPECT_EQ(s_lastMode.count, 1);
	EXPECT_EQ(m_device->getSDLScreen(), before);
	EXPECT_EQ(m_device->getScreenSurface().getPixels(), pixels);
	EXPECT_FALSE(before->flags & SDL_FULLSCREEN);
}

TEST_F(SDLDisplayDeviceTest, CursorShownAndHidden) {
	m_device = HSDL2DDisplayDevice::create(640, 480, "Tumblix", false, 0, nullptr);
	ASSERT_NE(m_device, nullptr);
	m_device->showCursor(false);
	// SDL_QUERY reads the cursor state without changing it.
	EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
	m_device->showCursor(true);
	EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(SDLDisplayDeviceTest, CreateDestroyCreateAgain) {
	for (int round = 0; round < 3; ++round) {
		// Round 1 opens full screen, so a create after a windowed destroy and one after a
		// full-screen destroy are both covered.
		m_device = HSDL2DDisplayDevice::create(640, 480, "Tumblix", round == 1, 0, nullptr);
		ASSERT_NE(m_device, nullptr) << "round " << round;
		EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
		H2DMemorySurface& s = m_device->getScreenSurface();
		ASSERT_EQ(s.getPixels(), m_device->getSDLScreen()->pixels);
		m_device->clear(Vec3(0.0f, 1.0f, 0.0f));
		m_device->getDirtyRectList().add(HRect(0, 0, 640, 480));
		m_device->flip();
		destroyDisplayDevice(m_device);
		// Nulled so TearDown does not destroy the device a second time.
		m_device = nullptr;
		EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
		EXPECT_EQ(SDL_GetVideoSurface(), nullptr);
	}
	// Destroying null is allowed.
	destroyDisplayDevice(nullptr);
}

// Shut down before it is deleted: the device holds nothing of SDL's any more
// and drawing does nothing.
TEST_F(SDLDisplayDeviceTest, ShutdownLeavesNoPointerIntoSDL) {
	m_device = HSDL2DDisplayDevice::create(64, 48, "Tumblix", false, 0, nullptr);
	ASSERT_NE(m_device, nullptr);
	H2DMemorySurface* picture = new H2DMemorySurface;
	ASSERT_TRUE(picture->allocate(8, 8, false));
	// shutdownScreen leaves the device object alive with no SDL screen; each call below must then
	// cope, and drawSurface still returns true but marks nothing dirty.
	m_device->shutdownScreen();
	EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
	EXPECT_EQ(m_device->getSDLScreen(), nullptr);
	EXPECT_EQ(m_device->getScreenSurface().getPixels(), nullptr);
	EXPECT_TRUE(m_device->drawSurface(HRect(0, 0, 8, 8), HRect(0, 0, 8, 8), picture));
	EXPECT_EQ(m_device->getDirtyRectList().getCount(), 0);
	m_device->clear(Vec3(1.0f, 1.0f, 1.0f));
	const HRect all(0, 0, 64, 48);
	m_device->updateRects(&all, 1);
	m_device->toggleFullscreen();
	EXPECT_EQ(m_device->getScreenSurface().getPixels(), nullptr);
	m_device->destroySurface(picture);
	// Deleted directly after the shutdown and nulled so TearDown has nothing left to destroy.
	delete m_device;
	m_device = nullptr;
}

struct BadModeCase {
	const char* name;
	int         bits;
	int         shrink;
};

// Gives each case its name in gtest output instead of a byte dump.
void PrintTo(const BadModeCase& c, std::ostream* os) {
	*os << c.name;
}

class SDLDisplayDeviceBadMode : public SDLDisplayDeviceTest, public ::testing::WithParamInterface<BadModeCase> {};

TEST_P(SDLDisplayDeviceBadMode, IsRefusedWithAnAlert) {
	s_fakeBits = GetParam().bits;
	s_fakeShrink = GetParam().shrink;
	// Replaces the recording hook from SetUp; create must refuse any mode other than 640 x 480 at
	// 16 bits, print the message on stdout and leave SDL's video off.
	HSDL2DDisplayDevice::setVideoModeFunction(s_wrongSetVideoMode);
	testing::internal::CaptureStdout();
	m_device = HSDL2DDisplayDevice::create(640, 480, "Tumblix", false, 0, nullptr);
	const std::string shown = testing::internal::GetCapturedStdout();
	EXPECT_EQ(m_device, nullptr);
	EXPECT_NE(shown.find("initScreen: SDL_SetVideoMode() gave no usable 640x480 16-bit mode"), std::string::npos)
			<< shown;
	EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

const BadModeCase BAD_MODES[] = {
	{ "ThirtyTwoBits", 32, 0 },
	{ "EightBits", 8, 0 },
	{ "TwentyFourBits", 24, 0 },
	{ "Smaller", 16, 16 },
};

INSTANTIATE_TEST_SUITE_P(Cases, SDLDisplayDeviceBadMode, ::testing::ValuesIn(BAD_MODES),
						 [](const ::testing::TestParamInfo<BadModeCase>& info) {
							 // Names the instances
							 // Cases/SDLDisplayDeviceBadMode.IsRefusedWithAnAlert/ followed by
							 // each case's name.
							 return std::string(info.param.name);
						 });

TEST_F(SDLDisplayDeviceTest, FailedModeSetIsReportedWithSDLsError) {
	HSDL2DDisplayDevice::setVideoModeFunction(s_failingSetVideoMode);
	testing::internal::CaptureStdout();
	m_device = HSDL2DDisplayDevice::create(640, 480, "Tumblix", false, 0, nullptr);
	const std::string shown = testing::internal::GetCapturedStdout();
	EXPECT_EQ(m_device, nullptr);
	// The message must carry the error text s_failingSetVideoMode set.
	EXPECT_NE(shown.find("initScreen: SDL_SetVideoMode() failed: no such mode here"), std::string::npos) << shown;
	EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

} // namespace
