// The generator's picture encoders: the TGA bytes the game's loader reads
// and a JPEG that keeps away from the colour key.
#include <gtest/gtest.h>

#include "tools/kerbgen/Canvas.h"
#include "tools/kerbgen/Encoders.h"
#include "tests/tools/GeneratedArchive.h"

// A 2 x 2 picture: top row opaque red and half-transparent green, bottom
// row pure magenta and fully transparent.
static void s_paintFixture(Canvas& c) {
	cairo_t* cr = c.cr();
	cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
	cairo_rectangle(cr, 0, 0, 1, 1);
	cairo_set_source_rgba(cr, 1, 0, 0, 1);
	cairo_fill(cr);
	cairo_rectangle(cr, 1, 0, 1, 1);
	cairo_set_source_rgba(cr, 0, 1, 0, 128 / 255.0);
	cairo_fill(cr);
	cairo_rectangle(cr, 0, 1, 1, 1);
	cairo_set_source_rgba(cr, 1, 0, 1, 1);
	cairo_fill(cr);
}

TEST(Encoders, TgaIsUncompressed32BitBottomRowFirstWithStraightAlpha) {
	Canvas c(2, 2);
	s_paintFixture(c);
	std::vector<uint8_t>       tga = encodeTga(c);
	const std::vector<uint8_t> expected = {
		0,
		0,
		2,
		0,
		0,
		0,
		0,
		0,
		0,
		0,
		0,
		0,
		2,
		0,
		2,
		0,
		32,
		0,
		// bottom row: magenta nudged off the key, then transparent black
		255,
		0,
		254,
		255,
		0,
		0,
		0,
		0,
		// top row: red, then green at half alpha (not premultiplied)
		0,
		0,
		255,
		255,
		0,
		255,
		0,
		128,
	};
	EXPECT_EQ(tga, expected);
}

TEST(Encoders, TgaOfAnOddSizeRoundTripsThroughTheGamesLoader) {
	Canvas c(3, 5);
	cairo_set_source_rgba(c.cr(), 0.2, 0.4, 0.6, 1);
	cairo_rectangle(c.cr(), 0, 0, 3, 1); // only the top row
	cairo_fill(c.cr());
	DecodedPicture p;
	ASSERT_TRUE(decodePicture(encodeTga(c), "odd.tga", p));
	EXPECT_EQ(p.width, 3);
	EXPECT_EQ(p.height, 5);
	EXPECT_EQ(p.at(2, 0)[3], 255);
	EXPECT_EQ(p.at(2, 4)[3], 0);
}

TEST(Encoders, JpegDecodesToThePictureAndAvoidsTheColourKey) {
	Canvas c(32, 16);
	cairo_rectangle(c.cr(), 0, 0, 16, 16);
	cairo_set_source_rgb(c.cr(), 1, 0, 1);
	cairo_fill(c.cr());
	cairo_rectangle(c.cr(), 16, 0, 16, 16);
	cairo_set_source_rgb(c.cr(), 0.1, 0.3, 0.9);
	cairo_fill(c.cr());
	DecodedPicture p;
	ASSERT_TRUE(decodePicture(encodeJpeg(c, 92), "key.jpg", p));
	ASSERT_EQ(p.width, 32);
	ASSERT_EQ(p.height, 16);
	for (int y = 0; y < 16; ++y) {
		for (int x = 0; x < 16; ++x) {
			const uint8_t* px = p.at(x, y);
			EXPECT_FALSE(px[0] >= 235 && px[1] <= 24 && px[2] >= 235) << x << "," << y;
		}
	}
	const uint8_t* blue = p.at(24, 8);
	EXPECT_NEAR(blue[0], 26, 8);
	EXPECT_NEAR(blue[1], 77, 8);
	EXPECT_NEAR(blue[2], 230, 8);
}
