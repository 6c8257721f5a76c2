/*
 * Tests HImage. Covers size checks, zero-filled pixel buffers, pixel layout in the 8-, 16- and
 * 32-bit formats, and the operations that rewrite pixels: flip, copy, sub-image, release, halving,
 * colour ramps and normal maps. The numbered helper fills an 8-bit image with y*16+x, so each
 * expected hex value names its row and column, e.g. 0x21 is column 1 of row 2. Tests that expect
 * alerts capture stdout and search it for the message.
 */
#include "engine/image/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct SizeCase {
	int64_t width, height;
	int     format;
	int64_t bytes; // -1: refused
};

TEST(ImageTest, ByteSizesAreCheckedIn64Bits) {
	// Bytes per pixel are 2, 4 and 1 for the 16-, 32- and 8-bit formats (3x2 gives 12, 24, 6). The
	// cases bracket a ceiling at 2^31-1: 32767*32767*2 = 2147352578 is accepted, while 2^31 =
	// 2147483648 and 32767*32767*4 = 4294705156 are refused.
	const SizeCase cases[] = {
		{ 3, 2, IMAGE_FORMAT_16BIT, 12 },
		{ 3, 2, IMAGE_FORMAT_32BIT, 24 },
		{ 3, 2, IMAGE_FORMAT_8BIT, 6 },
		{ 3, 2, 7, -1 },
		{ 0, 5, IMAGE_FORMAT_32BIT, -1 },
		{ 5, -1, IMAGE_FORMAT_32BIT, -1 },
		{ 65500, 65500, IMAGE_FORMAT_32BIT, -1 }, // wraps a 32-bit product
		{ 32767, 32767, IMAGE_FORMAT_32BIT, -1 }, // above what a 32-bit size holds
		{ 32767, 32767, IMAGE_FORMAT_16BIT, INT64_C(32767) * 32767 * 2 },
		{ INT64_C(1) << 31, 1, IMAGE_FORMAT_8BIT, -1 },
	};
	for (const SizeCase& c : cases) {
		EXPECT_EQ(c.bytes, HImage::computeByteSize(c.width, c.height, c.format))
				<< c.width << "x" << c.height << " format " << c.format;
	}
}

TEST(ImageTest, PixelsStartZeroed) {
	HImage image(5, 3, IMAGE_FORMAT_32BIT);
	ASSERT_NE(nullptr, image.getPixels());
	for (int i = 0; i < 5 * 3 * 4; ++i) {
		ASSERT_EQ(0, image.getPixels()[i]);
	}
	// 20 is 5 pixels times 4 bytes, so rows carry no padding.
	EXPECT_EQ(20, image.getRowBytes());
}

TEST(ImageTest, UnsupportedFormatHasNoPixelsAndAlerts) {
	// Format 7 is none of the three known formats, so no buffer is made and getBytesPerPixel
	// alerts and returns 0.
	HImage image(4, 4, 7);
	EXPECT_EQ(nullptr, image.getPixels());
	testing::internal::CaptureStdout();
	EXPECT_EQ(0, image.getBytesPerPixel());
	std::string out = testing::internal::GetCapturedStdout();
	EXPECT_NE(std::string::npos, out.find("getBytesPerPixel - unsupported format '7'")) << out;
	EXPECT_NE(std::string::npos, out.find("Alert")) << out;
}

TEST(ImageTest, RegisteredAsKindOfObject) {
	HImage image(1, 1, IMAGE_FORMAT_8BIT);
	EXPECT_STREQ("HImage", image.getClassNameString());
	// isKindOf against HObject's descriptor checks that HImage is registered as derived from
	// HObject.
	EXPECT_TRUE(image.isKindOf(&HObject::s_classDescriptor));
}

