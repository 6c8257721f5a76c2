// Blits, clipping, the blended blit and frame accounting of the display device.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/video/DisplayDevice.h"
#include "tests/support/FakeClock.h"
#include "tests/video/BlendReference.h"
#include "tests/video/TestDisplay.h"

namespace {

// Pixel (x, y) of a test surface is 1 + x + 64 y, never 0, the background.
uint16_t surfacePixel(int x, int y) {
	// For a 16 x 16 sprite values run from 1 to 976 and differ per pixel, so a read shifted by one
	// column or row shows as a wrong value.
	return uint16_t(1 + x + 64 * y);
}

// A w x h surface of surfacePixel values; alphaOf < 0 gives no alpha buffer.
H2DMemorySurface* makeSurface(int w, int h, int (*alphaOf)(int x, int y) = nullptr) {
	// The caller owns the surface and hands it to destroySurface, here through keep or directly;
	// without alphaOf no alpha buffer is allocated.
	H2DMemorySurface* s = new H2DMemorySurface;
	EXPECT_TRUE(s->allocate(w, h, alphaOf != nullptr));
	for (int y = 0; y < h; ++y) {
		for (int x = 0; x < w; ++x) {
			s->getPixels()[y * w + x] = surfacePixel(x, y);
			if (alphaOf) {
				s->getAlpha()[y * w + x] = uint8_t(alphaOf(x, y));
			}
		}
	}
	return s;
}

// With every alpha at 255 the standard blend gives the source, so the blended path must match a
// plain copy.
int opaqueAlpha(int, int) {
	return 255;
}

class DisplayDeviceTest : public ::testing::Test {
protected:
	// The 5-6-5 format and hint 0 set to 0 keep the threshold fast path from carrying over between
	// tests.
	void SetUp() override {
		refApplyFormat(REF_565);
		sm_setHint(0, 0);
	}
	void TearDown() override {
		for (H2DMemorySurface* s : m_surfaces) {
			m_display.destroySurface(s);
		}
	}
	H2DMemorySurface* keep(H2DMemorySurface* s) {
		m_surfaces.push_back(s);
		return s;
	}

	// 64 x 48 is the screen the clip cases are written for.
	TestDisplay                    m_display{ 64, 48 };
	std::vector<H2DMemorySurface*> m_surfaces;
};

// HRect is (x1, y1, x2, y2); dst and src are the rectangles passed to the draw call.
struct ClipCase {
	const char* name;
	HRect       dst, src;
	bool        drawn;
	HRect       expected; // drawn screen area
	int         sx, sy;   // surface pixel at its top-left corner
};

// A 16 x 16 sprite on a 64 x 48 screen.
const ClipCase CLIP_CASES[] = {
	{ "inside", { 10, 10, 26, 26 }, { 0, 0, 16, 16 }, true, { 10, 10, 26, 26 }, 0, 0 },
	{ "part of the sprite", { 3, 4, 9, 8 }, { 5, 6, 11, 10 }, true, { 3, 4, 9, 8 }, 5, 6 },
	{ "10 off the left edge", { -10, 5, 6, 21 }, { 0, 0, 16, 16 }, true, { 0, 5, 6, 21 }, 10, 0 },
	{ "off the top", { 4, -3, 20, 13 }, { 0, 0, 16, 16 }, true, { 4, 0, 20, 13 }, 0, 3 },
	{ "bottom right corner", { 56, 40, 72, 56 }, { 0, 0, 16, 16 }, true, { 56, 40, 64, 48 }, 0, 0 },
	{ "wholly off screen", { 100, 100, 116, 116 }, { 0, 0, 16, 16 }, false, {}, 0, 0 },
	{ "left of the screen", { -30, 0, -14, 16 }, { 0, 0, 16, 16 }, false, {}, 0, 0 },
	{ "at the right edge", { 64, 0, 80, 16 }, { 0, 0, 16, 16 }, false, {}, 0, 0 },
	{ "at the bottom edge", { 0, 48, 16, 64 }, { 0, 0, 16, 16 }, false, {}, 0, 0 },
	{ "empty source", { 10, 10, 10, 26 }, { 4, 0, 4, 16 }, false, {}, 0, 0 },
	{ "source larger than the sprite, past the right edge",
	  { 56, 0, 88, 32 },
	  { 0, 0, 32, 32 },
	  true,
	  { 56, 0, 64, 16 },
	  0,
	  0 },
	{ "source before the sprite", { 20, 20, 36, 36 }, { -4, -4, 12, 12 }, true, { 24, 24, 36, 36 }, 0, 0 },
	{ "source wholly outside the sprite", { 20, 20, 36, 36 }, { 16, 0, 32, 16 }, false, {}, 0, 0 },
	{ "destination smaller than the source", { 60, 40, 62, 42 }, { 0, 0, 16, 16 }, true, { 60, 40, 64, 48 }, 0, 0 },
};

// Inside the expected area each pixel must be the surface pixel offset from (sx, sy); elsewhere
// the background 0 must remain. For "10 off the left edge" the 10 columns left of 0 are cut from
// both rectangles, so screen x 0-5 show surface columns 10-15.
void expectScreen(const TestDisplay& d, const ClipCase& c) {
	for (int y = 0; y < d.getHeight(); ++y) {
		for (int x = 0; x < d.getWidth(); ++x) {
			const bool inside =
					c.drawn && x >= c.expected.x1 && x < c.expected.x2 && y >= c.expected.y1 && y < c.expected.y2;
			const uint16_t want = inside ? surfacePixel(c.sx + x - c.expected.x1, c.sy + y - c.expected.y1) : 0;
			ASSERT_EQ(d.pixel(x, y), want) << "at (" << x << ", " << y << ")";
		}
	}
}

// A drawn case adds exactly one dirty entry equal to the clipped screen area; an undrawn case adds
// none.
void expectDirty(TestDisplay& d, const ClipCase& c) {
	HDirtyRectList& list = d.getDirtyRectList();
	if (!c.drawn) {
		EXPECT_EQ(list.getCount(), 0);
		return;
	}
	ASSERT_EQ(list.getCount(), 1);
	const HRect& r = *list.getRect(0);
	EXPECT_EQ(r.x1, c.expected.x1);
	EXPECT_EQ(r.y1, c.expected.y1);
	EXPECT_EQ(r.x2, c.expected.x2);
	EXPECT_EQ(r.y2, c.expected.y2);
}

} // namespace

