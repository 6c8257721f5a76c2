/*
 * Tests HJPGLoader on JPEGs that imagefixture::jpeg encodes in memory from a 32x24 gradient. RGB
 * and greyscale inputs must decode to 32-bit images near the source, since JPEG is lossy. CMYK,
 * garbage, empty input and an oversized header must fail and leave no image. findMarker locates a
 * marker so that a test can cut the file there or edit the header.
 */
#include "engine/image/JPGLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/image/Image.h"
#include "tests/image/ImageFixtures.h"

namespace {

const int s_w = 32, s_h = 24;

// Sample 0 is x*8 (0 to 248), sample 1 is y*10 (0 to 230), and any further sample is 128. Each
// stays within a byte.
std::vector<uint8_t> gradient(int components) {
	std::vector<uint8_t> v;
	for (int y = 0; y < s_h; ++y) {
		for (int x = 0; x < s_w; ++x) {
			for (int c = 0; c < components; ++c) {
				v.push_back(static_cast<uint8_t>(c == 0 ? x * 8 : c == 1 ? y * 10 : 128));
			}
		}
	}
	return v;
}

size_t findMarker(const std::vector<uint8_t>& file, uint8_t marker) {
	// Starts at 2 to step over the FF D8 start marker, so 0 can mean not found.
	for (size_t i = 2; i + 1 < file.size(); ++i) {
		if (file[i] == 0xFF && file[i + 1] == marker) {
			return i;
		}
	}
	return 0;
}

bool loadJpeg(HJPGLoader& loader, const std::vector<uint8_t>& file) {
	// The copy gives the loader a buffer of exactly the file's size.
	std::vector<uint8_t> exact(file);
	return loader.loadFromMemory(exact.data(), exact.size(), "j.jpg");
}

TEST(JPGLoaderTest, RgbDecodesWithinTolerance) {
	HJPGLoader loader;
	ASSERT_TRUE(loadJpeg(loader, imagefixture::jpeg(s_w, s_h, 3, JCS_RGB, gradient(3))));
	HImage* image = loader.getImage();
	ASSERT_EQ(IMAGE_FORMAT_32BIT, image->getFormat());
	ASSERT_EQ(s_w, image->getWidth());
	ASSERT_EQ(s_h, image->getHeight());
	int worst = 0;
	for (int y = 0; y < s_h; ++y) {
		for (int x = 0; x < s_w; ++x) {
			uint8_t p[4];
			image->getPixelRGBA(x, y, p);
			worst = std::max({ worst, abs(p[0] - x * 8), abs(p[1] - y * 10), abs(p[2] - 128) });
			ASSERT_EQ(255, p[3]);
		}
	}
	// 12 levels of slack cover the loss of encoding at quality 95.
	EXPECT_LE(worst, 12);
	loader.unload();
}

TEST(JPGLoaderTest, GreyscaleComesOutAsRgb) {
	std::vector<uint8_t> grey(s_w * s_h, 90);
	HJPGLoader           loader;
	ASSERT_TRUE(loadJpeg(loader, imagefixture::jpeg(s_w, s_h, 1, JCS_GRAYSCALE, grey)));
	uint8_t p[4];
	loader.getImage()->getPixelRGBA(5, 5, p);
	// Greyscale is spread to all three colour bytes, so green and blue equal red exactly.
	EXPECT_NEAR(90, p[0], 2);
	EXPECT_EQ(p[0], p[1]);
	EXPECT_EQ(p[0], p[2]);
	loader.unload();
}

TEST(JPGLoaderTest, CmykIsRefused) {
	std::vector<uint8_t> cmyk(s_w * s_h * 4, 60);
	HJPGLoader           loader;
	EXPECT_FALSE(loadJpeg(loader, imagefixture::jpeg(s_w, s_h, 4, JCS_CMYK, cmyk)));
	EXPECT_EQ(nullptr, loader.getImage());
}

TEST(JPGLoaderTest, CutMidScanDecodesUpToTheCut) {
	std::vector<uint8_t> file = imagefixture::jpeg(s_w, s_h, 3, JCS_RGB, gradient(3));
	size_t               sos = findMarker(file, 0xDA);
	ASSERT_NE(0u, sos);
	// Keeps the header and half of the scan data after the SOS marker, and the loader must still
	// succeed.
	file.resize(sos + (file.size() - sos) / 2);
	HJPGLoader loader;
	ASSERT_TRUE(loadJpeg(loader, file));
	uint8_t p[4];
	loader.getImage()->getPixelRGBA(8, 0, p);
	// Column 8 has red 8*8 = 64 in the source.
	EXPECT_NEAR(64, p[0], 12) << "the top rows come from the data before the cut";
	loader.unload();
}

TEST(JPGLoaderTest, GarbageAndEmptyFailCleanly) {
	HJPGLoader loader;
	// 100 bytes with no start marker, then a start marker alone, then a null pointer with length
	// 0: each must fail and leave no image.
	EXPECT_FALSE(loadJpeg(loader, std::vector<uint8_t>(100, 0x5A)));
	EXPECT_FALSE(loadJpeg(loader, { 0xFF, 0xD8 }));
	EXPECT_FALSE(loader.loadFromMemory(nullptr, 0, "none.jpg"));
	EXPECT_EQ(nullptr, loader.getImage());
}

TEST(JPGLoaderTest, HugeHeaderFailsBeforeDecoding) {
	std::vector<uint8_t> file = imagefixture::jpeg(s_w, s_h, 3, JCS_RGB, gradient(3));
	// SOF0: FF C0, length (2), precision (1), height (2), width (2).
	size_t sof = findMarker(file, 0xC0);
	ASSERT_NE(0u, sof);
	// The height and width fields are patched without decoding, so the 65500x65500 size must be
	// refused from the header alone.
	file[sof + 5] = 0xFF;
	file[sof + 6] = 0xDC; // 65500 rows
	file[sof + 7] = 0xFF;
	file[sof + 8] = 0xDC; // 65500 columns
	HJPGLoader loader;
	EXPECT_FALSE(loadJpeg(loader, file));
	EXPECT_EQ(nullptr, loader.getImage());
}

} // namespace
