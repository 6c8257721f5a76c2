/*
 * Exercises the TGA loader in both directions. loadFromMemory reads the 18-byte header and the
 * optional ID field that the tga fixture writes, converts the pixels to the engine's 32-bit,
 * 16-bit or 8-bit image format, and puts the top row first. getImage holds the result until unload
 * clears it. Damaged buffers must fail, leave no image and not be read past their end. encode
 * writes the other way, bottom row first, and its output must load back to the same bytes.
 */
#include "engine/image/TGALoader.h"

#include <gtest/gtest.h>

#include "engine/image/Image.h"
#include "tests/image/ImageFixtures.h"

using imagefixture::tga;

namespace {

TEST(TGALoaderTest, TrueColour24IsFlippedToTopRowFirst) {
	// Bottom row first: the file's second row is the picture's top row.
	std::vector<uint8_t> file = tga(2, 2, 2, 24, { 1, 2, 3, 4, 5, 6, /* top: */ 7, 8, 9, 10, 11, 12 });
	HTGALoader           loader;
	ASSERT_TRUE(loader.loadFromMemory(file.data(), file.size(), "t.tga"));
	HImage* image = loader.getImage();
	ASSERT_NE(nullptr, image);
	EXPECT_EQ(IMAGE_FORMAT_32BIT, image->getFormat());
	EXPECT_EQ(2, image->getWidth());
	EXPECT_EQ(2, image->getHeight());
	// Each 3-byte pixel keeps its byte order and gains a fourth byte of 255. The file's second row
	// (7 to 12) becomes image row 0, and its first row (1 to 6) becomes row 1.
	const uint8_t expect[16] = { 7, 8, 9, 255, 10, 11, 12, 255, 1, 2, 3, 255, 4, 5, 6, 255 };
	EXPECT_EQ(0, memcmp(expect, image->getPixels(), 16));
	loader.unload();
	EXPECT_EQ(nullptr, loader.getImage());
}

TEST(TGALoaderTest, TrueColour32KeepsAlpha) {
	std::vector<uint8_t> file = tga(2, 2, 1, 32, { 10, 20, 30, 0, 40, 50, 60, 128 });
	HTGALoader           loader;
	ASSERT_TRUE(loader.loadFromMemory(file.data(), file.size(), "a.tga"));
	// With no ID field the pixels start right after the 18-byte header. 32-bit pixels, alpha
	// included, are copied unchanged.
	EXPECT_EQ(0, memcmp(file.data() + 18, loader.getImage()->getPixels(), 8));
	loader.unload();
}

TEST(TGALoaderTest, SixteenAndFifteenBitPixelsBecomeImageWords) {
	for (int bits : { 15, 16 }) {
		// 0x7FFF white, 0x7C00 red, 0x03E0 green, 0x001F blue.
		std::vector<uint8_t> file = tga(2, 4, 1, bits, { 0xFF, 0x7F, 0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00 });
		HTGALoader           loader;
		ASSERT_TRUE(loader.loadFromMemory(file.data(), file.size(), "w.tga")) << bits;
		HImage* image = loader.getImage();
		EXPECT_EQ(IMAGE_FORMAT_16BIT, image->getFormat());
		// Both depths convert the same way: the field at bits 10-14 moves to bits 1-5, bits 5-9
		// move to 6-10 and bits 0-4 move to 11-15, leaving bit 0 clear. So 0x7FFF becomes 0xFFFE
		// and 0x7C00 becomes 31 << 1.
		EXPECT_EQ(0xFFFE, image->getPixel16(0, 0));
		EXPECT_EQ(31 << 1, image->getPixel16(1, 0));
		EXPECT_EQ(31 << 6, image->getPixel16(2, 0));
		EXPECT_EQ(31 << 11, image->getPixel16(3, 0));
		loader.unload();
	}
}

TEST(TGALoaderTest, OtherTypesReadOneBytePixels) {
	// Type 3 with 8 bits per pixel loads as single bytes, so the third byte, 7, lands at x 2.
	std::vector<uint8_t> file = tga(3, 3, 1, 8, { 5, 6, 7 });
	HTGALoader           loader;
	ASSERT_TRUE(loader.loadFromMemory(file.data(), file.size(), "g.tga"));
	EXPECT_EQ(IMAGE_FORMAT_8BIT, loader.getImage()->getFormat());
	EXPECT_EQ(7, loader.getImage()->getPixel8(2, 0));
	loader.unload();
}

TEST(TGALoaderTest, IdFieldAndTopFirstOriginAreHonoured) {
	// Descriptor 0x20 with a three-byte ID field. With only one row, the result depends on
	// skipping the ID bytes that sit between the header and the pixels.
	std::vector<uint8_t> file = tga(2, 1, 2, 24, { 1, 2, 3, 4, 5, 6 }, 0x20, { 'i', 'd', '!' });
	HTGALoader           loader;
	ASSERT_TRUE(loader.loadFromMemory(file.data(), file.size(), "o.tga"));
	EXPECT_EQ(0, memcmp("\x01\x02\x03\xFF\x04\x05\x06\xFF", loader.getImage()->getPixels(), 8));
	loader.unload();
}

TEST(TGALoaderTest, RowsOfEveryDepthLandTopFirst) {
	// Three rows of two pixels; each pixel's first byte is its row number in
	// the file, so the picture's top row must hold the file's last row
	// unless the descriptor says the top row comes first.
	for (int bits : { 8, 16, 24, 32 }) {
		for (int descriptor : { 0, 0x20 }) {
			// Bytes per file pixel: 1, 2, 3 or 4.
			const int            size = bits == 8 ? 1 : bits / 8;
			std::vector<uint8_t> pixels;
			for (int row = 0; row < 3; ++row) {
				for (int x = 0; x < 2 * size; ++x) {
					// In the little-endian 16-bit word, row << 5 lands in the low byte (0, 32,
					// 64), inside the field that conversion moves up one bit.
					int mark = bits == 16 ? row << 5 : row; // 16 bits: green 1, 2
					// Only the first byte of each of the two pixels (offsets 0 and size) carries
					// the mark; the rest stay zero.
					pixels.push_back(static_cast<uint8_t>(x == 0 || x == size ? mark : 0));
				}
			}
			// 8-bit files use type 3, because type 2 with 8 bits is refused in the damaged-file
			// test.
			std::vector<uint8_t> file = tga(bits == 8 ? 3 : 2, 2, 3, bits, pixels, descriptor);
			HTGALoader           loader;
			ASSERT_TRUE(loader.loadFromMemory(file.data(), file.size(), "r.tga")) << bits;
			HImage* image = loader.getImage();
			for (int y = 0; y < 3; ++y) {
				const uint8_t* p = image->getPixels() + y * image->getRowBytes();
				// By default the file is bottom row first, so with descriptor 0 image row 0 holds
				// file row 2.
				int            fileRow = descriptor ? y : 2 - y;
				// For file row 2 at 16 bits the expected low byte is (2 << 6) & 0xFF, which is
				// 128.
				int            expect = bits == 16 ? (fileRow << 6) & 0xFF : fileRow; // green moves to bits 6-10
				EXPECT_EQ(expect, p[0]) << bits << " bits, descriptor " << descriptor << ", row " << y;
				// The second pixel starts at the image's bytes per pixel, which is 4 for 24-bit
				// files because they load as 32-bit.
				EXPECT_EQ(expect, p[image->getBytesPerPixel()]) << bits << " bits, row " << y;
			}
			loader.unload();
		}
	}
}

struct BadTga {
	const char*          what;
	std::vector<uint8_t> file;
};

TEST(TGALoaderTest, DamagedFilesFailWithoutReadingPastTheEnd) {
	// The header claims 32767 * 32767 * 4, about 4.29 billion bytes of pixels, more than a signed
	// 32-bit int holds, while only 22 are present.
	std::vector<uint8_t> huge = tga(2, 32767, 32767, 32, std::vector<uint8_t>(22, 0)); // 40 bytes
	std::vector<uint8_t> negative = tga(2, 2, 2, 24, std::vector<uint8_t>(12, 0));
	// Byte 13 is the high byte of the little-endian width at bytes 12-13. Setting it to 0xFF makes
	// the signed 16-bit width 0xFF02, which reads as -254.
	negative[13] = 0xFF; // width -254
	std::vector<uint8_t> longId = tga(2, 1, 1, 24, { 1, 2, 3 });
	// Byte 0 is the ID field length, so this claims 200 ID bytes in a 21-byte file.
	longId[0] = 200;
	// "17 bytes" is one short of a header. "pixels cut short" gives 11 of the 12 bytes a 2 x 2
	// 24-bit image needs. Zero height, and 8 or 12 bits with type 2, are refused outright.
	const BadTga cases[] = {
		{ "17 bytes", std::vector<uint8_t>(17, 0) },
		{ "pixels cut short", tga(2, 2, 2, 24, std::vector<uint8_t>(11, 0)) },
		{ "40 bytes claiming 32767 x 32767", huge },
		{ "negative width", negative },
		{ "zero height", tga(2, 4, 0, 24, {}) },
		{ "8-bit true colour", tga(2, 2, 1, 8, { 1, 2 }) },
		{ "12-bit true colour", tga(2, 2, 1, 12, { 1, 2, 3, 4 }) },
		{ "ID field past the end", longId },
	};
	for (const BadTga& c : cases) {
		// An exact-size heap copy, so any read past the end trips the sanitizer.
		std::vector<uint8_t> exact(c.file);
		HTGALoader           loader;
		EXPECT_FALSE(loader.loadFromMemory(exact.data(), exact.size(), "bad.tga")) << c.what;
		// A failed load leaves no image behind.
		EXPECT_EQ(nullptr, loader.getImage()) << c.what;
	}
}

TEST(TGALoaderTest, WriterRoundTripsEveryFormat) {
	for (int format : { IMAGE_FORMAT_32BIT, IMAGE_FORMAT_16BIT, IMAGE_FORMAT_8BIT }) {
		HImage image(3, 2, format);
		// i * 37 + 1 gives neighbouring bytes different values, so a misplaced row or byte shows.
		for (int i = 0; i < HImage::computeByteSize(3, 2, format); ++i) {
			image.getPixels()[i] = static_cast<uint8_t>(i * 37 + 1);
		}
		if (format == IMAGE_FORMAT_16BIT) {
			for (int i = 0; i < 6; ++i) {
				image.getPixels()[i * 2] &= 0xFE; // bit 0 is never set in an image word
			}
		}
		std::vector<uint8_t> bytes;
		ASSERT_TRUE(HTGALoader::encode(&image, bytes)) << format;
		// The descriptor sits at byte 17, the width's low byte at 12 and the height's low byte at
		// 14.
		EXPECT_EQ(0, bytes[17]) << "descriptor 0: bottom row first";
		EXPECT_EQ(3, bytes[12]);
		EXPECT_EQ(2, bytes[14]);
		HTGALoader loader;
		ASSERT_TRUE(loader.loadFromMemory(bytes.data(), bytes.size(), "rt.tga")) << format;
		// The round trip must come back in the same format with identical bytes.
		EXPECT_EQ(format, loader.getImage()->getFormat());
		EXPECT_EQ(0,
				  memcmp(image.getPixels(), loader.getImage()->getPixels(),
						 static_cast<size_t>(HImage::computeByteSize(3, 2, format))))
				<< format;
		loader.unload();
	}
}

TEST(TGALoaderTest, WriterLaysOutBottomRowFirstBgra) {
	HImage image(1, 2, IMAGE_FORMAT_32BIT);
	image.setPixel32(0, 0, HImage::makePixel32(1, 2, 3, 4));
	image.setPixel32(0, 1, HImage::makePixel32(5, 6, 7, 8));
	std::vector<uint8_t> bytes;
	ASSERT_TRUE(HTGALoader::encode(&image, bytes));
	// The header holds type 2 at byte 2, width 1, height 2, 32 bits and descriptor 0. Then row 1
	// comes first, its pixel made from (5, 6, 7, 8) written as 7, 6, 5, 8, followed by row 0 as 3,
	// 2, 1, 4.
	const uint8_t expect[26] = { 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 32, 0, 7, 6, 5, 8, 3, 2, 1, 4 };
	ASSERT_EQ(26u, bytes.size());
	EXPECT_EQ(0, memcmp(expect, bytes.data(), 26));
}

TEST(TGALoaderTest, WriterRefusesWhatTheHeaderCannotHold) {
	std::vector<uint8_t> bytes;
	// 32768 does not fit the signed 16-bit width field, while 32767 does.
	HImage               wide(32768, 1, IMAGE_FORMAT_8BIT);
	EXPECT_FALSE(HTGALoader::encode(&wide, bytes));
	HImage ok(32767, 1, IMAGE_FORMAT_8BIT);
	EXPECT_TRUE(HTGALoader::encode(&ok, bytes));
	// Format 7 is none of the three formats the encoder writes.
	HImage empty(2, 2, 7);
	EXPECT_FALSE(HTGALoader::encode(&empty, bytes));
	EXPECT_FALSE(HTGALoader::encode(nullptr, bytes));
	// A null first argument to write is refused as well.
	EXPECT_FALSE(HTGALoader::write(nullptr, "x.tga", &ok));
}

} // namespace