TEST(ImageTest, PixelWordsAndRgbaOrder) {
	// Arguments go red, green, blue, alpha, and the word holds alpha in the top byte, then red,
	// green, blue.
	EXPECT_EQ(0x80FF4020u, HImage::makePixel32(0xFF, 0x40, 0x20, 0x80));
	// Only the low 8 bits of each argument are kept, so 0x1FF packs as 0xFF.
	EXPECT_EQ(0x80FF4020u, HImage::makePixel32(0x1FF, 0x140, 0x120, 0x180));
	HImage image(2, 2, IMAGE_FORMAT_32BIT);
	image.setPixel32(1, 1, 0x80FF4020u);
	uint8_t rgba[4];
	image.getPixelRGBA(1, 1, rgba);
	EXPECT_EQ(0xFF, rgba[0]);
	EXPECT_EQ(0x40, rgba[1]);
	EXPECT_EQ(0x20, rgba[2]);
	EXPECT_EQ(0x80, rgba[3]);
	// Pixel (1,1) of a 2-wide 32-bit image starts at (1*2+1)*4 = 12, and the word is stored low
	// byte first.
	EXPECT_EQ(0, memcmp(image.getPixels() + 12, "\x20\x40\xFF\x80", 4)) << "blue, green, red, alpha in memory";

	HImage words(3, 1, IMAGE_FORMAT_16BIT);
	words.setPixel16(2, 0, 0xFFFE);
	EXPECT_EQ(0xFFFE, words.getPixel16(2, 0));
	// Pixel 2 starts at byte 4, and its low byte 0xFE comes first.
	EXPECT_EQ(0xFE, words.getPixels()[4]);
	HImage bytes(3, 2, IMAGE_FORMAT_8BIT);
	bytes.setPixel8(1, 1, 9);
	// Pixel (1,1) of a 3-wide 8-bit image is at 1*3+1 = 4.
	EXPECT_EQ(9, bytes.getPixels()[4]);
	EXPECT_EQ(9, bytes.getPixel8(1, 1));
}

std::unique_ptr<HImage> numbered(int width, int height) {
	std::unique_ptr<HImage> image(new HImage(width, height, IMAGE_FORMAT_8BIT));
	for (int y = 0; y < height; ++y) {
		for (int x = 0; x < width; ++x) {
			image->setPixel8(x, y, static_cast<uint8_t>(y * 16 + x));
		}
	}
	return image;
}

TEST(ImageTest, FlipVerticalSwapsRowsAroundTheMiddle) {
	std::unique_ptr<HImage> one = numbered(3, 1);
	// With a single row there is nothing to swap, and (2,0) keeps its value 2.
	one->flipVertical();
	EXPECT_EQ(2, one->getPixel8(2, 0));

	std::unique_ptr<HImage> three = numbered(2, 3);
	three->flipVertical();
	// Odd height: rows 0 and 2 swap and the middle row keeps 0x11.
	EXPECT_EQ(0x20, three->getPixel8(0, 0));
	EXPECT_EQ(0x11, three->getPixel8(1, 1));
	EXPECT_EQ(0x01, three->getPixel8(1, 2));

	std::unique_ptr<HImage> four = numbered(1, 4);
	four->flipVertical();
	// Even height: all four rows move, row 0 taking old row 3.
	EXPECT_EQ(0x30, four->getPixel8(0, 0));
	EXPECT_EQ(0x20, four->getPixel8(0, 1));
	EXPECT_EQ(0x10, four->getPixel8(0, 2));
}

TEST(ImageTest, CopySubImageAndRelease) {
	std::unique_ptr<HImage> src = numbered(4, 3);
	std::unique_ptr<HImage> dup(src->copy());
	ASSERT_NE(nullptr, dup->getPixels());
	// The copy has the same 12 bytes in its own buffer, so changing one image leaves the other
	// alone.
	EXPECT_EQ(0, memcmp(src->getPixels(), dup->getPixels(), 12));
	EXPECT_NE(src->getPixels(), dup->getPixels());

	std::unique_ptr<HImage> sub(src->createSubImage(1, 1, 2, 2));
	EXPECT_EQ(IMAGE_FORMAT_8BIT, sub->getFormat());
	// The sub-image starts at (1,1) of the source, so its (0,0) is 0x11 and its (1,1) is source
	// (2,2), 0x22.
	EXPECT_EQ(0x11, sub->getPixel8(0, 0));
	EXPECT_EQ(0x22, sub->getPixel8(1, 1));

	src->releasePixels();
	EXPECT_EQ(nullptr, src->getPixels());
	EXPECT_EQ(0, src->getWidth());
	EXPECT_EQ(0, src->getHeight());
	EXPECT_EQ(0, src->getFormat());
	// After release, width, height and format are 0, so flipping has no rows to move.
	src->flipVertical(); // nothing left to touch
}