// Each case starts from a cleared screen and dirty list; drawSurface returns true even where
// nothing is drawn.
TEST_F(DisplayDeviceTest, DrawSurfaceClipsSourceAndDestination) {
	H2DMemorySurface* opaque = keep(makeSurface(16, 16));
	for (const ClipCase& c : CLIP_CASES) {
		SCOPED_TRACE(c.name);
		m_display.fill(0);
		m_display.getDirtyRectList().clear();
		EXPECT_TRUE(m_display.drawSurface(c.dst, c.src, opaque));
		expectScreen(m_display, c);
		expectDirty(m_display, c);
		EXPECT_TRUE(m_display.guardsIntact());
	}
}

// The same table must give the same pixels and dirty area through the blended path.
TEST_F(DisplayDeviceTest, DrawSurfaceBlendedClipsTheSameWay) {
	// With an alpha buffer, so that the blended path walks the pixels.
	H2DMemorySurface* sprite = keep(makeSurface(16, 16, opaqueAlpha));
	for (const ClipCase& c : CLIP_CASES) {
		SCOPED_TRACE(c.name);
		m_display.fill(0);
		m_display.getDirtyRectList().clear();
		EXPECT_TRUE(m_display.drawSurfaceBlended(c.dst, c.src, sprite, REF_ALPHA_OVER));
		expectScreen(m_display, c);
		expectDirty(m_display, c);
		EXPECT_TRUE(m_display.guardsIntact());
	}
}

