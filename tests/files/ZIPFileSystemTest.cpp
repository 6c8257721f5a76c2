/*
 * Exercises HZIPFileSystem against archives that the zipfixture helpers build byte by byte. Each
 * parameterised test runs twice: once mounted from a temporary file path and once from a malloc'd
 * memory block. Mounted hides the two mount routes and calls shutdown in its destructor, so a test
 * only asserts ok() and then works through fs(). The tests pin down case-insensitive lookup, reads
 * that start at the member's first byte each time, sixteen open-file slots that hand out the
 * lowest freed one, read-only behaviour, and damaged data surfacing as read results. The
 * unparameterised tests check who owns the memory block after failed mounts, after shutdown and
 * after deletion.
 */
#include "engine/files/ZIPFileSystem.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/files/ZIPFixture.h"

using namespace zipfixture;

namespace {

// Chooses which entry point Mounted calls: init on a temporary file's path, or initFromMemory on a
// malloc'd copy.
enum class Mount { Path, Memory };

// Three members in a fixed order that the tests index: m[0] and dataOffsets[0] are the deflated
// splash.ogg, and index 1 is the stored config.txt.
std::vector<Member> members() {
	std::vector<uint8_t> big(40000);
	for (size_t i = 0; i < big.size(); ++i) {
		// The low byte of i*i>>3 gives a varied but repeatable pattern, so the deflate stream is
		// not trivial; for example i=10 gives 100>>3 = 12.
		big[i] = static_cast<uint8_t>(i * i >> 3);
	}
	return {
		{ "splash.ogg", big, true },
		{ "config.txt", bytesOf("resource=1\r\npartnerURL=http://example.org/\r\n"), false },
		{ "font.tga", std::vector<uint8_t>(64, 7), false },
	};
}

// A mounted archive; shut down at the end, as the framework does.
class Mounted {
public:
	// The path route keeps the TempFile in m_file for as long as the mount lives. The memory route
	// frees its copy only when the mount is refused, because a successful initFromMemory takes the
	// block over.
	Mounted(Mount how, const std::vector<uint8_t>& bytes) {
		if (how == Mount::Path) {
			m_file.reset(new TempFile(bytes));
			m_ok = m_fs.init(m_file->path());
		} else {
			void* block = mallocCopy(bytes);
			m_ok = m_fs.initFromMemory(block, static_cast<int64_t>(bytes.size()));
			if (!m_ok) {
				free(block);
			}
		}
	}
	// shutdown runs in the destructor body, before the members are destroyed, so the archive is
	// closed before m_file's destructor unlinks the temporary file.
	~Mounted() { m_fs.shutdown(); }
	HZIPFileSystem& fs() { return m_fs; }
	bool            ok() const { return m_ok; }

private:
	// Stays null on the memory route.
	std::unique_ptr<TempFile> m_file;
	HZIPFileSystem            m_fs;
	bool                      m_ok = false;
};

class ZIPFileSystemTest : public ::testing::TestWithParam<Mount> {};

// Lookup ignores case, but getName reports the spelling the caller asked for.
TEST_P(ZIPFileSystemTest, OpensMembersWithoutRegardToCase) {
	std::vector<Member> m = members();
	Mounted             mount(GetParam(), build(m).bytes);
	ASSERT_TRUE(mount.ok());
	HFile* file = mount.fs().openFileForRead("SPLASH.OGG");
	ASSERT_NE(nullptr, file);
	EXPECT_STREQ("SPLASH.OGG", file->getName()) << "the name as requested";
	// getSize is the uncompressed length (40000 here), not the length of the deflated body.
	ASSERT_EQ(static_cast<int32_t>(m[0].data.size()), file->getSize());
	std::vector<uint8_t> whole(static_cast<size_t>(file->getSize()));
	EXPECT_EQ(file->getSize(), file->read(whole.data(), file->getSize()));
	EXPECT_EQ(m[0].data, whole);

	// No file position: every read starts at the member's first byte.
	uint8_t a[10], b[10];
	EXPECT_EQ(10, file->read(a, 10));
	EXPECT_EQ(10, file->read(b, 10));
	EXPECT_EQ(0, memcmp(a, m[0].data.data(), 10));
	EXPECT_EQ(0, memcmp(b, m[0].data.data(), 10));
	file->close();
	// After close the object still answers type queries, because close leaves it in its slot.
	EXPECT_TRUE(file->isKindOf(&HFile::s_classDescriptor));
	EXPECT_STREQ("HZIPFile", file->getClassNameString());
}

// The opens alternate between two members, so slot reuse is shown by pointer identity rather than
// by name.
TEST_P(ZIPFileSystemTest, SixteenSlotsAndTheLowestFreeIsReused) {
	Mounted mount(GetParam(), build(members()).bytes);
	ASSERT_TRUE(mount.ok());
	std::vector<HFile*> open;
	for (int i = 0; i < 16; ++i) {
		open.push_back(mount.fs().openFileForRead(i % 2 ? "font.tga" : "config.txt"));
		ASSERT_NE(nullptr, open.back()) << i;
	}
	// With all 16 slots held, a 17th open returns null.
	EXPECT_EQ(nullptr, mount.fs().openFileForRead("config.txt"));
	open[5]->close();
	open[5]->close(); // a second close changes nothing
	open[9]->close();
	// The lowest free slot (index 5) comes back first, then slot 9; after that the table is full
	// again.
	EXPECT_EQ(open[5], mount.fs().openFileForRead("font.tga"));
	EXPECT_EQ(open[9], mount.fs().openFileForRead("font.tga"));
	EXPECT_EQ(nullptr, mount.fs().openFileForRead("font.tga"));
	for (HFile* f : open) {
		f->close();
	}
}

// A closed slot returns 0 from read, while its name and size stay queryable.
TEST_P(ZIPFileSystemTest, ClosedSlotReadsNothing) {
	Mounted mount(GetParam(), build(members()).bytes);
	ASSERT_TRUE(mount.ok());
	HFile* file = mount.fs().openFileForRead("font.tga");
	ASSERT_NE(nullptr, file);
	file->close();
	uint8_t buf[8];
	EXPECT_EQ(0, file->read(buf, 8));
	EXPECT_STREQ("font.tga", file->getName()) << "name and size survive the close";
	EXPECT_EQ(64, file->getSize());
}

// After a hit on Font.TGA, the archive's current entry must stay on font.tga, even across the
// later miss on partnerlogo.jpg.
TEST_P(ZIPFileSystemTest, FileExistsLeavesTheEntryPosition) {
	Mounted mount(GetParam(), build(members()).bytes);
	ASSERT_TRUE(mount.ok());
	EXPECT_TRUE(mount.fs().fileExists("Font.TGA"));
	EXPECT_FALSE(mount.fs().fileExists("partnerlogo.jpg"));
	char name[64];
	// Asks the raw archive handle for the name of its current entry.
	ASSERT_EQ(ZR_OK, zipGetEntryInfo(mount.fs().getArchive(), nullptr, name, sizeof(name), nullptr, 0, nullptr, 0));
	EXPECT_STREQ("font.tga", name);
	EXPECT_EQ(nullptr, mount.fs().openFileForRead("partnerlogo.jpg"));
	// A 300-character name also gets null.
	EXPECT_EQ(nullptr, mount.fs().openFileForRead(std::string(300, 'x').c_str()));
}

// Each write path refuses: openFileForWrite gives null, getFileTime gives 0, and write and rewind
// on an open member both return 0.
TEST_P(ZIPFileSystemTest, ReadOnly) {
	Mounted mount(GetParam(), build(members()).bytes);
	ASSERT_TRUE(mount.ok());
	EXPECT_EQ(nullptr, mount.fs().openFileForWrite("config.txt"));
	EXPECT_EQ(0, mount.fs().getFileTime("config.txt"));
	HFile* file = mount.fs().openFileForRead("config.txt");
	ASSERT_NE(nullptr, file);
	EXPECT_EQ(0, file->write("x", 1));
	EXPECT_EQ(0, file->rewind());
	file->close();
}

TEST_P(ZIPFileSystemTest, DamagedMembersFailTheRead) {
	std::vector<Member> m = members();
	// dataOffsets follow member order, so offset 1 is the stored config.txt and offset 0 is the
	// deflated splash.ogg.
	Archive             z = build(m);
	z.bytes[z.dataOffsets[1] + 3] ^= 1; // stored: reads whole, CRC disagrees
	z.bytes[z.dataOffsets[0]] ^= 0xFF;  // deflated: the stream breaks
	z.bytes[z.dataOffsets[0] + 1] ^= 0xFF;
	// Only member data is altered and the directory is intact, so the mount itself still succeeds.
	Mounted mount(GetParam(), z.bytes);
	ASSERT_TRUE(mount.ok());
	HFile* config = mount.fs().openFileForRead("config.txt");
	ASSERT_NE(nullptr, config);
	std::vector<uint8_t> buf(static_cast<size_t>(config->getSize()));
	EXPECT_EQ(ZR_CRC_MISMATCH, config->read(buf.data(), config->getSize()));
	EXPECT_EQ(5, config->read(buf.data(), 5)) << "a partial read is not checked";
	config->close();
	HFile* splash = mount.fs().openFileForRead("splash.ogg");
	ASSERT_NE(nullptr, splash);
	buf.resize(static_cast<size_t>(splash->getSize()));
	// Only the sign is pinned: any negative error code passes.
	EXPECT_LT(splash->read(buf.data(), splash->getSize()), 0);
	splash->close();
}

// Each TEST_P runs once per mount route, with "Path" or "Memory" as the name suffix.
INSTANTIATE_TEST_SUITE_P(Mounts, ZIPFileSystemTest, ::testing::Values(Mount::Path, Mount::Memory),
						 [](const ::testing::TestParamInfo<Mount>& i) {
							 return i.param == Mount::Path ? "Path" : "Memory";
						 });

// A size of 0 must be refused without reading the buffer, 500 bytes of junk must be refused and
// left for the caller to free, and a missing path must fail. After all three the object acts as
// unmounted, and shutdown may be called twice.
TEST(ZIPFileSystemMountTest, FailedMountsLeaveTheBlockToTheCaller) {
	HZIPFileSystem fs;
	uint8_t        stack[4] = { 1, 2, 3, 4 };
	EXPECT_FALSE(fs.initFromMemory(stack, 0)) << "size 0 touches nothing";
	std::vector<uint8_t> junk(500, 'j');
	void*                block = mallocCopy(junk);
	EXPECT_FALSE(fs.initFromMemory(block, static_cast<int64_t>(junk.size())));
	free(block); // still ours; a double free would show in the sanitizer build
	EXPECT_FALSE(fs.init("/nonexistent/tx/kerbon.orz"));
	EXPECT_FALSE(fs.fileExists("config.txt"));
	EXPECT_EQ(nullptr, fs.openFileForRead("config.txt"));
	fs.shutdown();
	fs.shutdown();
	EXPECT_EQ(nullptr, fs.openFileForRead("config.txt"));
}

// initFromMemory takes ownership of the malloc'd block; shutdown releases it and leaves the
// archive unmounted, so fileExists turns false.
TEST(ZIPFileSystemMountTest, MemoryBlockIsFreedAtShutdown) {
	// The sanitizer build reports a leak if shutdown forgets the block.
	std::vector<uint8_t> bytes = build(members()).bytes;
	HZIPFileSystem       fs;
	ASSERT_TRUE(fs.initFromMemory(mallocCopy(bytes), static_cast<int64_t>(bytes.size())));
	EXPECT_TRUE(fs.fileExists("splash.ogg"));
	fs.shutdown();
	EXPECT_FALSE(fs.fileExists("splash.ogg"));
}

// Deleting the filesystem without calling shutdown must still release the block.
TEST(ZIPFileSystemMountTest, DestroyingAMountedFileSystemFreesTheBlock) {
	// Without a shutdown the sanitizer build would report the block leaked.
	std::vector<uint8_t> bytes = build(members()).bytes;
	HZIPFileSystem*      fs = new HZIPFileSystem();
	ASSERT_TRUE(fs->initFromMemory(mallocCopy(bytes), static_cast<int64_t>(bytes.size())));
	HFile* file = fs->openFileForRead("font.tga");
	ASSERT_NE(nullptr, file);
	file->close();
	delete fs;
}

} // namespace
