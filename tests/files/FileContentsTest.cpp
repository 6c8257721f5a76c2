// A whole file read into one buffer: the bytes and a terminator, the flags
// for empty and short files, and sizes a file cannot hold.
#include "engine/files/FileContents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/StandardFileSystem.h"
#include "engine/files/ZIPFileSystem.h"
#include "tests/files/ZIPFixture.h"

using namespace zipfixture;

namespace {

// What a read gave: null, or the bytes.
struct Contents {
	bool        read = false;
	std::string bytes;
};

// size by reference: it is read once the call in the first argument has set it.
Contents s_take(uint8_t* data, const int32_t& size) {
	Contents c;
	if (data) {
		c.read = true;
		c.bytes.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
		EXPECT_EQ(0, data[size]) << "the terminator";
		free(data);
	} else {
		EXPECT_EQ(0, size);
	}
	return c;
}

// A file whose size, limit and read result are set by the test; it keeps
// the length of every read it was asked for.
class ScriptedFile : public HFile {
public:
	ScriptedFile(int32_t size, int32_t limit, std::string bytes, int32_t result)
		: m_iLimit(limit), m_bytes(std::move(bytes)), m_iResult(result) {
		setSize(size);
	}
	int32_t read(void* buffer, int32_t length) override {
		lengths.push_back(length);
		const size_t n = std::min(m_bytes.size(), static_cast<size_t>(length));
		memcpy(buffer, m_bytes.data(), n);
		return m_iResult;
	}
	int32_t write(const void*, int32_t) override { return 0; }
	int     rewind() override { return 0; }
	int32_t getSizeLimit() const override { return m_iLimit; }

	std::vector<int32_t> lengths;

private:
	int32_t     m_iLimit;
	std::string m_bytes;
	int32_t     m_iResult;
};

struct ReadCase {
	const char*          name;
	int32_t              size;
	int32_t              limit;
	std::string          bytes;  // what the file holds
	int32_t              result; // what its read returns
	int                  flags;
	std::vector<int32_t> lengths; // the reads asked for
	Contents             expect;
};

class ReadFileContents : public ::testing::TestWithParam<ReadCase> {};

const int kEmpty = FILE_CONTENTS_ALLOW_EMPTY;
const int kShort = FILE_CONTENTS_ALLOW_SHORT;

} // namespace

TEST_P(ReadFileContents, KeepsWhatTheFlagsAllow) {
	const ReadCase& c = GetParam();
	ScriptedFile    file(c.size, c.limit, c.bytes, c.result);
	int32_t         size = -1;
	const Contents  got = s_take(readFileContents(&file, &size, c.flags), size);
	EXPECT_EQ(c.expect.read, got.read);
	EXPECT_EQ(c.expect.bytes, got.bytes);
	EXPECT_EQ(c.lengths, file.lengths);
}