// The fixture of the overrun: an oversized source past the right edge leaves
// the memory around the screen and the sprite itself as they were.
TEST_F(DisplayDeviceTest, OversizedSourceTouchesNothingOutside) {
	// Alpha 128 where (x + y) is a multiple of 3, else 255, so both the copy and the blend branch
	// run.
	H2DMemorySurface* sprite = keep(makeSurface(16, 16, [](int x, int y) { return (x + y) % 3 ? 255 : 128; }));
	const std::vector<uint16_t> pixelsBefore(sprite->getPixels(), sprite->getPixels() + 256);
	const std::vector<uint8_t>  alphaBefore(sprite->getAlpha(), sprite->getAlpha() + 256);
	// Each place puts the 16 x 16 sprite at or past the right or bottom edge; (63, 47) leaves a
	// single screen pixel.
	const HRect places[] = { { 50, 40, 90, 80 }, { 60, 0, 100, 40 }, { -20, 44, 20, 84 }, { 63, 47, 103, 87 } };
	for (const HRect& dst : places) {
		EXPECT_TRUE(m_display.drawSurfaceBlended(dst, HRect(0, 0, 40, 40), sprite, REF_ALPHA_OVER));
		// This source starts 8 before the sprite and ends 24 past it on both axes.
		EXPECT_TRUE(m_display.drawSurface(dst, HRect(-8, -8, 40, 40), sprite));
		EXPECT_TRUE(m_display.drawSurfaceBlended(dst, HRect(0, 0, 40, 40), sprite, { 4, 1, 0, 77, 5, 1, 0, 255, 0 }));
	}
	EXPECT_TRUE(m_display.guardsIntact());
	// The sprite buffers must be unchanged after drawing from them.
	EXPECT_EQ(std::vector<uint16_t>(sprite->getPixels(), sprite->getPixels() + 256), pixelsBefore);
	EXPECT_EQ(std::vector<uint8_t>(sprite->getAlpha(), sprite->getAlpha() + 256), alphaBefore);
}

TEST_F(DisplayDeviceTest, NothingIsDrawnWithoutScreenPixels) {
	// The third argument false gives a display without screen pixels; every call still returns
	// true and no dirty entry is added.
	TestDisplay       noScreen(64, 48, false);
	H2DMemorySurface* sprite = keep(makeSurface(16, 16, opaqueAlpha));
	const HRect       r(0, 0, 16, 16);
	EXPECT_TRUE(noScreen.blit(r, r, sprite));
	EXPECT_TRUE(noScreen.blitImage(r, sprite));
	EXPECT_TRUE(noScreen.blitBlended(r, r, sprite, 2, 1, 0, 255, 3, 1, 0, 255, 0));
	EXPECT_TRUE(noScreen.drawSurface(r, r, sprite));
	EXPECT_TRUE(noScreen.drawSurfaceBlended(r, r, sprite, REF_ALPHA_OVER));
	EXPECT_EQ(noScreen.getDirtyRectList().getCount(), 0);
	EXPECT_TRUE(noScreen.guardsIntact());
}

// An opaque blit of a surface with alpha copies only alpha 255 exactly.
TEST_F(DisplayDeviceTest, BlitWithAlphaCopiesOnlyFullyOpaquePixels) {
	// Alpha by column: 0-3 at 255, 4-7 at 254, 8-11 at 0, 12-15 at 1.
	H2DMemorySurface* sprite = keep(makeSurface(16, 4, [](int x, int) {
		return x < 4 ? 255 : x < 8 ? 254 : x < 12 ? 0 : 1;
	}));
	// Only columns 0-3 reach the screen; the rest stay at the background 0, yet one dirty entry is
	// still recorded.
	EXPECT_TRUE(m_display.blit(HRect(2, 3, 18, 7), HRect(0, 0, 16, 4), sprite));
	for (int y = 0; y < 4; ++y) {
		for (int x = 0; x < 16; ++x) {
			EXPECT_EQ(m_display.pixel(2 + x, 3 + y), x < 4 ? surfacePixel(x, y) : 0) << x << "," << y;
		}
	}
	ASSERT_EQ(m_display.getDirtyRectList().getCount(), 1);

	m_display.fill(0);
	// blitImage masks the same way: column 4 has alpha 254, so (44, 30) stays 0.
	EXPECT_TRUE(m_display.blitImage(HRect(40, 30, 56, 34), sprite));
	EXPECT_EQ(m_display.pixel(40, 30), surfacePixel(0, 0));
	EXPECT_EQ(m_display.pixel(43, 33), surfacePixel(3, 3));
	EXPECT_EQ(m_display.pixel(44, 30), 0);
	EXPECT_TRUE(m_display.guardsIntact());
}

TEST_F(DisplayDeviceTest, BlitImageCopiesTheWholeSurface) {
	H2DMemorySurface* tile = keep(makeSurface(5, 3));
	// The 5 x 3 tile lands at (7, 9); the loop looks at an 8 x 5 window so the pixels just right
	// of and below the tile must stay 0.
	EXPECT_TRUE(m_display.blitImage(HRect(7, 9, 12, 12), tile));
	for (int y = 0; y < 5; ++y) {
		for (int x = 0; x < 8; ++x) {
			const bool inside = x < 5 && y < 3;
			EXPECT_EQ(m_display.pixel(7 + x, 9 + y), inside ? surfacePixel(x, y) : 0);
		}
	}
}