TEST(ImageTest, HalveIntoAveragesBoxesAndRepeatsTheLastColumn) {
	HImage src(3, 3, IMAGE_FORMAT_32BIT);
	for (int y = 0; y < 3; ++y) {
		for (int x = 0; x < 3; ++x) {
			// Red is x*40 (0, 40, 80) and green is y*40, so each averaged box shows which columns
			// and rows it took.
			src.setPixel32(x, y, HImage::makePixel32(x * 40, y * 40, 100, 255));
		}
	}
	HImage dst(2, 2, IMAGE_FORMAT_32BIT);
	src.halveInto(&dst);
	uint8_t p[4];
	dst.getPixelRGBA(0, 0, p);
	// dst (0,0) averages columns 0 and 1 and rows 0 and 1: (0+40)/2 = 20 for red and for green.
	EXPECT_EQ(20, p[0]);
	EXPECT_EQ(20, p[1]);
	EXPECT_EQ(100, p[2]);
	EXPECT_EQ(255, p[3]);
	dst.getPixelRGBA(1, 1, p);
	EXPECT_EQ(80, p[0]) << "the right column averages the last column with itself";
	// Row 2 likewise stands alone in dst row 1, giving green 80.
	EXPECT_EQ(80, p[1]);
}

TEST(ImageTest, ApplyRampsSwapsRedAndBlueThroughTheRamps) {
	std::vector<uint16_t> table(768);
	for (int i = 0; i < 256; ++i) {
		// Only the high byte of each entry takes effect, as ramp 1's ignored 0xFF low byte shows.
		table[i] = static_cast<uint16_t>((255 - i) << 8);      // ramp 0 inverts
		table[256 + i] = static_cast<uint16_t>(i << 8 | 0xFF); // ramp 1 keeps, low byte ignored
		table[512 + i] = static_cast<uint16_t>(i / 2 << 8);    // ramp 2 halves
	}
	HImage image(1, 1, IMAGE_FORMAT_32BIT);
	image.setPixel32(0, 0, 0x7F102030u); // alpha 7F, red 10, green 20, blue 30
	image.applyRamps(table.data());
	// Ramp 0 applied to blue 0x30 gives red 0xCF, ramp 1 keeps green 0x20, and ramp 2 applied to
	// red 0x10 gives blue 0x08. Alpha 7F is left as it was.
	EXPECT_EQ(0x7FCF2008u, image.getPixel32(0, 0));
}

TEST(ImageTest, NormalMapOfFlatAndSloped) {
	HImage flat(3, 2, IMAGE_FORMAT_8BIT), normals(3, 2, IMAGE_FORMAT_32BIT);
	memset(flat.getPixels(), 77, 6);
	HImage::makeNormalMap(&flat, &normals);
	for (int y = 0; y < 2; ++y) {
		for (int x = 0; x < 3; ++x) {
			// A flat height field yields the straight-up normal: bytes 0x80, 0x80, 0xFF in memory,
			// with alpha 0xFF.
			EXPECT_EQ(0xFFFF8080u, normals.getPixel32(x, y));
		}
	}
	HImage ramp(2, 1, IMAGE_FORMAT_8BIT);
	ramp.setPixel8(0, 0, 0);
	ramp.setPixel8(1, 0, 255);
	HImage out(2, 1, IMAGE_FORMAT_32BIT);
	HImage::makeNormalMap(&ramp, &out);
	// dx = -4 at x 0: s = 1/sqrt(17).
	EXPECT_EQ(static_cast<int>(4.0f / std::sqrt(17.0f) * 127.0f + 128.0f), out.getPixels()[0]);
	// A one-row image has no vertical slope, so byte 1 stays at the midpoint 128.
	EXPECT_EQ(128, out.getPixels()[1]);
}

TEST(ImageTest, ConvertFormatsOnlyAlerts) {
	HImage image(1, 1, IMAGE_FORMAT_8BIT);
	testing::internal::CaptureStdout();
	// convertFormats only prints its alert, and the image is left as built.
	image.convertFormats();
	EXPECT_NE(std::string::npos,
			  testing::internal::GetCapturedStdout().find("HImage::convertFormats - Not implemented"));
}

} // namespace
