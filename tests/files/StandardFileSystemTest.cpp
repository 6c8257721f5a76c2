/*
 * Tests HStandardFileSystem, which opens files under the root given to init by joining root, one
 * slash and the name, and hands out HFile objects from a fixed pool of HFileSystem::MAX_FILES
 * slots. The fixture gives each test a fresh temporary root, and its helpers work on disk directly
 * rather than through m_fs. The tests check that reads and writes respect the open mode, that
 * opening for write truncates, and that the lowest free slot is reused. They also check that
 * failed opens give their slot back, that only regular files whose size fits 32 bits open, and
 * that a closed HFile keeps its last name and size.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/files/StandardFileSystem.h"

namespace {

// A fresh directory per test, removed with everything in it afterwards.
class StandardFileSystemTest : public ::testing::Test {
protected:
	// mkdtemp rewrites the XXXXXX in place, so pattern holds the created path afterwards; every
	// test depends on init succeeding on it.
	void SetUp() override {
		char pattern[] = "/tmp/tx_files_XXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		m_dir = pattern;
		ASSERT_TRUE(m_fs.init(m_dir.c_str()));
	}
	void TearDown() override {
		// rm -rf also removes whatever a test left behind, such as the sub directory or the sparse
		// big.bin, and a nonzero status fails the test.
		std::string cmd = "rm -rf '" + m_dir + "'";
		ASSERT_EQ(system(cmd.c_str()), 0);
	}
	// Creates test content with stdio, bypassing m_fs, so the file system under test only ever
	// reads it; "wb" replaces any earlier content.
	void writeFile(const char* name, const std::string& bytes) {
		FILE* f = fopen((m_dir + "/" + name).c_str(), "wb");
		ASSERT_NE(f, nullptr);
		fwrite(bytes.data(), 1, bytes.size(), f);
		fclose(f);
	}
	// Looks on disk with stat, independent of m_fs, so a test can see whether something was
	// created even when m_fs had no free slot.
	bool exists(const std::string& name) {
		struct stat st;
		return stat((m_dir + "/" + name).c_str(), &st) == 0;
	}

	std::string         m_dir;
	HStandardFileSystem m_fs;
};

} // namespace

TEST_F(StandardFileSystemTest, WrittenBytesReadBack) {
	HFile* w = m_fs.openFileForWrite("journal.bin");
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(std::string(w->getName()), m_dir + "/journal.bin");
	EXPECT_EQ(w->getSize(), 0);
	EXPECT_EQ(w->getMode(), HFile::MODE_WRITE);
	EXPECT_EQ(w->write("hello, file", 11), 11);
	char b[16];
	// A file opened for writing reads nothing and returns 0 rather than an error code.
	EXPECT_EQ(w->read(b, 4), 0); // not open for reading
	w->close();

	HFile* r = m_fs.openFileForRead("journal.bin");
	ASSERT_NE(r, nullptr);
	EXPECT_EQ(r->getSize(), 11);
	EXPECT_EQ(r->getMode(), HFile::MODE_READ);
	EXPECT_EQ(r->write("x", 1), 0); // not open for writing
	EXPECT_EQ(r->read(b, 5), 5);
	EXPECT_EQ(std::string(b, 5), "hello");
	// rewind returns 1 on an open file; on a closed one it returns 0, as the close-twice test
	// shows.
	EXPECT_EQ(r->rewind(), 1);
	EXPECT_EQ(r->read(b, 16), 11); // a short count at the end
	EXPECT_EQ(std::string(b, 11), "hello, file");
	EXPECT_EQ(r->read(b, 16), 0);
	r->close();
}

TEST_F(StandardFileSystemTest, NegativeLengthsMoveNothing) {
	writeFile("data", "abcdef");
	HFile* r = m_fs.openFileForRead("data");
	ASSERT_NE(r, nullptr);
	char b[8] = { 0 };
	EXPECT_EQ(r->read(b, -1), 0);
	EXPECT_EQ(r->read(b, 2), 2);
	EXPECT_EQ(b[0], 'a'); // nothing was consumed by the negative read
	r->close();
	HFile* w = m_fs.openFileForWrite("out");
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->write("abc", -5), 0);
	w->close();
	HFile* back = m_fs.openFileForRead("out");
	ASSERT_NE(back, nullptr);
	EXPECT_EQ(back->getSize(), 0);
	back->close();
}

TEST_F(StandardFileSystemTest, OpeningForWriteTruncates) {
	writeFile("trace.txt", "old contents");
	HFile* w = m_fs.openFileForWrite("trace.txt");
	ASSERT_NE(w, nullptr);
	w->close();
	HFile* r = m_fs.openFileForRead("trace.txt");
	ASSERT_NE(r, nullptr);
	EXPECT_EQ(r->getSize(), 0);
	r->close();
}

// Opens the same file into every slot; each open must give a different HFile, so slots are
// distinct objects and not shared per name.
TEST_F(StandardFileSystemTest, SixteenSlotsAndTheLowestFreeIsReused) {
	writeFile("a", "1");
	HFile* files[HFileSystem::MAX_FILES];
	for (int i = 0; i < HFileSystem::MAX_FILES; ++i) {
		files[i] = m_fs.openFileForRead("a");
		ASSERT_NE(files[i], nullptr) << i;
		for (int j = 0; j < i; ++j) {
			ASSERT_NE(files[i], files[j]);
		}
	}
	EXPECT_EQ(m_fs.openFileForRead("a"), nullptr);
	EXPECT_EQ(m_fs.openFileForWrite("b"), nullptr);
	EXPECT_FALSE(exists("b"));          // refused before anything was created
	// fileExists needs a free slot of its own, so with the pool full it reports false even for a
	// file that is there.
	EXPECT_FALSE(m_fs.fileExists("a")); // no slot to look with

	// Closing slot 9 before slot 3 shows that reuse follows slot order, not close order: the next
	// open takes 3, the one after takes 9.
	files[9]->close();
	files[3]->close();
	EXPECT_EQ(m_fs.openFileForRead("a"), files[3]);
	EXPECT_EQ(m_fs.openFileForWrite("b"), files[9]);
	for (HFile* f : files) {
		f->close();
	}
	EXPECT_TRUE(m_fs.fileExists("a"));
}

TEST_F(StandardFileSystemTest, FailedOpensLeaveTheSlotFree) {
	ASSERT_EQ(mkdir((m_dir + "/sub").c_str(), 0700), 0);
	const std::string longName(1100, 'n');
	// The full path is m_dir plus the slash plus this name, which is NAME_SIZE characters and so
	// needs NAME_SIZE + 1 bytes with the terminator.
	const std::string nearlyFits(HFile::NAME_SIZE - 1 - m_dir.size(), 'm'); // one byte too long with the slash
	struct {
		const char* what;
		const char* name;
	} cases[] = {
		{ "missing file", "missing.bin" },
		{ "directory", "sub" },
		{ "name far too long", longName.c_str() },
		{ "path one byte too long", nearlyFits.c_str() },
	};
	for (auto c : cases) {
		// Tried more times than there are slots, so a failure that kept its slot would be caught
		// when the pool is filled at the end of the test.
		for (int i = 0; i < HFileSystem::MAX_FILES + 1; ++i) {
			EXPECT_EQ(m_fs.openFileForRead(c.name), nullptr) << c.what;
		}
		EXPECT_FALSE(m_fs.fileExists(c.name)) << c.what;
	}
	// A path that does not fit is refused, not cut into another name.
	EXPECT_EQ(m_fs.openFileForWrite(longName.c_str()), nullptr);
	EXPECT_EQ(m_fs.openFileForWrite(nearlyFits.c_str()), nullptr);
	// Checks that the name was not shortened by one character to fit, which would have silently
	// created another file.
	EXPECT_FALSE(exists(nearlyFits.substr(0, nearlyFits.size() - 1)));
	EXPECT_EQ(m_fs.openFileForWrite("sub"), nullptr);
	// Every slot is still free.
	HFile* files[HFileSystem::MAX_FILES];
	for (HFile*& f : files) {
		f = m_fs.openFileForWrite("ok");
		ASSERT_NE(f, nullptr);
	}
	for (HFile* f : files) {
		f->close();
	}
}

TEST_F(StandardFileSystemTest, OnlyRegularFilesOfA32BitSizeOpen) {
	// /dev/null exists but is a character device; neither opening nor fileExists accepts it, since
	// only regular files count.
	HStandardFileSystem dev;
	ASSERT_TRUE(dev.init("/dev"));
	EXPECT_EQ(dev.openFileForRead("null"), nullptr);
	EXPECT_FALSE(dev.fileExists("null"));

	// A sparse file one byte past what the 32-bit size can hold.
	const std::string big = m_dir + "/big.bin";
	FILE*             f = fopen(big.c_str(), "wb");
	ASSERT_NE(f, nullptr);
	fclose(f);
	// INT32_MAX + 1 bytes is refused; INT32_MAX itself opens and reports its size exactly, so the
	// limit is the largest int32_t value.
	ASSERT_EQ(truncate(big.c_str(), int64_t(INT32_MAX) + 1), 0);
	EXPECT_EQ(m_fs.openFileForRead("big.bin"), nullptr);
	ASSERT_EQ(truncate(big.c_str(), INT32_MAX), 0);
	HFile* r = m_fs.openFileForRead("big.bin");
	ASSERT_NE(r, nullptr);
	EXPECT_EQ(r->getSize(), INT32_MAX);
	r->close();
}

TEST_F(StandardFileSystemTest, ClosingTwiceOnlyFindsTheSlotFree) {
	writeFile("a", "xyz");
	HFile* r = m_fs.openFileForRead("a");
	ASSERT_NE(r, nullptr);
	r->close();
	// close clears the handle; the second close finds it already null and leaves it so.
	EXPECT_EQ(r->getHandle(), nullptr);
	r->close();
	EXPECT_EQ(r->getHandle(), nullptr);
	// The record of the last open stays readable after closing.
	EXPECT_EQ(std::string(r->getName()), m_dir + "/a");
	EXPECT_EQ(r->getSize(), 3);
	EXPECT_EQ(r->getOwner(), &m_fs);
	// With no handle, read returns 0 before touching the null buffer.
	EXPECT_EQ(r->read(nullptr, 3), 0);
	EXPECT_EQ(r->rewind(), 0);
}

TEST_F(StandardFileSystemTest, ShutdownLeavesOpenFilesOpen) {
	HFile* a = m_fs.openFileForWrite("one");
	HFile* b = m_fs.openFileForWrite("two");
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);
	// shutdown leaves open handles alone; the test itself must close them, and writing still works
	// in between.
	m_fs.shutdown();
	EXPECT_NE(a->getHandle(), nullptr);
	EXPECT_EQ(b->write("still", 5), 5);
	a->close();
	b->close();
}

TEST_F(StandardFileSystemTest, FileTimeIsTheModificationTime) {
	writeFile("stamp", "1");
	struct stat st;
	ASSERT_EQ(stat((m_dir + "/stamp").c_str(), &st), 0);
	// getFileTime gives st_mtime cut to int32_t, and 0 for a missing file or for a name whose path
	// does not fit.
	EXPECT_EQ(m_fs.getFileTime("stamp"), int32_t(st.st_mtime));
	EXPECT_EQ(m_fs.getFileTime("missing"), 0);
	EXPECT_EQ(m_fs.getFileTime(std::string(2000, 'x').c_str()), 0);
}

TEST(StandardFileSystemRoot, PathIsRootSlashName) {
	// The pid in the name keeps concurrent runs apart in the shared current directory; the file is
	// removed at the end.
	const std::string name = "tx_root_" + std::to_string(getpid()) + ".tmp";
	FILE*             made = fopen(name.c_str(), "wb");
	ASSERT_NE(made, nullptr);
	fclose(made);
	HStandardFileSystem fs;
	ASSERT_TRUE(fs.init("."));
	HFile* f = fs.openFileForRead(name.c_str());
	ASSERT_NE(f, nullptr);
	EXPECT_EQ(std::string(f->getName()), "./" + name);
	EXPECT_TRUE(f->isKindOf(&HFile::s_classDescriptor));
	char cls[32];
	EXPECT_STREQ(f->getClassName(cls, sizeof(cls)), "HStandardFile");
	f->close();

	HStandardFileSystem slashed;
	ASSERT_TRUE(slashed.init("./"));
	f = slashed.openFileForRead(name.c_str());
	ASSERT_NE(f, nullptr);
	EXPECT_EQ(std::string(f->getName()), ".//" + name); // one slash is added, none removed
	f->close();
	remove(name.c_str());
}

TEST(StandardFileSystemRoot, ARootThatDoesNotFitIsRefused) {
	HStandardFileSystem fs;
	// A root of PATH_SIZE characters needs PATH_SIZE + 1 bytes with the terminator, so init
	// refuses it and leaves the path empty; one character fewer fits.
	EXPECT_FALSE(fs.init(std::string(HFileSystem::PATH_SIZE, 'r').c_str()));
	EXPECT_STREQ(fs.getPath(), "");
	EXPECT_TRUE(fs.init(std::string(HFileSystem::PATH_SIZE - 1, 'r').c_str()));
}