// Whole blended blits of random pictures at random places, against the
// reference pixel by pixel, under several settings.
TEST_F(DisplayDeviceTest, BlendedBlitsMatchReference) {
	std::mt19937       rng(5);
	const HBlendParams states[] = {
		REF_ALPHA_OVER,
		{ 4, 1, 0, 100, 5, 1, 0, 255, 0 },
		{ 2, 1, 0, 255, 1, 1, 0, 255, 0 },
		{ 1, 1, 0, 255, 1, 1, 0, 255, 1 },
		{ 2, 2, 0, 200, 3, 4, 1, 33, 3 },
		{ 6, 1, 1, 0, 2, 1, 0, 90, 2 },
	};
	for (int round = 0; round < 60; ++round) {
		// round % 12 == 0 implies round % 6 == 0, so the threshold only ever runs with
		// REF_ALPHA_OVER; one round in five has no alpha buffer.
		const HBlendParams& p = states[round % 6];
		const bool          threshold = round % 12 == 0;
		const bool          withAlpha = round % 5 != 4;
		const int           w = 1 + int(rng() % 40), h = 1 + int(rng() % 20);
		H2DMemorySurface*   s = new H2DMemorySurface;
		ASSERT_TRUE(s->allocate(w, h, withAlpha));
		for (int i = 0; i < w * h; ++i) {
			s->getPixels()[i] = uint16_t(rng());
			if (withAlpha) {
				const unsigned r = rng() % 20;
				// About 7 in 20 pixels get alpha 0, 11 in 20 get 255 and 2 in 20 a random value,
				// giving runs of skipped and copied pixels around true blends.
				s->getAlpha()[i] = r < 7 ? 0 : r < 18 ? 255 : uint8_t(rng());
			}
		}
		// A random screen makes blends that read the destination show errors a blank screen would
		// hide.
		std::vector<uint16_t> before(64 * 48);
		for (int i = 0; i < 64 * 48; ++i) {
			before[i] = uint16_t(rng());
		}
		for (int y = 0; y < 48; ++y) {
			for (int x = 0; x < 64; ++x) {
				m_display.setPixel(x, y, before[y * 64 + x]);
			}
		}
		// sx lies in [0, w - 1] and cw in [1, w - sx], so the source stays inside the surface; dx
		// and dy keep the destination wholly on screen, so no clipping happens here.
		const int sx = int(rng() % w), sy = int(rng() % h);
		const int cw = 1 + int(rng() % (w - sx)), ch = 1 + int(rng() % (h - sy));
		const int dx = int(rng() % (64 - cw + 1)), dy = int(rng() % (48 - ch + 1));

		sm_setHint(0, threshold ? 1 : 0);
		EXPECT_TRUE(m_display.blitBlended(HRect(dx, dy, dx + cw, dy + ch), HRect(sx, sy, sx + cw, sy + ch), s,
										  p.iSrcAlphaSource, p.iSrcFactorSource, p.iSrcInvert, p.uConstantA,
										  p.iDstAlphaSource, p.iDstFactorSource, p.iDstInvert, p.uConstantB,
										  p.iOperation));
		// Without an alpha buffer, an alpha source of 2 or 3 on either side makes the blit a plain
		// copy of the source, whatever the other parameters; other settings blend at alpha 255.
		const bool opaqueCopy = !withAlpha &&
				(p.iSrcAlphaSource == 2 || p.iSrcAlphaSource == 3 || p.iDstAlphaSource == 2 || p.iDstAlphaSource == 3);
		for (int y = 0; y < 48; ++y) {
			for (int x = 0; x < 64; ++x) {
				uint16_t want = before[y * 64 + x];
				if (x >= dx && x < dx + cw && y >= dy && y < dy + ch) {
					// Surface pixels are row-major with w as the row length.
					const int i = (sy + y - dy) * w + sx + x - dx;
					const int a = withAlpha ? s->getAlpha()[i] : 255;
					want = opaqueCopy ? s->getPixels()[i]
									  : refBlendOrKeep(p, REF_565, threshold, s->getPixels()[i], want, a);
				}
				ASSERT_EQ(m_display.pixel(x, y), want) << "round " << round << " at (" << x << ", " << y << ")";
			}
		}
		// Surfaces made in the loop are destroyed at once instead of through keep.
		m_display.destroySurface(s);
		m_display.getDirtyRectList().clear();
	}
	// The hint is global state, so it is reset here before other tests run.
	sm_setHint(0, 0);
	EXPECT_TRUE(m_display.guardsIntact());
}

