/*
 * Tests for H2DMemorySurface covering the empty state, allocation and refused allocation, release,
 * alpha replacement and cloning. An empty surface reports null buffers and zero sizes. A
 * successful allocate gives packed 16-bit rows with zeroed pixels and, on request, an alpha buffer
 * set to 255. A refused allocate leaves the surface empty even when it held buffers before. Each
 * test calls releaseBuffers itself on what it allocated.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/video/MemorySurface.h"

// Writes 0x1000 * y + x + 1 into each pixel, so every pixel is distinct and nonzero; on a 3 x 2
// surface row 0 holds 1, 2, 3 and row 1 holds 0x1001, 0x1002, 0x1003.
static void s_fillPattern(H2DMemorySurface& s) {
	uint8_t* row = reinterpret_cast<uint8_t*>(s.getPixels());
	for (int y = 0; y < s.getHeight(); ++y) {
		// Rows are reached through the byte pitch, not width * 2, so the fill also suits padded
		// rows.
		uint16_t* p = reinterpret_cast<uint16_t*>(row + y * s.getPitch());
		for (int x = 0; x < s.getWidth(); ++x) {
			p[x] = uint16_t(0x1000 * y + x + 1);
		}
	}
}

TEST(MemorySurfaceCreate, StartsEmpty) {
	H2DMemorySurface s;
	EXPECT_EQ(s.getPixels(), nullptr);
	EXPECT_EQ(s.getAlpha(), nullptr);
	EXPECT_EQ(s.getWidth(), 0);
	EXPECT_EQ(s.getHeight(), 0);
	EXPECT_EQ(s.getBitsPerPixel(), 0);
	EXPECT_EQ(s.getPitch(), 0);
	// Cloning a surface with no pixels gives null rather than an empty copy.
	EXPECT_EQ(s.clone(), nullptr);
}

TEST(MemorySurfaceCreate, AllocatesPackedRows) {
	H2DMemorySurface s;
	ASSERT_TRUE(s.allocate(3, 2, true));
	// 3 pixels of 2 bytes give a pitch of 6 with no padding, so the 6 entries checked below are
	// the whole 3 x 2 picture.
	EXPECT_EQ(s.getPitch(), 6);
	EXPECT_EQ(s.getBitsPerPixel(), 16);
	ASSERT_NE(s.getAlpha(), nullptr);
	for (int i = 0; i < 6; ++i) {
		EXPECT_EQ(s.getPixels()[i], 0);
		EXPECT_EQ(s.getAlpha()[i], 255);
	}
	s.releaseBuffers();
}

TEST(MemorySurfaceCreate, RefusesUnusableSizes) {
	struct {
		int w, h;
	} cases[] = {
		{ 0, 10 },        { 10, 0 },         { -1, 5 },
		{ 5, -1 },        { INT32_MIN, -1 }, { INT32_MAX, 2 }, // pitch alone overflows 32 bits
		{ 65536, 65536 },                                      // width x height x 2 overflows 32 bits
	};
	for (auto c : cases) {
		H2DMemorySurface s;
		// The surface first holds a valid 4 x 4 allocation, so the checks show a refused size
		// drops the old buffers and zeroes the sizes instead of keeping the previous state.
		ASSERT_TRUE(s.allocate(4, 4, true));
		EXPECT_FALSE(s.allocate(c.w, c.h, true)) << c.w << " x " << c.h;
		EXPECT_EQ(s.getPixels(), nullptr);
		EXPECT_EQ(s.getAlpha(), nullptr);
		EXPECT_EQ(s.getWidth(), 0);
		EXPECT_EQ(s.getPitch(), 0);
	}
}

TEST(MemorySurfaceRelease, TwiceIsHarmless) {
	H2DMemorySurface s;
	ASSERT_TRUE(s.allocate(8, 8, false));
	s.releaseBuffers();
	EXPECT_EQ(s.getPixels(), nullptr);
	s.releaseBuffers();
	EXPECT_EQ(s.getPixels(), nullptr);
	EXPECT_EQ(s.getAlpha(), nullptr);
}

TEST(MemorySurfaceAlpha, ReplacingTheBufferFreesTheOldOne) {
	H2DMemorySurface s;
	ASSERT_TRUE(s.allocate(2, 2, true));
	uint8_t* second = new uint8_t[4]{ 1, 2, 3, 4 };
	s.setAlpha(second); // the leak checker sees the first buffer go
	EXPECT_EQ(s.getAlpha(), second);
	s.setAlpha(second); // the same buffer again is not freed
	EXPECT_EQ(s.getAlpha()[3], 4);
	s.setAlpha(nullptr);
	EXPECT_EQ(s.getAlpha(), nullptr);
	s.releaseBuffers();
}

TEST(MemorySurfaceClone, IsDeepAndIndependent) {
	H2DMemorySurface s;
	ASSERT_TRUE(s.allocate(3, 2, true));
	s_fillPattern(s);
	for (int i = 0; i < 6; ++i) {
		// Alpha values 0, 40, ..., 200 differ per pixel, so the memcmp below catches any misplaced
		// byte.
		s.getAlpha()[i] = uint8_t(i * 40);
	}
	H2DMemorySurface* c = s.clone();
	ASSERT_NE(c, nullptr);
	EXPECT_EQ(c->getWidth(), 3);
	EXPECT_EQ(c->getHeight(), 2);
	EXPECT_EQ(c->getPitch(), 6);
	EXPECT_EQ(c->getBitsPerPixel(), 16);
	EXPECT_NE(c->getPixels(), s.getPixels());
	EXPECT_EQ(memcmp(c->getPixels(), s.getPixels(), 12), 0);
	ASSERT_NE(c->getAlpha(), nullptr);
	EXPECT_NE(c->getAlpha(), s.getAlpha());
	EXPECT_EQ(memcmp(c->getAlpha(), s.getAlpha(), 6), 0);

	// Writing through the copy leaves the source as s_fillPattern and the alpha loop made it:
	// pixel 0 stays 1, alpha 0 stays 0.
	c->getPixels()[0] = 0xBEEF;
	c->getAlpha()[0] = 7;
	EXPECT_EQ(s.getPixels()[0], 1);
	EXPECT_EQ(s.getAlpha()[0], 0);

	s.releaseBuffers(); // the copy survives its source
	// Row 0, pixel 1 is 0x1000 * 0 + 1 + 1 = 2.
	EXPECT_EQ(c->getPixels()[1], 2);
	c->releaseBuffers();
	delete c;
}

TEST(MemorySurfaceClone, WithoutAlphaHasNone) {
	H2DMemorySurface s;
	ASSERT_TRUE(s.allocate(5, 1, false));
	H2DMemorySurface* c = s.clone();
	ASSERT_NE(c, nullptr);
	EXPECT_EQ(c->getAlpha(), nullptr);
	c->releaseBuffers();
	delete c;
	s.releaseBuffers();
}

TEST(MemorySurfaceClone, PaddedRowsArePackedInTheCopy) {
	// A 3 x 3 picture in memory with 5 pixels a row, as a screen may lay it out.
	uint16_t memory[15];
	for (int i = 0; i < 15; ++i) {
		memory[i] = uint16_t(100 + i);
	}
	H2DMemorySurface screen;
	// A pitch of 10 bytes is 5 pixels a row at width 3, so the clone takes memory indices 0..2,
	// 5..7 and 10..12, and its own pitch shrinks to 3 * 2 = 6.
	screen.attachPixels(memory, 3, 3, 10);
	H2DMemorySurface* c = screen.clone();
	ASSERT_NE(c, nullptr);
	EXPECT_EQ(c->getPitch(), 6);
	const uint16_t expected[9] = { 100, 101, 102, 105, 106, 107, 110, 111, 112 };
	EXPECT_EQ(memcmp(c->getPixels(), expected, sizeof(expected)), 0);
	c->releaseBuffers();
	delete c;
}
