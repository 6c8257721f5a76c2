// Pictures to surfaces as a pure function of (picture, pixel format):
// dithering, the magenta key, alpha, the 16-bit path and refused sizes.
#include <gtest/gtest.h>

#include <memory>

#include "engine/image/Image.h"
#include "engine/video/SurfaceFromImage.h"

namespace {

// The three 16-bit formats the tests convert to. BGR565 has the same channel widths as RGB565, but
// the red-only dither case expects red in the low five bits, so red and blue sit the other way
// round.
const HPixelFormat RGB565 = { 5, 6, 5, 11, 5, 0, 31, 63, 31 };
const HPixelFormat RGB555 = { 5, 5, 5, 10, 5, 0, 31, 31, 31 };
const HPixelFormat BGR565 = { 5, 6, 5, 0, 5, 11, 31, 63, 31 };

// Releases the surface's buffers before deleting the object, so a result held in SurfacePtr is
// freed even when an ASSERT leaves the test early.
struct SurfaceDeleter {
	void operator()(H2DMemorySurface* s) const {
		s->releaseBuffers();
		delete s;
	}
};
typedef std::unique_ptr<H2DMemorySurface, SurfaceDeleter> SurfacePtr;

// A w x h 32-bit picture, every pixel (r, g, b, a).
std::unique_ptr<HImage> s_image32(int w, int h, int r, int g, int b, int a) {
	std::unique_ptr<HImage> image(new HImage(w, h, IMAGE_FORMAT_32BIT));
	for (int y = 0; y < h; ++y) {
		for (int x = 0; x < w; ++x) {
			image->setPixel32(x, y, HImage::makePixel32(r, g, b, a));
		}
	}
	return image;
}

// The pitch is in bytes, so halving it gives the row stride in uint16_t units. For example, the
// 3-wide surface below has a pitch of 6 bytes, which is 3 pixels per row.
uint16_t s_pixel(const H2DMemorySurface& s, int x, int y) {
	return s.getPixels()[y * s.getPitch() / 2 + x];
}

// A fully opaque 3 x 2 picture. Its pitch is 3 * 2 = 6 bytes with no row padding, and no alpha
// plane is made because no pixel needs one.
TEST(SurfaceFromImage, OpaquePictureGetsNoAlpha) {
	auto       image = s_image32(3, 2, 10, 200, 30, 255);
	SurfacePtr s(convertImageToSurface(image.get(), RGB565));
	ASSERT_TRUE(s);
	EXPECT_EQ(s->getWidth(), 3);
	EXPECT_EQ(s->getHeight(), 2);
	EXPECT_EQ(s->getPitch(), 6);
	EXPECT_EQ(s->getBitsPerPixel(), 16);
	EXPECT_EQ(s->getAlpha(), nullptr);
}

TEST(SurfaceFromImage, MagentaIsTransparentThereOnly) {
	// The key wins over the picture's own alpha: magenta with alpha 255, 128 or 0 comes out fully
	// transparent in each case.
	for (int a : { 255, 128, 0 }) {
		auto image = s_image32(3, 3, 20, 20, 20, 255);
		image->setPixel32(1, 2, HImage::makePixel32(255, 0, 255, a));
		// Nearly magenta is a colour like any other.
		image->setPixel32(2, 0, HImage::makePixel32(255, 1, 255, 255));
		SurfacePtr s(convertImageToSurface(image.get(), RGB565));
		ASSERT_TRUE(s);
		ASSERT_NE(s->getAlpha(), nullptr) << "alpha " << a;
		for (int i = 0; i < 9; ++i) {
			// Pixel (1, 2) is index 2 * 3 + 1 = 7 of the row-major alpha plane. Every other index
			// stays 255, including the near-magenta pixel at (2, 0), which is index 2.
			EXPECT_EQ(s->getAlpha()[i], i == 2 * 3 + 1 ? 0 : 255) << "index " << i << ", alpha " << a;
		}
	}
}

// Alpha below 255 is copied unchanged into the plane. Here indices 1 and 2 are pixels (1, 0) and
// (0, 1), and index 3 is the untouched pixel (1, 1).
TEST(SurfaceFromImage, PartialAlphaIsKept) {
	auto image = s_image32(2, 2, 255, 255, 255, 255);
	image->setPixel32(1, 0, HImage::makePixel32(255, 255, 255, 128));
	image->setPixel32(0, 1, HImage::makePixel32(255, 255, 255, 0));
	SurfacePtr s(convertImageToSurface(image.get(), RGB565));
	ASSERT_TRUE(s);
	ASSERT_NE(s->getAlpha(), nullptr);
	const uint8_t* alpha = s->getAlpha();
	EXPECT_EQ(alpha[0], 255);
	EXPECT_EQ(alpha[1], 128);
	EXPECT_EQ(alpha[2], 0);
	EXPECT_EQ(alpha[3], 255);
	// The colour of a see-through pixel is converted all the same.
	EXPECT_EQ(s_pixel(*s, 0, 1), 0xFFFF);
}

// One dithering expectation: a uniform opaque colour converted to format, and the 16-bit value
// expected at each position of a 2 x 2 tile.
struct DitherCase {
	const char*  name;
	HPixelFormat format;
	int          r, g, b;
	uint16_t     at[4]; // pixels (0,0), (1,0), (0,1), (1,1)
};

// Lets gtest print a parameter by its name instead of dumping its bytes.
void PrintTo(const DitherCase& c, std::ostream* os) {
	*os << c.name;
}

// Packs channel values that are already at the target width. Nothing is masked, so callers must
// keep each value within its 5 or 6 bits.
uint16_t s_565(int r, int g, int b) {
	return uint16_t(r << 11 | g << 5 | b);
}
uint16_t s_555(int r, int g, int b) {
	return uint16_t(r << 10 | g << 5 | b);
}

// The thresholds 0, 2, 3, 1 are added to each channel carried with two
// extra bits; (10, 4, 10) sits just below the steps of 565.
const DitherCase DITHER_CASES[] = {
	{ "Dark565", RGB565, 10, 4, 10, { s_565(1, 1, 1), s_565(1, 1, 1), s_565(2, 1, 2), s_565(1, 1, 1) } },
	{ "Dark555", RGB555, 10, 4, 10, { s_555(1, 0, 1), s_555(1, 1, 1), s_555(2, 1, 2), s_555(1, 0, 1) } },
	{ "White565", RGB565, 255, 255, 255, { 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF } },
	{ "White555", RGB555, 255, 255, 255, { 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF } },
	{ "Black565", RGB565, 0, 0, 0, { 0, 0, 0, 0 } },
	{ "OwnShiftsBGR565", BGR565, 10, 4, 10, { s_565(1, 1, 1), s_565(1, 1, 1), s_565(2, 1, 2), s_565(1, 1, 1) } },
	{ "OwnShiftsRedOnly", BGR565, 255, 0, 0, { 0x001F, 0x001F, 0x001F, 0x001F } },
};

class SurfaceFromImageDither : public ::testing::TestWithParam<DitherCase> {};

// A worked example for Dark565 red 10 at five bits: 10 >> 1 = 5; adding the thresholds 0, 2, 3, 1
// gives 5, 7, 8, 6; dropping two bits gives 1, 1, 2, 1, which are the red values of at[].
TEST_P(SurfaceFromImageDither, PositionsOfTheTwoByTwoMatrix) {
	const DitherCase& c = GetParam();
	auto              image = s_image32(4, 4, c.r, c.g, c.b, 255);
	SurfacePtr        s(convertImageToSurface(image.get(), c.format));
	ASSERT_TRUE(s);
	for (int y = 0; y < 4; ++y) {
		for (int x = 0; x < 4; ++x) {
			// The index (y & 1) * 2 + (x & 1) picks the tile position, so the 4 x 4 picture checks
			// each position four times. For example, (3, 2) uses at[1].
			EXPECT_EQ(s_pixel(*s, x, y), c.at[(y & 1) * 2 + (x & 1)]) << "(" << x << ", " << y << ")";
		}
	}
}

// Each case's own name becomes the test name suffix, so a failure reports, for example,
// Cases/SurfaceFromImageDither.PositionsOfTheTwoByTwoMatrix/Dark555.
INSTANTIATE_TEST_SUITE_P(Cases, SurfaceFromImageDither, ::testing::ValuesIn(DITHER_CASES),
						 [](const ::testing::TestParamInfo<DitherCase>& info) { return std::string(info.param.name); });

// The conversion rule of one channel: carried with two extra bits, the
// threshold added, capped, the extra bits dropped.
int s_dithered(int channel, int bits, int threshold) {
	// top is the largest value that still carries the two extra bits, for example 127 at five
	// bits. The cap keeps white in range: 255 >> 1 = 127, plus 3 is 130, capped to 127, and 127 >>
	// 2 = 31.
	const int top = (1 << (bits + 2)) - 1;
	// Shifting right by 6 - bits keeps the top bits + 2 of the eight channel bits.
	const int v = (channel >> (6 - bits)) + threshold;
	return (v > top ? top : v) >> 2;
}

// A picture wider than any block the conversion takes at once and not a
// multiple of one, in which every channel value meets both thresholds of
// both dither rows; some pixels keyed, some nearly, some see-through.
TEST(SurfaceFromImage, EveryValueAtEveryDitherPositionOfAWidePicture) {
	const int w = 261, h = 4;
	HImage    image(w, h, IMAGE_FORMAT_32BIT);
	for (int y = 0; y < h; ++y) {
		for (int x = 0; x < w; ++x) {
			const int o = y / 2; // rows of one dither row differ by one: each value at both column parities
			// The channels step by 1, 3 and -1 per column and wrap at 256. Over 261 columns, every
			// value from 0 to 255 therefore appears in red, green and blue alike.
			int       r = (x + o) & 255, g = (x * 3 + o) & 255, b = (255 - x + o) & 255;
			// Every 37th column, starting at 5, takes an alpha other than 255.
			int       a = x % 37 == 5 ? (x * 7) & 255 : 255;
			// The key is tested first, so a column that matches both patterns becomes the key.
			if (x % 29 == 3) {
				r = 255, g = 0, b = 255; // the key
			} else if (x % 31 == 4) {
				r = 255, g = 1, b = 255;
			}
			image.setPixel32(x, y, HImage::makePixel32(r, g, b, a));
		}
	}
	for (const HPixelFormat& f : { RGB565, RGB555, BGR565 }) {
		SurfacePtr s(convertImageToSurface(&image, f));
		ASSERT_TRUE(s);
		ASSERT_NE(s->getAlpha(), nullptr);
		for (int y = 0; y < h; ++y) {
			for (int x = 0; x < w; ++x) {
				uint8_t p[4];
				image.getPixelRGBA(x, y, p);
				// This is the same threshold layout as DitherCase::at: 0 and 2 on even rows, 3 and
				// 1 on odd rows.
				const int d = (y & 1) ? (x & 1 ? 1 : 3) : (x & 1 ? 2 : 0);
				// The expectation is built from the format's own widths and shifts, so one loop
				// checks RGB565, RGB555 and BGR565.
				const int want = s_dithered(p[0], f.iRedBits, d) << f.iRedShift |
						s_dithered(p[1], f.iGreenBits, d) << f.iGreenShift |
						s_dithered(p[2], f.iBlueBits, d) << f.iBlueShift;
				ASSERT_EQ(s_pixel(*s, x, y), want) << "(" << x << ", " << y << ") red bits at " << f.iRedShift;
				// The key test reads the picture's colour only. A magenta pixel with partial alpha
				// still gets 0, while a near-magenta pixel keeps its own alpha.
				const bool key = p[0] == 255 && p[1] == 0 && p[2] == 255;
				ASSERT_EQ(s->getAlpha()[y * w + x], key ? 0 : p[3]) << "(" << x << ", " << y << ")";
			}
		}
	}
}

// One pixel that needs alpha, wherever it lies, gives the surface its alpha;
// a wide opaque picture gets none.
TEST(SurfaceFromImage, OnePixelAnywhereDecidesTheAlpha) {
	struct Case {
		int  x, y;
		int  r, g, b, a;
		bool alpha;
	};
	// Each case changes one pixel. Alpha is expected for alpha below 255 or exact magenta. The
	// first case keeps an opaque colour, and (21, 0) has blue 254, one step off the key, so
	// neither gets alpha.
	const Case cases[] = {
		{ 0, 0, 10, 20, 30, 255, false },  { 12, 1, 10, 20, 30, 254, true }, { 20, 2, 255, 0, 255, 255, true },
		{ 22, 2, 255, 0, 255, 255, true }, { 23, 1, 10, 20, 30, 0, true },   { 21, 0, 255, 0, 254, 255, false },
	};
	for (const Case& c : cases) {
		// 24 columns are three whole blocks of eight; 23 two and a tail of seven.
		auto image = s_image32(24, 3, 200, 100, 50, 255);
		auto tail = s_image32(23, 3, 200, 100, 50, 255);
		for (HImage* i : { image.get(), tail.get() }) {
			// Column 23 exists only in the 24-column picture, so that case changes only that
			// picture and skips the second conversion below. Column 22 is the last pixel of the
			// seven-pixel tail.
			if (c.x < i->getWidth()) {
				i->setPixel32(c.x, c.y, HImage::makePixel32(c.r, c.g, c.b, c.a));
			}
		}
		SurfacePtr s(convertImageToSurface(image.get(), RGB565));
		ASSERT_TRUE(s);
		EXPECT_EQ(c.alpha, s->getAlpha() != nullptr) << "(" << c.x << ", " << c.y << ") in 24 columns";
		if (c.x < 23) {
			SurfacePtr t(convertImageToSurface(tail.get(), RGB565));
			ASSERT_TRUE(t);
			EXPECT_EQ(c.alpha, t->getAlpha() != nullptr) << "(" << c.x << ", " << c.y << ") in 23 columns";
		}
	}
}

// A 16-bit picture pixel: red in bits 1-5, green 6-10, blue 11-15.
uint16_t s_picture16(int r, int g, int b) {
	return uint16_t(r << 1 | g << 6 | b << 11);
}

// On 555 each five-bit picture channel maps straight across. On 565 green is shifted up one bit,
// so 21 becomes 42 and 31 becomes 62, which gives 0xFFDF rather than 0xFFFF for white.
TEST(SurfaceFromImage, SixteenBitPictureOnBothScreenFormats) {
	HImage image(4, 1, IMAGE_FORMAT_16BIT);
	image.setPixel16(0, 0, s_picture16(31, 21, 9));
	image.setPixel16(1, 0, s_picture16(31, 0, 31) | 1); // magenta; bit 0 is not a channel
	image.setPixel16(2, 0, s_picture16(31, 31, 31));
	// (30, 0, 31) is one step off the key, so it stays opaque.
	image.setPixel16(3, 0, s_picture16(30, 0, 31));

	SurfacePtr on565(convertImageToSurface(&image, RGB565));
	ASSERT_TRUE(on565);
	EXPECT_EQ(s_pixel(*on565, 0, 0), s_565(31, 42, 9)); // green's low bit stays 0
	EXPECT_EQ(s_pixel(*on565, 1, 0), 0xF81F);
	EXPECT_EQ(s_pixel(*on565, 2, 0), 0xFFDF);
	EXPECT_EQ(s_pixel(*on565, 3, 0), s_565(30, 0, 31));
	// The magenta pixel alone is enough to give the surface an alpha plane.
	ASSERT_NE(on565->getAlpha(), nullptr);
	EXPECT_EQ(on565->getAlpha()[0], 255);
	EXPECT_EQ(on565->getAlpha()[1], 0);
	EXPECT_EQ(on565->getAlpha()[2], 255);
	EXPECT_EQ(on565->getAlpha()[3], 255);

	SurfacePtr on555(convertImageToSurface(&image, RGB555));
	ASSERT_TRUE(on555);
	EXPECT_EQ(s_pixel(*on555, 0, 0), s_555(31, 21, 9));
	EXPECT_EQ(s_pixel(*on555, 1, 0), 0x7C1F);
	EXPECT_EQ(s_pixel(*on555, 2, 0), 0x7FFF);
	ASSERT_NE(on555->getAlpha(), nullptr);
	EXPECT_EQ(on555->getAlpha()[1], 0);
	EXPECT_EQ(on555->getAlpha()[3], 255);

	// A 16-bit picture without magenta gets no alpha plane.
	HImage opaque(2, 1, IMAGE_FORMAT_16BIT);
	opaque.setPixel16(0, 0, s_picture16(1, 2, 3));
	SurfacePtr plain(convertImageToSurface(&opaque, RGB565));
	ASSERT_TRUE(plain);
	EXPECT_EQ(plain->getAlpha(), nullptr);
}

// An 8-bit picture is converted without its values: every pixel becomes 0 whatever its index, and
// no alpha plane is made.
TEST(SurfaceFromImage, EightBitPictureComesOutBlackAndOpaque) {
	HImage image(5, 3, IMAGE_FORMAT_8BIT);
	for (int y = 0; y < 3; ++y) {
		for (int x = 0; x < 5; ++x) {
			image.setPixel8(x, y, uint8_t(200 + x));
		}
	}
	SurfacePtr s(convertImageToSurface(&image, RGB565));
	ASSERT_TRUE(s);
	EXPECT_EQ(s->getWidth(), 5);
	EXPECT_EQ(s->getHeight(), 3);
	EXPECT_EQ(s->getAlpha(), nullptr);
	for (int y = 0; y < 3; ++y) {
		for (int x = 0; x < 5; ++x) {
			EXPECT_EQ(s_pixel(*s, x, y), 0);
		}
	}
}

TEST(SurfaceFromImage, RefusedPicturesGiveNull) {
	// HImage keeps the 70000 x 70000 size, as the width check shows, but the conversion returns
	// null. That pixel count, 4.9 billion, is beyond the range of a 32-bit int.
	HImage huge(70000, 70000, IMAGE_FORMAT_32BIT);
	EXPECT_EQ(huge.getWidth(), 70000);
	EXPECT_EQ(convertImageToSurface(&huge, RGB565), nullptr);

	HImage hugeGrey(70000, 70000, IMAGE_FORMAT_8BIT);
	EXPECT_EQ(convertImageToSurface(&hugeGrey, RGB565), nullptr);

	// A zero width, released pixels and a null picture each give null as well.
	HImage empty(0, 4, IMAGE_FORMAT_32BIT);
	EXPECT_EQ(convertImageToSurface(&empty, RGB565), nullptr);

	HImage released(4, 4, IMAGE_FORMAT_32BIT);
	released.releasePixels();
	EXPECT_EQ(convertImageToSurface(&released, RGB565), nullptr);

	EXPECT_EQ(convertImageToSurface(nullptr, RGB565), nullptr);
}

TEST(SurfaceFromImage, FormatsWithoutFiveOrSixBitChannelsAreRefused) {
	auto               image = s_image32(2, 2, 1, 2, 3, 255);
	const HPixelFormat none = {};
	const HPixelFormat rgb888 = { 8, 8, 8, 16, 8, 0, 255, 255, 255 };
	const HPixelFormat rgb444 = { 4, 4, 4, 8, 4, 0, 15, 15, 15 };
	// shiftedOut differs from RGB565 only in one shift, moved from 11 to 12. This pushes a
	// five-bit channel past bit 15.
	const HPixelFormat shiftedOut = { 5, 6, 5, 12, 5, 0, 31, 63, 31 };
	for (const HPixelFormat& f : { none, rgb888, rgb444, shiftedOut }) {
		EXPECT_EQ(convertImageToSurface(image.get(), f), nullptr) << f.iRedBits << " bits at " << f.iRedShift;
	}
}

TEST(SurfaceFromImage, MagentaMapsAsTheScreenDoes) {
	// mapColour16 maps one colour without dither: 8, 4, 8 at five and six bits give 1, 1, 1. The
	// key maps to the same values, 0xF81F and 0x7C1F, as in the 16-bit picture path.
	EXPECT_EQ(mapColour16(RGB565, 255, 0, 255), 0xF81F);
	EXPECT_EQ(mapColour16(RGB555, 255, 0, 255), 0x7C1F);
	EXPECT_EQ(mapColour16(RGB565, 8, 4, 8), s_565(1, 1, 1));
	EXPECT_EQ(mapColour16(BGR565, 255, 0, 0), 0x001F);
}

} // namespace
