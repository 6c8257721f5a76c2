/*
 * Tests HPNGLoader with files written by imagefixture::png and then damaged byte by byte. loadPng
 * captures stdout, where the loader reports libpng warnings and fatal errors as alerts. Decoded
 * pixels are checked against rgbRows through expectRgbPicture. 8-bit RGB, RGBA and palette images
 * must load, and an interlaced image must decode like a plain one. Other colour types and depths
 * must be refused. Damage to critical data must fail the load, while a damaged ancillary chunk
 * only warns. One test runs in a child process to measure peak memory.
 */
#include "engine/image/PNGLoader.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include <zlib.h>

#include "engine/image/Image.h"
#include "tests/image/ImageFixtures.h"
#include "tests/support/ChildProcess.h"

using imagefixture::PngSpec;

namespace {

// Loads through the PNG loader and returns the console output (alerts).
bool loadPng(HPNGLoader& loader, const std::vector<uint8_t>& file, std::string* console = nullptr) {
	std::vector<uint8_t> exact(file); // exact-size heap copy for the sanitizer
	testing::internal::CaptureStdout();
	bool        ok = loader.loadFromMemory(exact.data(), exact.size(), "p.png");
	std::string out = testing::internal::GetCapturedStdout();
	if (console) {
		*console = out;
	}
	return ok;
}

// Red is x*10, green y*10, blue x+y. For the largest picture here, 13x9, these stay at or below
// 120, 80 and 20.
std::vector<uint8_t> rgbRows(int width, int height) {
	std::vector<uint8_t> rows;
	for (int y = 0; y < height; ++y) {
		for (int x = 0; x < width; ++x) {
			rows.push_back(static_cast<uint8_t>(x * 10));
			rows.push_back(static_cast<uint8_t>(y * 10));
			rows.push_back(static_cast<uint8_t>(x + y));
		}
	}
	return rows;
}

void expectRgbPicture(const HImage* image, int width, int height) {
	ASSERT_NE(nullptr, image);
	ASSERT_EQ(width, image->getWidth());
	ASSERT_EQ(height, image->getHeight());
	for (int y = 0; y < height; ++y) {
		for (int x = 0; x < width; ++x) {
			uint8_t p[4];
			image->getPixelRGBA(x, y, p);
			ASSERT_EQ(x * 10, p[0]) << x << "," << y;
			ASSERT_EQ(y * 10, p[1]) << x << "," << y;
			ASSERT_EQ(x + y, p[2]) << x << "," << y;
			ASSERT_EQ(255, p[3]) << x << "," << y;
		}
	}
}

TEST(PNGLoaderTest, RgbBecomesBgraWithOpaqueAlpha) {
	HPNGLoader loader;
	ASSERT_TRUE(loadPng(loader, imagefixture::png({ 5, 3, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, rgbRows(5, 3) })));
	EXPECT_EQ(IMAGE_FORMAT_32BIT, loader.getImage()->getFormat());
	expectRgbPicture(loader.getImage(), 5, 3);
	loader.unload();
}

TEST(PNGLoaderTest, InterlacedDecodesLikePlain) {
	HPNGLoader loader;
	ASSERT_TRUE(
			loadPng(loader, imagefixture::png({ 13, 9, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_ADAM7, rgbRows(13, 9) })));
	expectRgbPicture(loader.getImage(), 13, 9);
	loader.unload();
}

TEST(PNGLoaderTest, RgbaKeepsAlpha) {
	std::vector<uint8_t> rows = { 1, 2, 3, 4, 5, 6, 7, 0 };
	HPNGLoader           loader;
	ASSERT_TRUE(loadPng(loader, imagefixture::png({ 2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, rows })));
	// RGBA rows 1,2,3,4 / 5,6,7,0 come out as blue, green, red, alpha per pixel, alpha 0 included.
	EXPECT_EQ(0, memcmp("\x03\x02\x01\x04\x07\x06\x05\x00", loader.getImage()->getPixels(), 8));
	loader.unload();
}

TEST(PNGLoaderTest, PaletteMapsIndicesAndOutOfRangeIsOpaqueBlack) {
	PngSpec spec{
		4, 1, PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, { 0, 1, 2, 1 }, { 255, 0, 255, 10, 20, 30, 40, 50, 60 }
	};
	HPNGLoader loader;
	ASSERT_TRUE(loadPng(loader, imagefixture::png(spec)));
	EXPECT_EQ(0,
			  memcmp("\xFF\x00\xFF\xFF\x1E\x14\x0A\xFF\x3C\x32\x28\xFF\x1E\x14\x0A\xFF", loader.getImage()->getPixels(),
					 16));
	loader.unload();

	// Indices 7 and 200 lie past the three entries. The fixture writes them because it turns
	// libpng's index check off, and they must load as opaque black.
	spec.rows = { 1, 7, 200, 0 };
	std::string console;
	ASSERT_TRUE(loadPng(loader, imagefixture::png(spec), &console)) << console;
	EXPECT_EQ(0,
			  memcmp("\x1E\x14\x0A\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\x00\xFF\xFF", loader.getImage()->getPixels(),
					 16))
			<< console;
	loader.unload();
}

struct RefusedCase {
	const char* what;
	PngSpec     spec;
};

TEST(PNGLoaderTest, RefusesOtherTypesAndDepths) {
	const RefusedCase cases[] = {
		{ "grey", { 2, 2, PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, { 1, 2, 3, 4 } } },
		{ "grey with alpha", { 1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE, { 1, 2 } } },
		{ "16-bit RGB", { 1, 1, PNG_COLOR_TYPE_RGB, 16, PNG_INTERLACE_NONE, { 1, 2, 3, 4, 5, 6 } } },
		{ "4-bit palette", { 2, 1, PNG_COLOR_TYPE_PALETTE, 4, PNG_INTERLACE_NONE, { 0x01 }, { 1, 2, 3, 4, 5, 6 } } },
	};
	for (const RefusedCase& c : cases) {
		std::vector<uint8_t> file = imagefixture::png(c.spec);
		// A nonempty file means libpng wrote it, so the expected failure comes from the loader
		// refusing the type or depth.
		ASSERT_FALSE(file.empty()) << c.what;
		HPNGLoader loader;
		EXPECT_FALSE(loadPng(loader, file)) << c.what;
		EXPECT_EQ(nullptr, loader.getImage()) << c.what;
	}
}

TEST(PNGLoaderTest, ShortOrDamagedFilesFail) {
	std::vector<uint8_t> good = imagefixture::png({ 5, 3, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, rgbRows(5, 3) });
	HPNGLoader           loader;

	// Seven bytes are shorter than the 8-byte PNG signature.
	std::vector<uint8_t> seven(good.begin(), good.begin() + 7);
	EXPECT_FALSE(loadPng(loader, seven));
	std::vector<uint8_t> notPng(good);
	// Byte 1 is the signature's 'P', so the file is no longer recognised as PNG.
	notPng[1] = 'Q';
	EXPECT_FALSE(loadPng(loader, notPng));

	// The IHDR CRC is bytes 29-32: a fatal error, reported through the alert.
	std::vector<uint8_t> crc(good);
	crc[30] ^= 0x55;
	std::string console;
	EXPECT_FALSE(loadPng(loader, crc, &console));
	EXPECT_NE(std::string::npos, console.find("lpng122 encountered fatal error '")) << console;
	EXPECT_EQ(nullptr, loader.getImage());

	// Dropping 30 bytes removes the 12-byte IEND chunk and the end of the data before it. The
	// loader must still end with no image.
	std::vector<uint8_t> cut(good.begin(), good.end() - 30);
	EXPECT_FALSE(loadPng(loader, cut, &console));
	EXPECT_EQ(nullptr, loader.getImage());
}

TEST(PNGLoaderTest, DamagedAncillaryChunkIsAWarningAndTheLoadGoesOn) {
	std::vector<uint8_t> good = imagefixture::png({ 3, 2, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, rgbRows(3, 2) });
	// A tEXt chunk after IHDR (which ends at byte 33) with a wrong CRC.
	const uint8_t        text[] = { 0, 0, 0, 4, 't', 'E', 'X', 't', 'a', 0, 'b', 'c', 0xDE, 0xAD, 0xBE, 0xEF };
	std::vector<uint8_t> file(good);
	// Byte 33 is just past the 8-byte signature and the 25-byte IHDR chunk.
	file.insert(file.begin() + 33, text, text + sizeof(text));
	HPNGLoader  loader;
	std::string console;
	ASSERT_TRUE(loadPng(loader, file, &console));
	EXPECT_NE(std::string::npos, console.find("lpng122 encountered warning '")) << console;
	expectRgbPicture(loader.getImage(), 3, 2);
	loader.unload();
}

TEST(PNGLoaderTest, AncillaryChunkClaimingGigabytesIsSkippedUnbuffered) {
	// A 43-byte file: IHDR, then a zTXt chunk whose length field says
	// 1.9 GB. libpng only warns about such a length and would then buffer
	// (and clear) the whole chunk; the loader has it skipped instead. The
	// load runs in a child so that its peak memory can be read on its own.
	std::vector<uint8_t> good = imagefixture::png({ 4, 2, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, rgbRows(4, 2) });
	// Keeps the signature and IHDR. The next four bytes, the letters tIME, are read as the
	// big-endian chunk length, and zTXt as the chunk type.
	std::vector<uint8_t> file(good.begin(), good.begin() + 33);
	const uint8_t        chunk[] = { 't', 'I', 'M', 'E', 'z', 'T', 'X', 't', 0x60, 0x82, 0x00 };
	file.insert(file.end(), chunk, chunk + sizeof(chunk));
	ChildResult r = runInChild([&] {
		struct rusage before, after;
		getrusage(RUSAGE_SELF, &before);
		HPNGLoader loader;
		bool       loaded = loader.loadFromMemory(file.data(), file.size(), "z.png");
		getrusage(RUSAGE_SELF, &after);
		long grownKb = after.ru_maxrss - before.ru_maxrss;
		printf("\nloaded %d, peak grew by %ld kB\n", loaded ? 1 : 0, grownKb);
		fflush(stdout);
		// Exit status 0 only when the load fails and peak resident memory grew by less than 64 MB
		// (ru_maxrss is in kB). The printed line reaches r.output for the failure message.
		_exit(!loaded && grownKb < 64 * 1024 ? 0 : 1);
	});
	EXPECT_EQ(0, r.exitStatus) << r.output;
}

TEST(PNGLoaderTest, SizeLimitsApplyBeforeDecoding) {
	// A header of 40000 x 1 is past the loader's width limit.
	std::vector<uint8_t> file = imagefixture::png({ 1, 1, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, { 1, 2, 3 } });
	std::vector<uint8_t> wide(file);
	// Bytes 16 to 19 are the big-endian IHDR width, here 0x00009C40.
	wide[16] = 0;
	wide[17] = 0;
	wide[18] = 0x9C;
	wide[19] = 0x40;
	// The CRC covers the chunk type and the 13 data bytes (bytes 12 to 28) and is stored at 29 to
	// 32. Recomputing it leaves the width as the only fault.
	uint32_t crc = static_cast<uint32_t>(crc32(0, wide.data() + 12, 17));
	wide[29] = static_cast<uint8_t>(crc >> 24);
	wide[30] = static_cast<uint8_t>(crc >> 16);
	wide[31] = static_cast<uint8_t>(crc >> 8);
	wide[32] = static_cast<uint8_t>(crc);
	HPNGLoader  loader;
	std::string console;
	EXPECT_FALSE(loadPng(loader, wide, &console));
	EXPECT_NE(std::string::npos, console.find("fatal error")) << console;
}

} // namespace