INSTANTIATE_TEST_SUITE_P(
		FileContents, ReadFileContents,
		::testing::Values(ReadCase{ "whole", 5, 5, "abcde", 5, 0, { 5 }, { true, "abcde" } },
						  ReadCase{ "emptyRefused", 0, 0, "", 0, 0, {}, {} },
						  ReadCase{ "emptyAllowed", 0, 0, "", 0, kEmpty, {}, { true, "" } },
						  ReadCase{ "shortRefused", 5, 5, "abc", 3, kEmpty, { 5 }, {} },
						  ReadCase{ "shortKept", 5, 5, "abc", 3, kShort, { 5 }, { true, "abc" } },
						  ReadCase{ "errorCodeRefused", 5, 5, "", -105, 0, { 5 }, {} },
						  ReadCase{ "errorCodeKeepsNothing", 5, 5, "", -105, kShort, { 5 }, { true, "" } },
						  ReadCase{ "readClaimingMoreRefused", 5, 5, "abcde", 6, 0, { 5 }, {} },
						  ReadCase{ "negativeSizeUnread", -1, -1, "", 0, kEmpty, {}, {} },
						  ReadCase{ "negativeSizeReadsNothing", -1, -1, "", 0, kShort, {}, { true, "" } },
						  // A claimed size the file cannot hold is never allocated
						  // or asked for; a short read takes only what it can hold.
						  ReadCase{ "beyondTheLimitUnread", INT32_MAX, 16, "x", 1, kEmpty, {}, {} },
						  ReadCase{ "beyondTheLimitShortReadsTheLimit",
									INT32_MAX,
									16,
									std::string(16, 'x'),
									16,
									kShort,
									{ 16 },
									{ true, std::string(16, 'x') } }),
		[](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(FileContents, AFileOfAFolderIsReadAndClosed) {
	char dir[] = "/tmp/tx_contents_XXXXXX";
	ASSERT_NE(nullptr, mkdtemp(dir));
	const std::string path = std::string(dir) + "/a.txt";
	FILE*             f = fopen(path.c_str(), "wb");
	ASSERT_NE(nullptr, f);
	fputs("key = 1\n", f);
	fclose(f);
	HStandardFileSystem fs;
	ASSERT_TRUE(fs.init(dir));
	int32_t size = -1;
	for (int i = 0; i < 20; ++i) { // more than the folder's 16 slots: each read closes its file
		const Contents got = s_take(readFileContents(&fs, "a.txt", &size), size);
		ASSERT_TRUE(got.read) << i;
		EXPECT_EQ("key = 1\n", got.bytes);
	}
	EXPECT_FALSE(s_take(readFileContents(&fs, "missing.txt", &size), size).read);
	EXPECT_FALSE(s_take(readFileContents(&fs, nullptr, &size), size).read);
	EXPECT_FALSE(s_take(readFileContents(static_cast<HFileSystem*>(nullptr), "a.txt", &size), size).read);
	fs.shutdown();
	unlink(path.c_str());
	rmdir(dir);
}

namespace {

// Recorded sizes of a built archive's first member made to claim more.
void s_claimSize(Archive& a, uint32_t claimed) {
	set32(a.bytes, a.localOffsets[0] + 22, claimed);
	set32(a.bytes, a.centralOffsets[0] + 24, claimed);
}

struct MemberCase {
	const char* name;
	Member      member;
	uint32_t    claimed; // 0: the true size
	bool        whole;   // read in full without flags
};

class ArchiveMember : public ::testing::TestWithParam<MemberCase> {};

} // namespace

// An archive member's limit is what its stored bytes can inflate to, so a
// doctored size is refused before its claim is allocated; every true size
// stays within it, down to a megabyte of zeros deflated as far as it goes.
TEST_P(ArchiveMember, IsReadWholeOnlyWhenItsSizeFitsItsStoredBytes) {
	const MemberCase& c = GetParam();
	Archive           a = build({ c.member, { "after.txt", bytesOf("after"), false } });
	if (c.claimed != 0) {
		s_claimSize(a, c.claimed);
	}
	HZIPFileSystem fs;
	void*          block = mallocCopy(a.bytes);
	ASSERT_TRUE(fs.initFromMemory(block, static_cast<int64_t>(a.bytes.size())));
	HFile* file = fs.openFileForRead(c.member.name.c_str());
	ASSERT_NE(nullptr, file);
	const uint32_t claimed = c.claimed != 0 ? c.claimed : uint32_t(c.member.data.size());
	EXPECT_EQ(claimed > INT32_MAX ? INT32_MAX : int32_t(claimed), file->getSize());
	EXPECT_EQ(c.whole, file->getSize() <= file->getSizeLimit());
	int32_t        size = -1;
	const Contents got = s_take(readFileContents(file, &size), size);
	file->close();
	EXPECT_EQ(c.whole, got.read);
	if (c.whole) {
		EXPECT_EQ(std::string(c.member.data.begin(), c.member.data.end()), got.bytes);
	}
	fs.shutdown();
}

INSTANTIATE_TEST_SUITE_P(
		FileContents, ArchiveMember,
		::testing::Values(MemberCase{ "stored", { "a.txt", bytesOf("stored bytes"), false }, 0, true },
						  MemberCase{ "deflated", { "b.txt", std::vector<uint8_t>(5000, 'b'), true }, 0, true },
						  MemberCase{ "megabyteOfZeros", { "z.bin", std::vector<uint8_t>(1 << 20, 0), true }, 0, true },
						  MemberCase{ "storedClaimingOneMore", { "a.txt", bytesOf("stored bytes"), false }, 13, false },
						  MemberCase{ "deflatedClaiming64MiB",
									  { "b.txt", std::vector<uint8_t>(5000, 'b'), true },
									  64u << 20,
									  false },
						  MemberCase{ "claimingNearly4GiB", { "a.txt", bytesOf("x"), false }, 0xFFFFFF00u, false }),
		[](const ::testing::TestParamInfo<MemberCase>& info) { return std::string(info.param.name); });
