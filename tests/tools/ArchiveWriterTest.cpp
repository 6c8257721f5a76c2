// The archive writer: members come back whole and in order, compressed
// pictures are stored, and the same files always give the same bytes.
#include <gtest/gtest.h>

#include "tools/kerbgen/ArchiveWriter.h"
#include "tests/support/ChildProcess.h"
#include "tests/tools/GeneratedArchive.h"

class ArchiveWriterTest : public ::testing::Test {
protected:
	std::string path(const char* name) { return m_dir.file(name); }

	TempDir m_dir;
};

static std::vector<GenFile> s_threeMembers() {
	std::vector<GenFile> files;
	files.push_back({ "b.tga", std::vector<uint8_t>(4000, 7) });
	files.push_back({ "a.jpg", { 0xFF, 0xD8, 1, 2, 3 } });
	files.push_back({ "config.txt", { 'k', '=', 'v', '\r', '\n' } });
	return files;
}

TEST_F(ArchiveWriterTest, MembersReadBackWholeInOrderStoredOrDeflated) {
	std::string file = path("three.orz");
	std::string error;
	ASSERT_TRUE(writeArchive(file, s_threeMembers(), error)) << error;
	GeneratedArchive a;
	ASSERT_TRUE(a.load(file)) << a.error();
	ASSERT_EQ(a.members().size(), 3u);
	std::vector<GenFile> want = s_threeMembers();
	for (size_t i = 0; i < want.size(); ++i) {
		EXPECT_EQ(a.members()[i].name, want[i].name);
		EXPECT_EQ(a.members()[i].data, want[i].data);
	}
	EXPECT_EQ(a.members()[0].info.method, 8u) << "raw pictures are deflated";
	EXPECT_EQ(a.members()[1].info.method, 0u) << "JPEG is stored";
}

TEST_F(ArchiveWriterTest, SameFilesGiveTheSameBytesAndReplaceAnOldArchive) {
	// (The stamps are fixed, which the archive's contents test checks; the
	// generator's run test compares archives made minutes apart.)
	std::string one = path("one.orz"), two = path("two.orz");
	std::string error;
	writeWholeFile(two, "old contents that are not a zip");
	ASSERT_TRUE(writeArchive(one, s_threeMembers(), error)) << error;
	ASSERT_TRUE(writeArchive(two, s_threeMembers(), error)) << error;
	std::string a = readWholeFile(one), b = readWholeFile(two);
	ASSERT_FALSE(a.empty());
	EXPECT_EQ(a, b);
}

TEST_F(ArchiveWriterTest, UnwritablePlaceFailsWithAMessage) {
	std::string error;
	EXPECT_FALSE(writeArchive(m_dir.file("no/such/dir/x.orz"), s_threeMembers(), error));
	EXPECT_NE(error.find("x.orz"), std::string::npos) << error;
}
