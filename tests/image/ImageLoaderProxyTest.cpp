/*
 * Tests HImageLoaderProxy, which loads an image by name from an HFileSystem and picks a loader
 * from the name's extension, along with the TGA writer. The ProxyTest fixture mounts an in-memory
 * ZIP archive of tiny PNG, JPEG and TGA members made by imagefixture. Some members are misnamed,
 * cut short or altered after their checksum was taken, and each case checks whether the load
 * succeeds and what format and width result. After unload or a failed load, getImage must be null.
 * A stub file system with short reads and writes checks that failures still close the file, and a
 * temporary directory round-trips a written TGA.
 */
#include "engine/image/ImageLoaderProxy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "engine/files/StandardFileSystem.h"
#include "engine/files/ZIPFileSystem.h"
#include "engine/image/Image.h"
#include "engine/image/TGALoader.h"
#include "tests/files/ZIPFixture.h"
#include "tests/image/ImageFixtures.h"

namespace {

// A 1x1 8-bit RGB PNG, so the loaded image is 1 wide.
std::vector<uint8_t> tinyPng() {
	return imagefixture::png({ 1, 1, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, { 9, 8, 7 } });
}

// An 8x8 JPEG of one flat level (200 in every sample), so the loaded image is 8 wide.
std::vector<uint8_t> tinyJpeg() {
	return imagefixture::jpeg(8, 8, 3, JCS_RGB, std::vector<uint8_t>(8 * 8 * 3, 200));
}

// A 1x1 16-bit TGA with two pixel bytes, so the archive's TGA members load as IMAGE_FORMAT_16BIT.
std::vector<uint8_t> tinyTga() {
	return imagefixture::tga(2, 1, 1, 16, { 0xFF, 0x7F });
}

// The resource archive as the game mounts it, from memory.
class ProxyTest : public ::testing::Test {
protected:
	// broken.png carries JPEG bytes under a PNG name, and cut.tga's 3 bytes are shorter than the
	// 18-byte TGA header. Only title.jpg has the third Member field set.
	void SetUp() override {
		using zipfixture::Member;
		std::vector<Member> m = {
			{ "title.jpg", tinyJpeg(), true },   { "a.tga.png", tinyPng(), false },
			{ "b.png.jpeg", tinyJpeg(), false }, { "sprite.tga", tinyTga(), false },
			{ "A.TGA", tinyTga(), false },       { "broken.png", tinyJpeg(), false },
			{ "cut.tga", { 1, 2, 3 }, false },   { "damaged.tga", tinyTga(), false },
		};
		zipfixture::Archive z = zipfixture::build(m);
		// The last member is damaged.tga: its 18-byte header is followed by two pixel bytes, so
		// offset 19 flips one of them while the stored checksum stays as built.
		z.bytes[z.dataOffsets.back() + 19] ^= 0x01; // a pixel byte: the member's CRC-32 disagrees
		std::vector<uint8_t> bytes = z.bytes;
		// A fatal failure here stops SetUp, so gtest skips the test body instead of reading an
		// unmounted archive.
		ASSERT_TRUE(m_fs.initFromMemory(zipfixture::mallocCopy(bytes), static_cast<int64_t>(bytes.size())));
	}
	void TearDown() override { m_fs.shutdown(); }

