// The archive writer: members come back whole and in order, compressed
// pictures are stored, and the same files always give the same bytes.
#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/tools/GeneratedArchive.h"
#include "tools/kerbgen/ArchiveWriter.h"

class ArchiveWriterTest : public ::testing::Test {
protected:
	void SetUp() override {
		char dir[] = "/tmp/kerbgen_test_XXXXXX";
		ASSERT_NE(mkdtemp(dir), nullptr);
		m_dir = dir;
	}
	void TearDown() override {
		for (const std::string& f : m_made) {
			unlink(f.c_str());
		}
		rmdir(m_dir.c_str());
	}
	std::string path(const char* name) {
		m_made.push_back(m_dir + "/" + name);
		return m_made.back();
	}

	std::string              m_dir;
	std::vector<std::string> m_made;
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
	EXPECT_EQ(a.members()[0].method, 8) << "raw pictures are deflated";
	EXPECT_EQ(a.members()[1].method, 0) << "JPEG is stored";
}

TEST_F(ArchiveWriterTest, SameFilesGiveTheSameBytesAndReplaceAnOldArchive) {
	std::string one = path("one.orz"), two = path("two.orz");
	std::string error;
	FILE* f = fopen(two.c_str(), "wb");   // something old in the way
	ASSERT_NE(f, nullptr);
	fputs("old contents that are not a zip", f);
	fclose(f);
	ASSERT_TRUE(writeArchive(one, s_threeMembers(), error)) << error;
	sleep(2);   // a clock-dependent stamp would differ by now
	ASSERT_TRUE(writeArchive(two, s_threeMembers(), error)) << error;
	std::vector<uint8_t> a = readWholeFile(one), b = readWholeFile(two);
	ASSERT_FALSE(a.empty());
	EXPECT_EQ(a, b);
}

TEST_F(ArchiveWriterTest, UnwritablePlaceFailsWithAMessage) {
	std::string error;
	EXPECT_FALSE(writeArchive(m_dir + "/no/such/dir/x.orz", s_threeMembers(), error));
	EXPECT_NE(error.find("x.orz"), std::string::npos) << error;
}