TEST_F(DisplayDeviceTest, BlitBlendedWithoutAlphaBuffer) {
	// A 4 x 1 red tile without alpha over a blue screen.
	H2DMemorySurface* tile = new H2DMemorySurface;
	keep(tile);
	ASSERT_TRUE(tile->allocate(4, 1, false));
	for (int x = 0; x < 4; ++x) {
		tile->getPixels()[x] = 0xF800;
	}
	m_display.fill(0x001F);
	// The standard blend of an opaque picture is a copy...
	EXPECT_TRUE(m_display.blitBlended(HRect(0, 0, 4, 1), HRect(0, 0, 4, 1), tile, 2, 1, 0, 255, 3, 1, 0, 255, 0));
	EXPECT_EQ(m_display.pixel(3, 0), 0xF800);
	// ...and a constant fade blends every pixel at the constant.
	EXPECT_TRUE(m_display.blitBlended(HRect(0, 1, 4, 2), HRect(0, 0, 4, 1), tile, 4, 1, 0, 128, 5, 1, 0, 255, 0));
	for (int x = 0; x < 4; ++x) {
		EXPECT_EQ(m_display.pixel(x, 1), 0x780F);
	}
	// Alpha 0 keeps the screen even where the setting would change it.
	H2DMemorySurface* clear = keep(makeSurface(4, 1, [](int, int) { return 0; }));
	// With alpha 0 at every pixel the screen stays blue.
	EXPECT_TRUE(m_display.blitBlended(HRect(0, 2, 4, 3), HRect(0, 0, 4, 1), clear, 1, 1, 0, 255, 1, 1, 0, 255, 0));
	EXPECT_EQ(m_display.pixel(0, 2), 0x001F);
}

TEST_F(DisplayDeviceTest, SurfacesAreDuplicatedAndDestroyed) {
	H2DMemorySurface* sprite = keep(makeSurface(3, 2, opaqueAlpha));
	H2DMemorySurface* copy = m_display.duplicateSurface(sprite);
	ASSERT_NE(copy, nullptr);
	keep(copy);
	EXPECT_NE(copy->getPixels(), sprite->getPixels());
	// Index 5 = 1 * 3 + 2 is pixel (2, 1), so the copy's rows are packed at width 3.
	EXPECT_EQ(copy->getPitch(), 6);
	EXPECT_EQ(copy->getPixels()[5], surfacePixel(2, 1));
	// Duplicating null gives null, and destroying null is accepted.
	EXPECT_EQ(m_display.duplicateSurface(nullptr), nullptr);
	m_display.destroySurface(nullptr);
}

TEST_F(DisplayDeviceTest, DestroyDisplayDeviceShutsTheScreenFirst) {
	struct Counting : TestDisplay {
		int* m_pShutdowns;
		// Counts calls to shutdownScreen so the test can see destroyDisplayDevice runs it once.
		Counting(int* n) : TestDisplay(8, 8), m_pShutdowns(n) {}
		void shutdownScreen() override { ++*m_pShutdowns; }
	};
	int shutdowns = 0;
	destroyDisplayDevice(new Counting(&shutdowns));
	EXPECT_EQ(shutdowns, 1);
	destroyDisplayDevice(nullptr);
}

TEST_F(DisplayDeviceTest, InitScreenSetsSizeAndStandardTextBlend) {
	TestDisplay d(32, 16);
	// All-1 parameters make it visible that initScreen resets the blend.
	d.setBlendMode(1, 1, 1, 1, 1, 1, 1, 1, 1);
	// The 32 x 16 display becomes 20 x 10 and the blend becomes the standard alpha over.
	EXPECT_TRUE(d.initScreen(20, 10, "x", false, 0));
	EXPECT_EQ(d.getWidth(), 20);
	EXPECT_EQ(d.getHeight(), 10);
	const HBlendParams& b = d.getBlendMode();
	const int got[9] = { b.iSrcAlphaSource,  b.iSrcFactorSource, b.iSrcInvert, b.uConstantA, b.iDstAlphaSource,
						 b.iDstFactorSource, b.iDstInvert,       b.uConstantB, b.iOperation };
	const int want[9] = { 2, 1, 0, 255, 3, 1, 0, 255, 0 };
	for (int i = 0; i < 9; ++i) {
		EXPECT_EQ(got[i], want[i]) << "parameter " << i;
	}
	// The test display cannot switch to fullscreen.
	EXPECT_FALSE(d.toggleFullscreen());
}