	HZIPFileSystem m_fs;
};

struct PickCase {
	const char* name;
	bool        loads;
	int         format;
	int         width;
};

TEST_F(ProxyTest, PicksTheLoaderByTheLastMatchingExtension) {
	// Expected widths follow the fixtures: 8 for tinyJpeg, 1 for tinyPng and tinyTga. Format and
	// width are 0 only in rows that must fail, where they are not checked.
	const PickCase cases[] = {
		{ "title.jpg", true, IMAGE_FORMAT_32BIT, 8 },
		{ "a.tga.png", true, IMAGE_FORMAT_32BIT, 1 }, // PNG wins over TGA
		{ "b.png.jpeg", false, 0, 0 },                // PNG wins over JPEG, and it is a JPEG inside
		{ "sprite.tga", true, IMAGE_FORMAT_16BIT, 1 },
		{ "A.TGA", false, 0, 0 }, // extensions are case-sensitive
		{ "broken.png", false, 0, 0 },
		{ "cut.tga", false, 0, 0 },
		{ "damaged.tga", false, 0, 0 }, // whole and decodable, but not what was stored
		{ "missing.png", false, 0, 0 },
	};
	for (const PickCase& c : cases) {
		// A fresh proxy for each name, so no image carries over between cases. The captured stdout
		// is dropped only to keep loader alerts out of the log.
		HImageLoaderProxy proxy;
		testing::internal::CaptureStdout();
		bool loaded = proxy.load(&m_fs, c.name);
		testing::internal::GetCapturedStdout();
		EXPECT_EQ(c.loads, loaded) << c.name;
		if (loaded) {
			ASSERT_NE(nullptr, proxy.getImage()) << c.name;
			EXPECT_EQ(c.format, proxy.getImage()->getFormat()) << c.name;
			EXPECT_EQ(c.width, proxy.getImage()->getWidth()) << c.name;
		} else {
			EXPECT_EQ(nullptr, proxy.getImage()) << c.name;
		}
		// unload must leave getImage null whether or not the load succeeded.
		proxy.unload();
		EXPECT_EQ(nullptr, proxy.getImage());
	}
	HImageLoaderProxy proxy;
	// A null file system makes load fail instead of dereferencing it.
	EXPECT_FALSE(proxy.load(nullptr, "title.jpg"));
}

TEST_F(ProxyTest, LoadingAgainReplacesTheImage) {
	HImageLoaderProxy proxy;
	ASSERT_TRUE(proxy.load(&m_fs, "title.jpg"));
	ASSERT_TRUE(proxy.load(&m_fs, "sprite.tga")); // the first image is freed, not leaked
	EXPECT_EQ(IMAGE_FORMAT_16BIT, proxy.getImage()->getFormat());
	// A failed load also drops the image from the earlier successful load, so getImage does not
	// fall back to sprite.tga.
	EXPECT_FALSE(proxy.load(&m_fs, "missing.tga"));
	EXPECT_EQ(nullptr, proxy.getImage());
}

// A file system with one file whose read delivers less than its size, and
// whose write takes less than it is given.
class ShortFile : public HFile {
public:
	// Copies at most length bytes of the tiny PNG but reports one fewer, so a caller that asks for
	// the whole file is always one byte short.
	int32_t read(void* buffer, int32_t length) override {
		std::vector<uint8_t> png = tinyPng();
		int32_t              n = length < static_cast<int32_t>(png.size()) ? length : static_cast<int32_t>(png.size());
		memcpy(buffer, png.data(), static_cast<size_t>(n));
		return n > 0 ? n - 1 : 0;
	}
	// Reports half of what it was given, so any nonempty write is short, e.g. 10 bytes give 5.
	int32_t write(const void*, int32_t length) override { return length / 2; }
	int     rewind() override { return 0; }
};

class ShortFileSystem : public HFileSystem {
public:
	bool    fileExists(const char*) override { return true; }
	// The file's size is the tiny PNG's length, so a loader that reads the declared size meets the
	// short read in ShortFile::read.
	HFile*  openFileForRead(const char*) override { return m_open(tinyPng().size()); }
	HFile*  openFileForWrite(const char*) override { return m_open(0); }
	int32_t getFileTime(const char*) override { return 0; }
	int     closes = 0;

protected:
	// Counts closes so the test can check that each failing path still releases its file.
	void m_closeFile(HFile*) override { ++closes; }

private:
	// Every open hands out the same ShortFile member, after setting its owner to this file system
	// and its size.
	HFile* m_open(size_t size) {
		m_file.setOwner(this);
		m_file.setSize(static_cast<int32_t>(size));
		return &m_file;
	}
	ShortFile m_file;
};

TEST(ImageLoaderFileTest, ShortReadOrWriteFailsAndClosesTheFile) {
	ShortFileSystem   fs;
	HImageLoaderProxy proxy;
	EXPECT_FALSE(proxy.load(&fs, "short.png"));
	// The count rises by one after each failing call, so both the loader and the TGA writer close
	// the file on a short transfer.
	EXPECT_EQ(1, fs.closes);
	HImage image(2, 2, IMAGE_FORMAT_32BIT);
	EXPECT_FALSE(HTGALoader::write(&fs, "out.tga", &image));
	EXPECT_EQ(2, fs.closes);
}

TEST(ImageLoaderFileTest, WrittenTgaLoadsBackFromADirectory) {
	// mkdtemp replaces the trailing XXXXXX in place, so dir then names the created directory.
	char dir[] = "/tmp/tx_tga_XXXXXX";
	ASSERT_NE(nullptr, mkdtemp(dir));
	HStandardFileSystem fs;
	ASSERT_TRUE(fs.init(dir));
	HImage image(3, 2, IMAGE_FORMAT_32BIT);
	for (int y = 0; y < 2; ++y) {
		for (int x = 0; x < 3; ++x) {
			// Alpha is 128+x and differs per column, so the comparison also shows that alpha
			// survives the write and the load.
			image.setPixel32(x, y, HImage::makePixel32(x * 80, y * 100, 255, 128 + x));
		}
	}
	ASSERT_TRUE(HTGALoader::write(&fs, "sprite.tga", &image));
	HImageLoaderProxy proxy;
	ASSERT_TRUE(proxy.load(&fs, "sprite.tga"));
	// 24 bytes are the whole 3x2 image at 4 bytes per pixel.
	EXPECT_EQ(0, memcmp(image.getPixels(), proxy.getImage()->getPixels(), 24));
	// The image is unloaded and the file system shut down before the file and directory are
	// removed.
	proxy.unload();
	fs.shutdown();
	std::string path = std::string(dir) + "/sprite.tga";
	unlink(path.c_str());
	rmdir(dir);
}

} // namespace