TEST_F(DisplayDeviceTest, SetHintSwitchesTheThreshold) {
	m_display.setHint(0, 1);
	// setHint on the display writes the same table that sm_getHint reads; index 99 is ignored.
	EXPECT_EQ(sm_getHint(0), 1);
	m_display.setHint(99, 1); // outside the table
	H2DMemorySurface* sprite = keep(makeSurface(2, 1, [](int x, int) { return x ? 128 : 127; }));
	EXPECT_TRUE(m_display.drawSurfaceBlended(HRect(0, 0, 2, 1), HRect(0, 0, 2, 1), sprite, REF_ALPHA_OVER));
	// With the threshold on, alpha 127 keeps the background 0 and alpha 128 copies the source.
	EXPECT_EQ(m_display.pixel(0, 0), 0);
	EXPECT_EQ(m_display.pixel(1, 0), surfacePixel(1, 0));
	m_display.setHint(0, 0);
}

// Frame accounting with a fake clock.
TEST_F(DisplayDeviceTest, FlipRecordsFrameTimesAndHandsOverDirtyRects) {
	// The clock starts at 5000; frame times are differences between flips.
	FakeClock   clock(5000);
	TestDisplay d(64, 48);

	d.flip(); // the first frame has no predecessor
	EXPECT_EQ(d.getFrameTimes()[15], 0);
	EXPECT_EQ(d.getFrameCount(), 1);
	// m_updates records each non-empty dirty list handed over at a flip.
	EXPECT_TRUE(d.m_updates.empty()); // an empty dirty list is not handed over
	EXPECT_TRUE(std::isinf(d.getFramesPerSecond()));

	clock.advance(16);
	d.getDirtyRectList().add(HRect(0, 0, 10, 10));
	d.getDirtyRectList().add(HRect(20, 20, 30, 25));
	d.flip();
	EXPECT_EQ(d.getFrameTimes()[15], 16);
	EXPECT_EQ(d.getFrameTimes()[14], 0);
	EXPECT_EQ(d.getFrameCount(), 2);
	// 10 x 10 plus 10 x 5 gives 150 pixels.
	EXPECT_EQ(d.getPixelsDrawn(), 150);
	ASSERT_EQ(d.m_updates.size(), 1u);
	ASSERT_EQ(d.m_updates[0].size(), 2u);
	EXPECT_EQ(d.m_updates[0][1].x1, 20);
	EXPECT_EQ(d.m_updates[0][1].y2, 25);
	// The flip empties the dirty list after handing it over.
	EXPECT_EQ(d.getDirtyRectList().getCount(), 0);

	clock.advance(3);
	d.flip(); // nothing drawn: still a frame, no hand-over
	EXPECT_EQ(d.getFrameTimes()[15], 3);
	EXPECT_EQ(d.getFrameCount(), 3);
	EXPECT_EQ(d.getPixelsDrawn(), 0);
	EXPECT_EQ(d.m_updates.size(), 1u);

	// Only the last 16 frame times are kept, oldest first.
	for (int i = 0; i < 20; ++i) {
		clock.advance(uint32_t(100 + i));
		d.flip();
	}
	for (int i = 0; i < 16; ++i) {
		EXPECT_EQ(d.getFrameTimes()[i], 104 + i) << "entry " << i;
	}
	// 3 earlier flips plus 20 give 23 frames.
	EXPECT_EQ(d.getFrameCount(), 23);
	// Sum 104..119 = (104 + 119) * 8 = 1784 ms over 16 frames averages 111.5 ms, about 8.97 frames
	// per second.
	EXPECT_FLOAT_EQ(d.getFramesPerSecond(), 1000.0f / ((104 + 119) * 8 * 0.0625f));

	// A clock that went back gives a frame time of 0, not a huge one.
	clock.set(10);
	d.flip();
	// The clock moved from past 5000 back to 10.
	EXPECT_EQ(d.getFrameTimes()[15], 0);
}
