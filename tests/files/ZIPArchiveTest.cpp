/*
 * Tests the HZipArchive C-style reader over two back-ends, a file path opened with size 0 and a
 * malloc'd block passed with its size, by running each parameterised test once per Backend.
 * Archives come from the zipfixture builder, which returns the bytes together with the offsets of
 * every local header, central header, member data and the end record, so a test can damage one
 * field in place. The calls run in a fixed order: zipArchiveOpen, then a walk or zipLocateEntry to
 * choose the current entry, zipGetEntryInfo, zipOpenEntry, zipReadEntry and zipCloseEntry, and
 * zipArchiveClose last. Entry calls made without an open entry give ZR_BAD_ARGUMENT. zipCloseEntry
 * checks the CRC only after a member has been read whole.
 */
#include "engine/files/ZIPArchive.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "tests/files/ZIPFixture.h"

using namespace zipfixture;

namespace {

// Chooses which of the two zipArchiveOpen forms Opened uses.
enum class Backend { File, Memory };

// Opens crafted bytes through one back-end. A failed memory open leaves the
// block with us, so it is freed here; a successful one hands it to the
// archive. Under the sanitizers a wrong owner shows as a leak or double free.
class Opened {
public:
	// The file back-end writes the bytes to a temporary file and opens its path with size 0; the
	// memory back-end opens a malloc'd copy with its byte count.
	Opened(Backend backend, const std::vector<uint8_t>& bytes) {
		if (backend == Backend::File) {
			m_file.reset(new TempFile(bytes));
			m_archive = zipArchiveOpen(m_file->path(), 0);
		} else {
			void* block = mallocCopy(bytes);
			m_archive = zipArchiveOpen(block, static_cast<int64_t>(bytes.size()));
			// The block is freed only on failure; on success the archive owns it, and freeing it
			// here would be a double free.
			if (!m_archive) {
				free(block);
			}
		}
	}
	// Every test also requires a clean archive close, whatever state it left behind, including an
	// entry that is still open.
	~Opened() {
		if (m_archive) {
			EXPECT_EQ(ZR_OK, zipArchiveClose(m_archive));
		}
	}
	HZipArchive* get() const { return m_archive; }

private:
	// Members are destroyed after the destructor body runs, so the archive is closed before the
	// temporary file goes away.
	std::unique_ptr<TempFile> m_file;
	HZipArchive*              m_archive = nullptr;
};

// A linear congruential generator that keeps bits 16 to 23 of its state per byte; the same n and
// seed always give the same bytes, so expected data can be rebuilt.
std::vector<uint8_t> pattern(size_t n, uint32_t seed) {
	std::vector<uint8_t> v(n);
	for (size_t i = 0; i < n; ++i) {
		seed = seed * 1103515245u + 12345u;
		v[i] = static_cast<uint8_t>(seed >> 16);
	}
	return v;
}

// One stored member and two deflated ones; the third field selects deflate, which shows as method
// 8, and the mixed-case name exercises case folding in lookups.
std::vector<Member> threeMembers() {
	return {
		{ "config.txt", bytesOf("resourceVersion=1\r\npartnerURL=http://x/\r\n"), false },
		{ "Sprites/Tile.tga", pattern(5000, 7), true },
		{ "splash.ogg", std::vector<uint8_t>(3000, 'z'), true },
	};
}

// Reads the current entry whole, returning the read's result and the
// close's result.
std::vector<uint8_t> readWhole(HZipArchive* a, int* readResult, int* closeResult, uint32_t extra = 0) {
	// The buffer has one spare byte beyond the request of uncompressedSize + extra; the result is
	// cut to the count read, or to nothing when the read returns a negative code.
	zipEntryInfo info;
	EXPECT_EQ(ZR_OK, zipGetEntryInfo(a, &info, nullptr, 0, nullptr, 0, nullptr, 0));
	std::vector<uint8_t> out(info.uncompressedSize + extra + 1);
	EXPECT_EQ(ZR_OK, zipOpenEntry(a));
	*readResult = zipReadEntry(a, out.data(), info.uncompressedSize + extra);
	*closeResult = zipCloseEntry(a);
	out.resize(*readResult > 0 ? static_cast<size_t>(*readResult) : 0);
	return out;
}

class ZIPArchiveTest : public ::testing::TestWithParam<Backend> {};

// ---------------------------------------------------------------------------
// Opening: a table of crafted archives

struct OpenCase {
	const char*                           what;
	std::function<std::vector<uint8_t>()> make;
	bool                                  opens;
};

// A 22-byte end record plus a 65513-byte comment spans 65535 bytes; a comment one byte longer
// makes the archive refused.
std::vector<uint8_t> withComment(size_t n) {
	return build(threeMembers(), std::string(n, 'c')).bytes;
}

// Builds the three-member archive, optionally behind prefix bytes, and lets change damage it using
// the offsets recorded by the builder.
std::vector<uint8_t> patched(std::function<void(Archive&)> change, size_t prefix = 0) {
	Archive a = build(threeMembers(), "", prefix);
	change(a);
	return a.bytes;
}

// The end-record fields patched below are the disk number at +4, the central directory's disk at
// +6, this disk's entry count at +8 (the total at +10 is left alone), the central directory size
// at +12 and its offset at +16.
const OpenCase s_openCases[] = {
	{ "plain", [] { return build(threeMembers()).bytes; }, true },
	{ "bytes before the archive", [] { return build(threeMembers(), "", 777).bytes; }, true },
	{ "comment of 65513 bytes", [] { return withComment(65513); }, true },
	{ "comment of 65514 bytes", [] { return withComment(65514); }, false },
	{ "comment holding the end signature",
	  [] { return build(threeMembers(), std::string("note PK\x05\x06 here")).bytes; }, false },
	{ "this disk not 0", [] { return patched([](Archive& a) { set16(a.bytes, a.endOffset + 4, 1); }); }, false },
	{ "central directory's disk not 0", [] { return patched([](Archive& a) { set16(a.bytes, a.endOffset + 6, 1); }); },
	  false },
	{ "entry counts disagree", [] { return patched([](Archive& a) { set16(a.bytes, a.endOffset + 8, 2); }); }, false },
	{ "central directory past the end record",
	  [] { return patched([](Archive& a) { set32(a.bytes, a.endOffset + 12, 5000); }); }, false },
	{ "offset that wraps 32 bits",
	  [] { return patched([](Archive& a) { set32(a.bytes, a.endOffset + 16, 0xFFFFFFF0u); }); }, false },
	{ "cut inside the end record", [] { return patched([](Archive& a) { a.bytes.resize(a.endOffset + 12); }); },
	  false },
	{ "only an end record", [] { return build({}).bytes; }, false },
	{ "no end record", [] { return pattern(3000, 3); }, false },
	{ "three bytes",
	  [] {
		  // Fewer bytes than any end record can have.
		  return std::vector<uint8_t>{ 'P', 'K', 5 };
	  },
	  false },
};

TEST_P(ZIPArchiveTest, OpensOnlyConsistentArchives) {
	for (const OpenCase& c : s_openCases) {
		Opened a(GetParam(), c.make());
		EXPECT_EQ(c.opens, a.get() != nullptr) << c.what;
	}
}

// A path that cannot be opened, a null block and a negative size each give null instead of an
// archive.
TEST_P(ZIPArchiveTest, MissingPathOrNothingGivesNull) {
	EXPECT_EQ(nullptr, zipArchiveOpen("/nonexistent/tx/kerbon.orz", 0));
	EXPECT_EQ(nullptr, zipArchiveOpen(nullptr, 10));
	EXPECT_EQ(nullptr, zipArchiveOpen("x", -1));
	EXPECT_EQ(ZR_BAD_ARGUMENT, zipArchiveClose(nullptr));
}

// 0x80000000 bytes is 2 GiB; the block lives on the stack, so freeing or reading past it would
// show under the sanitizers.
TEST(ZIPArchiveMemoryTest, RefusesBlocksOf2GiBOrMore) {
	uint8_t block[32] = {};
	// The size alone decides; the block is never touched nor freed.
	EXPECT_EQ(nullptr, zipArchiveOpen(block, INT64_C(0x80000000)));
}

TEST(ZIPArchiveFileTest, RefusesFilesOf2GiBOrMore) {
	// A valid archive behind a hole of 2 GiB: a sparse file, so nothing of
	// that size is written. The end record lies past what 32-bit offsets reach.
	std::vector<uint8_t> small = build(threeMembers()).bytes;
	// The temporary file starts empty, and pwrite at offset 2 GiB leaves a hole in front of the
	// archive.
	TempFile             file({});
	int                  fd = open(file.path(), O_WRONLY);
	ASSERT_GE(fd, 0);
	ASSERT_EQ(static_cast<ssize_t>(small.size()),
			  pwrite(fd, small.data(), small.size(), static_cast<off_t>(INT64_C(0x80000000))));
	close(fd);
	EXPECT_EQ(nullptr, zipArchiveOpen(file.path(), 0));
}

TEST_P(ZIPArchiveTest, PrependedBytesShiftEveryOffset) {
	std::vector<Member> m = threeMembers();
	// 4096 prefix bytes and a 5-byte comment; the stored offsets count from the start of the
	// archive data, so the reader must find the members behind the prefix.
	Opened              a(GetParam(), build(m, "hello", 4096).bytes);
	ASSERT_NE(nullptr, a.get());
	ASSERT_EQ(ZR_OK, zipLocateEntry(a.get(), "sprites/tile.tga", 2));
	int rr, cr;
	EXPECT_EQ(m[1].data, readWhole(a.get(), &rr, &cr));
	EXPECT_EQ(ZR_OK, cr);
	char comment[16];
	// The result is the comment length, and with room to spare the text is NUL-terminated.
	EXPECT_EQ(5, zipGetArchiveComment(a.get(), comment, sizeof(comment)));
	EXPECT_STREQ("hello", comment);
}

// ---------------------------------------------------------------------------
// Walking and entry information

TEST_P(ZIPArchiveTest, WalksEveryEntryInOrder) {
	std::vector<Member> m = threeMembers();
	Opened              a(GetParam(), build(m, "archive note").bytes);
	ASSERT_NE(nullptr, a.get());
	uint32_t count = 0, commentLength = 0;
	EXPECT_EQ(ZR_OK, zipGetArchiveInfo(a.get(), &count, &commentLength));
	EXPECT_EQ(3u, count);
	// 12 is the length of "archive note".
	EXPECT_EQ(12u, commentLength);

	ASSERT_EQ(ZR_OK, zipGoToFirstEntry(a.get()));
	for (size_t i = 0; i < m.size(); ++i) {
		if (i > 0) {
			ASSERT_EQ(ZR_OK, zipGoToNextEntry(a.get()));
		}
		zipEntryInfo info;
		char         name[1024];
		ASSERT_EQ(ZR_OK, zipGetEntryInfo(a.get(), &info, name, sizeof(name), nullptr, 0, nullptr, 0));
		EXPECT_EQ(m[i].name, name);
		EXPECT_EQ(m[i].data.size(), info.uncompressedSize);
		EXPECT_EQ(m[i].deflate ? 8u : 0u, info.method);
		EXPECT_EQ(2004u, info.year);
		EXPECT_EQ(4u, info.month); // 0 = January
		EXPECT_EQ(4u, info.day);
		EXPECT_EQ(12u, info.hour);
	}
	// After the last entry the walk reports ZR_END_OF_LIST.
	EXPECT_EQ(ZR_END_OF_LIST, zipGoToNextEntry(a.get()));
	EXPECT_EQ(ZR_BAD_ARGUMENT, zipGoToFirstEntry(nullptr));
	EXPECT_EQ(ZR_BAD_ARGUMENT, zipGoToNextEntry(nullptr));
}

TEST_P(ZIPArchiveTest, NameBufferTooSmallGetsNoTerminator) {
	Opened a(GetParam(), build(threeMembers()).bytes);
	ASSERT_NE(nullptr, a.get());
	char name[8];
	memset(name, '#', sizeof(name));
	// A 6-byte buffer receives exactly "config" with no terminator, and the two bytes past it keep
	// their '#'.
	ASSERT_EQ(ZR_OK, zipGetEntryInfo(a.get(), nullptr, name, 6, nullptr, 0, nullptr, 0));
	EXPECT_EQ(0, memcmp(name, "config##", 8));
}

TEST_P(ZIPArchiveTest, ArchiveWithoutEntriesHasNoCurrentEntry) {
	// The bytes in front keep the end record off offset 0, so it opens.
	Opened a(GetParam(), build({}, "", 64).bytes);
	ASSERT_NE(nullptr, a.get());
	// With no entries there is no current entry, so opening one is a bad argument rather than a
	// damaged archive.
	EXPECT_EQ(ZR_END_OF_LIST, zipGoToFirstEntry(a.get()));
	EXPECT_EQ(ZR_END_OF_LIST, zipLocateEntry(a.get(), "x", 2));
	EXPECT_EQ(ZR_BAD_ARGUMENT, zipOpenEntry(a.get()));
}

TEST_P(ZIPArchiveTest, DamagedCentralHeaderStopsTheWalk) {
	Archive z = build(threeMembers());
	// Overwrites the first signature byte of the second central header, so stepping onto it fails.
	z.bytes[z.centralOffsets[1]] = 'X';
	Opened a(GetParam(), z.bytes);
	ASSERT_NE(nullptr, a.get());
	EXPECT_EQ(ZR_BAD_ARCHIVE, zipGoToNextEntry(a.get()));
	// After the failed step the archive has no current entry, so the next step ends the list
	// instead of retrying the damaged header.
	EXPECT_EQ(ZR_END_OF_LIST, zipGoToNextEntry(a.get())); // no current entry any more
	EXPECT_EQ(ZR_OK, zipGoToFirstEntry(a.get()));
	// Finding splash.ogg means walking past the damaged second header and fails; config.txt is
	// first and is found before that header.
	EXPECT_EQ(ZR_BAD_ARCHIVE, zipLocateEntry(a.get(), "splash.ogg", 2));
	EXPECT_EQ(ZR_OK, zipLocateEntry(a.get(), "config.txt", 2));
}

// ---------------------------------------------------------------------------
// Locating

struct LocateCase {
	const char* name;
	int         mode;
	int         result;
};

TEST_P(ZIPArchiveTest, LocatesByNameWithCaseModes) {
	std::vector<Member> m = threeMembers();
	m.push_back({ std::string(255, 'n'), bytesOf("255"), false });
	m.push_back({ std::string(256, 'n'), bytesOf("256"), false });
	Opened a(GetParam(), build(m).bytes);
	ASSERT_NE(nullptr, a.get());
	const std::string n255(255, 'n'), n256(256, 'n'), N255(255, 'N');
	// Modes 0 and 1 match case exactly in every case here, and mode 2 folds ASCII letters; a
	// 255-character name is found, while a 256-character one is refused as an argument.
	const LocateCase  cases[] = {
		 { "splash.ogg", 2, ZR_OK },           { "SPLASH.OGG", 2, ZR_OK },
		 { "SPLASH.OGG", 0, ZR_END_OF_LIST },  { "SPLASH.OGG", 1, ZR_END_OF_LIST },
		 { "splash.ogg", 1, ZR_OK },           { "sprites/TILE.tga", 2, ZR_OK },
		 { "splash", 2, ZR_END_OF_LIST },      { "", 2, ZR_END_OF_LIST },
		 { n255.c_str(), 0, ZR_OK },           { N255.c_str(), 2, ZR_OK },
		 { n256.c_str(), 2, ZR_BAD_ARGUMENT },
	};
	for (const LocateCase& c : cases) {
		EXPECT_EQ(c.result, zipLocateEntry(a.get(), c.name, c.mode)) << c.name << " mode " << c.mode;
	}
	ASSERT_EQ(ZR_OK, zipLocateEntry(a.get(), n255.c_str(), 2));
	int rr, cr;
	EXPECT_EQ(bytesOf("255"), readWhole(a.get(), &rr, &cr));
	EXPECT_EQ(ZR_BAD_ARGUMENT, zipLocateEntry(nullptr, "x", 2));
}

// Names that fold alike, and one whose stored bytes hold a NUL: every lookup
// takes the first entry in directory order that its mode calls equal, also
// when lookups of other names come between.
TEST_P(ZIPArchiveTest, LocateTakesTheFirstMatchInDirectoryOrder) {
	// The last name is stored with a NUL inside it; looking up "nul" finds it, while
	// "nul\x01hidden" never matches, so the stored name counts only up to its first NUL.
	const std::vector<Member> m = {
		{ "Dup.txt", bytesOf("first"), false },
		{ "other.tga", bytesOf("other"), true },
		{ "dup.txt", bytesOf("second"), true },
		{ "DUP.TXT", bytesOf("third"), false },
		{ std::string("nul\0hidden", 10), bytesOf("nul"), false },
	};
	Opened a(GetParam(), build(m).bytes);
	ASSERT_NE(nullptr, a.get());
	struct Case {
		const char* name;
		int         mode;
		const char* data;
	};
	const Case cases[] = {
		{ "dup.txt", 2, "first" }, { "DUP.TXT", 2, "first" },   { "dup.txt", 0, "second" }, { "DUP.TXT", 1, "third" },
		{ "Dup.txt", 0, "first" }, { "OTHER.TGA", 2, "other" }, { "nul", 2, "nul" },        { "NUL", 2, "nul" },
	};
	// The second pass runs the same lookups with a different entry left current, so a result that
	// depended on the previous lookup would differ.
	for (int pass = 0; pass < 2; ++pass) {
		for (const Case& c : cases) {
			ASSERT_EQ(ZR_OK, zipLocateEntry(a.get(), c.name, c.mode)) << c.name << " mode " << c.mode;
			int rr, cr;
			EXPECT_EQ(bytesOf(c.data), readWhole(a.get(), &rr, &cr)) << c.name << " mode " << c.mode;
			EXPECT_EQ(ZR_END_OF_LIST, zipLocateEntry(a.get(), "nul\x01hidden", 2));
		}
	}
	EXPECT_EQ(ZR_END_OF_LIST, zipLocateEntry(a.get(), "Dup.TXT", 0));
}

// After a failed lookup the current entry stays Sprites/Tile.tga, and it can still be read whole.
TEST_P(ZIPArchiveTest, FailedLocateLeavesTheCurrentEntry) {
	Opened a(GetParam(), build(threeMembers()).bytes);
	ASSERT_NE(nullptr, a.get());
	ASSERT_EQ(ZR_OK, zipLocateEntry(a.get(), "sprites/tile.tga", 2));
	EXPECT_EQ(ZR_END_OF_LIST, zipLocateEntry(a.get(), "missing.wav", 2));
	char name[64];
	ASSERT_EQ(ZR_OK, zipGetEntryInfo(a.get(), nullptr, name, sizeof(name), nullptr, 0, nullptr, 0));
	EXPECT_STREQ("Sprites/Tile.tga", name);
	int rr, cr;
	EXPECT_EQ(5000u, readWhole(a.get(), &rr, &cr).size());
}

TEST(ZIPCompareNamesTest, FoldsOnlyAsciiLettersInMode2) {
	EXPECT_EQ(0, zipCompareNames("Abc.TGA", "aBC.tga", 2));
	EXPECT_NE(0, zipCompareNames("Abc.TGA", "aBC.tga", 0));
	// '[' and '{' differ by 0x20 like a case pair of letters, but mode 2 folds only letters; bytes
	// above 0x7F that differ by 0x20 are not folded either.
	EXPECT_NE(0, zipCompareNames("a[", "A{", 2)); // '[' and '{' are no case pair
	EXPECT_NE(0, zipCompareNames("\xe9", "\xc9", 2));
	// A name that is a prefix of the other sorts first.
	EXPECT_LT(zipCompareNames("ab", "abc", 2), 0);
	EXPECT_GT(zipCompareNames("abc", "ab", 2), 0);
}

// ---------------------------------------------------------------------------
// Reading entries

TEST_P(ZIPArchiveTest, ReadsStoredAndDeflatedMembersWhole) {
	std::vector<Member> m = threeMembers();
	m.push_back({ "noise.bin", pattern(70000, 99), true }); // more than one input chunk
	// An empty stored member reads 0 bytes and closes with ZR_OK.
	m.push_back({ "empty.txt", {}, false });
	Opened a(GetParam(), build(m).bytes);
	ASSERT_NE(nullptr, a.get());
	for (const Member& member : m) {
		ASSERT_EQ(ZR_OK, zipLocateEntry(a.get(), member.name.c_str(), 2)) << member.name;
		int rr, cr;
		EXPECT_EQ(member.data, readWhole(a.get(), &rr, &cr)) << member.name;
		EXPECT_EQ(static_cast<int>(member.data.size()), rr);
		EXPECT_EQ(ZR_OK, cr) << member.name;
	}
}

TEST_P(ZIPArchiveTest, ReadsInHalvesAndChecksTheCrcOnlyWhenWhole) {
	std::vector<Member> m = { { "a.bin", pattern(1000, 5), false }, { "b.bin", pattern(1000, 6), true } };
	Archive             z = build(m);
	// Damage both members' recorded CRC, so a close after a whole read fails.
	set32(z.bytes, z.centralOffsets[0] + 16, 0x12345678);
	set32(z.bytes, z.localOffsets[0] + 14, 0x12345678);
	set32(z.bytes, z.centralOffsets[1] + 16, 0x12345678);
	set32(z.bytes, z.localOffsets[1] + 14, 0x12345678);
	Opened a(GetParam(), z.bytes);
	ASSERT_NE(nullptr, a.get());
	for (const Member& member : m) {
		ASSERT_EQ(ZR_OK, zipLocateEntry(a.get(), member.name.c_str(), 2));
		std::vector<uint8_t> out(1000);
		ASSERT_EQ(ZR_OK, zipOpenEntry(a.get()));
		EXPECT_EQ(500, zipReadEntry(a.get(), out.data(), 500));
		// zipTellEntry gives the uncompressed position, and the end-of-entry flag is 0 until the
		// last byte has been delivered.
		EXPECT_EQ(500, zipTellEntry(a.get()));
		EXPECT_EQ(0, zipAtEndOfEntry(a.get()));
		EXPECT_EQ(ZR_OK, zipCloseEntry(a.get())) << "a partial read is never checked";

		ASSERT_EQ(ZR_OK, zipOpenEntry(a.get()));
		EXPECT_EQ(500, zipReadEntry(a.get(), out.data(), 500));
		EXPECT_EQ(500, zipReadEntry(a.get(), out.data() + 500, 500));
		EXPECT_EQ(member.data, out);
		EXPECT_EQ(1, zipAtEndOfEntry(a.get()));
		EXPECT_EQ(ZR_CRC_MISMATCH, zipCloseEntry(a.get())) << member.name;
	}
}

TEST_P(ZIPArchiveTest, ReadPastTheEndStopsAtTheEntry) {
	std::vector<Member> m = threeMembers();
	Opened              a(GetParam(), build(m).bytes);
	ASSERT_NE(nullptr, a.get());
	for (const char* name : { "config.txt", "splash.ogg" }) {
		ASSERT_EQ(ZR_OK, zipLocateEntry(a.get(), name, 2));
		int                  rr, cr;
		std::vector<uint8_t> got = readWhole(a.get(), &rr, &cr, 100);
		EXPECT_EQ(ZR_OK, cr);
		ASSERT_EQ(ZR_OK, zipOpenEntry(a.get()));
		std::vector<uint8_t> buf(got.size() + 100);
		// Asking for 100 bytes more than the member holds returns only its size; later reads, and
		// a read of zero bytes, return 0.
		EXPECT_EQ(static_cast<int>(got.size()), zipReadEntry(a.get(), buf.data(), static_cast<uint32_t>(buf.size())));
		EXPECT_EQ(0, zipReadEntry(a.get(), buf.data(), 10));
		EXPECT_EQ(0, zipReadEntry(a.get(), buf.data(), 0));
		EXPECT_EQ(ZR_OK, zipCloseEntry(a.get()));
	}
}

// Damage to one member of a valid archive, and what opening and reading it
// then give.
struct EntryDamageCase {
	const char*                           what;
	size_t                                member;
	std::function<void(Archive&, size_t)> damage;
	int                                   openResult;
	int                                   readResult; // checked when the open succeeds; 1 = the whole member
	int                                   closeResult;
};

// Local header fields patched here are the signature at +0 to +3, flags at +6, method at +8, CRC
// at +14, compressed size at +18, uncompressed size at +22 and name length at +26. Central header
// fields are the method at +10, CRC at +16, compressed size at +20 and local header offset at +42.
const EntryDamageCase s_damageCases[] = {
	{ "bad local signature", 0, [](Archive& z, size_t i) { z.bytes[z.localOffsets[i] + 3] = 9; }, ZR_BAD_ARCHIVE, 0,
	  0 },
	{ "method 12 in both headers", 0,
	  [](Archive& z, size_t i) {
		  set16(z.bytes, z.localOffsets[i] + 8, 12);
		  set16(z.bytes, z.centralOffsets[i] + 10, 12);
	  },
	  ZR_BAD_ARCHIVE, 0, 0 },
	{ "methods disagree", 1, [](Archive& z, size_t i) { set16(z.bytes, z.localOffsets[i] + 8, 0); }, ZR_BAD_ARCHIVE, 0,
	  0 },
	{ "local size differs", 0, [](Archive& z, size_t i) { set32(z.bytes, z.localOffsets[i] + 22, 5); }, ZR_BAD_ARCHIVE,
	  0, 0 },
	{ "local CRC differs", 0, [](Archive& z, size_t i) { set32(z.bytes, z.localOffsets[i] + 14, 5); }, ZR_BAD_ARCHIVE,
	  0, 0 },
	{ "local name length differs", 2, [](Archive& z, size_t i) { set16(z.bytes, z.localOffsets[i] + 26, 3); },
	  ZR_BAD_ARCHIVE, 0, 0 },
	{ "sizes deferred to a descriptor", 0,
	  [](Archive& z, size_t i) {
		  // Setting flag bit 3 with a local size of 0 still opens and reads whole, so with that
		  // flag the local size is not compared with the central one.
		  set16(z.bytes, z.localOffsets[i] + 6, 8);
		  set32(z.bytes, z.localOffsets[i] + 22, 0);
	  },
	  ZR_OK, 1, ZR_OK },
	{ "local header offset past the data", 0,
	  [](Archive& z, size_t i) { set32(z.bytes, z.centralOffsets[i] + 42, 0x7FFFFFF0u); }, ZR_BAD_ARCHIVE, 0, 0 },
	{ "corrupt deflate data", 1,
	  [](Archive& z, size_t i) {
		  // Flipping the first two bytes of the deflate stream makes inflate report Z_DATA_ERROR,
		  // yet the close succeeds because the read never completed.
		  z.bytes[z.dataOffsets[i]] ^= 0xFF;
		  z.bytes[z.dataOffsets[i] + 1] ^= 0xFF;
	  },
	  ZR_OK, Z_DATA_ERROR, ZR_OK },
	{ "corrupt stored data", 0, [](Archive& z, size_t i) { z.bytes[z.dataOffsets[i] + 4] ^= 0x20; }, ZR_OK, 1,
	  ZR_CRC_MISMATCH },
	{ "deflate data cut short", 2,
	  [](Archive& z, size_t i) {
		  // With only 2 compressed bytes inflate runs out of input and reports Z_BUF_ERROR.
		  uint32_t    c = 2;
		  set32(z.bytes, z.centralOffsets[i] + 20, c);
		  set32(z.bytes, z.localOffsets[i] + 18, c);
	  },
	  ZR_OK, Z_BUF_ERROR, ZR_OK },
	{ "compressed size past the archive", 2,
	  [](Archive& z, size_t i) {
		  // 0x40000000 compressed bytes runs past the archive, so reading from the back-end fails
		  // with ZR_IO_ERROR.
		  set32(z.bytes, z.centralOffsets[i] + 20, 0x40000000u);
		  set32(z.bytes, z.localOffsets[i] + 18, 0x40000000u);
	  },
	  ZR_OK, ZR_IO_ERROR, ZR_OK },
};

TEST_P(ZIPArchiveTest, DamagedMembersFailAtTheRightStep) {
	std::vector<Member> m = threeMembers();
	for (const EntryDamageCase& c : s_damageCases) {
		// Each case damages a fresh archive, so one case's damage never leaks into another.
		Archive z = build(m);
		c.damage(z, c.member);
		Opened a(GetParam(), z.bytes);
		ASSERT_NE(nullptr, a.get()) << c.what;
		ASSERT_EQ(ZR_OK, zipLocateEntry(a.get(), m[c.member].name.c_str(), 2)) << c.what;
		EXPECT_EQ(c.openResult, zipOpenEntry(a.get())) << c.what;
		if (c.openResult != ZR_OK) {
			// A failed open leaves no entry open, so a read is a bad argument even with a null
			// buffer.
			EXPECT_EQ(ZR_BAD_ARGUMENT, zipReadEntry(a.get(), nullptr, 1)) << c.what;
			continue;
		}
		std::vector<uint8_t> out(m[c.member].data.size());
		int                  n = zipReadEntry(a.get(), out.data(), static_cast<uint32_t>(out.size()));
		if (c.readResult == 1) {
			EXPECT_EQ(static_cast<int>(out.size()), n) << c.what;
		} else {
			EXPECT_EQ(c.readResult, n) << c.what;
		}
		EXPECT_EQ(c.closeResult, zipCloseEntry(a.get())) << c.what;
	}
}

TEST_P(ZIPArchiveTest, StoredDataShorterThanRecordedDeliversWhatThereIs) {
	std::vector<Member> m = threeMembers();
	Archive             z = build(m);
	// The stored member's compressed size is cut to 10 in both headers while the uncompressed size
	// stays, so the read stops at 10 bytes short of the end and the close skips the CRC check.
	set32(z.bytes, z.centralOffsets[0] + 20, 10);
	set32(z.bytes, z.localOffsets[0] + 18, 10);
	Opened a(GetParam(), z.bytes);
	ASSERT_NE(nullptr, a.get());
	ASSERT_EQ(ZR_OK, zipLocateEntry(a.get(), "config.txt", 2));
	ASSERT_EQ(ZR_OK, zipOpenEntry(a.get()));
	std::vector<uint8_t> out(100);
	EXPECT_EQ(10, zipReadEntry(a.get(), out.data(), 100));
	EXPECT_EQ(0, zipAtEndOfEntry(a.get()));
	EXPECT_EQ(ZR_OK, zipCloseEntry(a.get()));
}

TEST_P(ZIPArchiveTest, DictionaryRequestIsADataError) {
	// A zlib stream header with FDICT set, fed as raw deflate data, makes
	// raw inflate fail; the code must come back negative either way.
	std::vector<uint8_t> payload = bytesOf("dictionary please");
	z_stream             s;
	memset(&s, 0, sizeof(s));
	deflateInit2(&s, 9, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
	const char dict[] = "dictionary";
	deflateSetDictionary(&s, reinterpret_cast<const Bytef*>(dict), sizeof(dict) - 1);
	std::vector<uint8_t> packed(256);
	s.next_in = payload.data();
	s.avail_in = static_cast<uInt>(payload.size());
	s.next_out = packed.data();
	s.avail_out = static_cast<uInt>(packed.size());
	deflate(&s, Z_FINISH);
	packed.resize(s.total_out);
	deflateEnd(&s);

	// The zlib-wrapped bytes go in as a stored member, and the method is then switched to 8 in
	// both headers so the reader inflates them as raw deflate.
	Archive z = build({ { "d.bin", packed, false } });
	set16(z.bytes, z.localOffsets[0] + 8, 8);
	set16(z.bytes, z.centralOffsets[0] + 10, 8);
	Opened a(GetParam(), z.bytes);
	ASSERT_NE(nullptr, a.get());
	ASSERT_EQ(ZR_OK, zipOpenEntry(a.get()));
	std::vector<uint8_t> out(packed.size());
	EXPECT_LT(zipReadEntry(a.get(), out.data(), static_cast<uint32_t>(out.size())), 0);
	zipCloseEntry(a.get());
}

TEST_P(ZIPArchiveTest, LocalExtraFieldAndArchiveComment) {
	Archive z = build({ { "x.txt", bytesOf("xyz"), false } }, "the comment");
	// Give the local header a 4-byte extra field between name and data.
	std::vector<uint8_t> extra = { 1, 2, 3, 4 };
	// Four extra bytes are inserted in front of the data; the central directory and end record
	// move 4 bytes later, so the end record's central directory offset at +16 is rewritten to
	// match.
	z.bytes.insert(z.bytes.begin() + static_cast<long>(z.dataOffsets[0]), extra.begin(), extra.end());
	set16(z.bytes, z.localOffsets[0] + 28, 4);
	size_t central = z.centralOffsets[0] + 4, end = z.endOffset + 4;
	set32(z.bytes, end + 16, static_cast<uint32_t>(central));
	Opened a(GetParam(), z.bytes);
	ASSERT_NE(nullptr, a.get());
	// The local extra field is read only for an open entry; a null buffer returns its full length,
	// and a 3-byte buffer gets 3 bytes with the rest of got untouched.
	EXPECT_EQ(ZR_BAD_ARGUMENT, zipGetLocalExtraField(a.get(), nullptr, 0));
	ASSERT_EQ(ZR_OK, zipOpenEntry(a.get()));
	EXPECT_EQ(4, zipGetLocalExtraField(a.get(), nullptr, 0));
	uint8_t got[8] = {};
	EXPECT_EQ(3, zipGetLocalExtraField(a.get(), got, 3));
	EXPECT_EQ(0, memcmp(got, "\x01\x02\x03\x00", 4));
	char out[3];
	EXPECT_EQ(3, zipReadEntry(a.get(), out, 3));
	EXPECT_EQ(0, memcmp(out, "xyz", 3));
	EXPECT_EQ(ZR_OK, zipCloseEntry(a.get()));

	char comment[32];
	EXPECT_EQ(11, zipGetArchiveComment(a.get(), comment, sizeof(comment)));
	EXPECT_STREQ("the comment", comment);
	memset(comment, '#', sizeof(comment));
	EXPECT_EQ(3, zipGetArchiveComment(a.get(), comment, 3));
	EXPECT_EQ('#', comment[3]) << "a cut comment is not terminated";
	EXPECT_EQ(ZR_BAD_ARGUMENT, zipGetArchiveComment(nullptr, comment, 3));
}

TEST_P(ZIPArchiveTest, EntryOperationsWithoutAnOpenEntry) {
	Opened a(GetParam(), build(threeMembers()).bytes);
	ASSERT_NE(nullptr, a.get());
	char buf[4];
	EXPECT_EQ(ZR_BAD_ARGUMENT, zipReadEntry(a.get(), buf, 4));
	EXPECT_EQ(ZR_BAD_ARGUMENT, zipCloseEntry(a.get()));
	EXPECT_EQ(ZR_BAD_ARGUMENT, zipTellEntry(a.get()));
	EXPECT_EQ(ZR_BAD_ARGUMENT, zipAtEndOfEntry(a.get()));
	EXPECT_EQ(ZR_BAD_ARGUMENT, zipOpenEntry(nullptr));
	EXPECT_EQ(ZR_BAD_ARGUMENT, zipGetArchiveInfo(nullptr, nullptr, nullptr));
	EXPECT_EQ(ZR_BAD_ARGUMENT, zipGetEntryInfo(nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, 0));
	// Opening twice closes the first; closing the archive with an entry open
	// frees it (the sanitizer build would report a leak otherwise).
	EXPECT_EQ(ZR_OK, zipOpenEntry(a.get()));
	EXPECT_EQ(ZR_OK, zipOpenEntry(a.get()));
}

// Names the instances File and Memory.
INSTANTIATE_TEST_SUITE_P(Backends, ZIPArchiveTest, ::testing::Values(Backend::File, Backend::Memory),
						 [](const ::testing::TestParamInfo<Backend>& i) {
							 return i.param == Backend::File ? "File" : "Memory";
						 });

// ---------------------------------------------------------------------------
// The memory back-end on its own

TEST(ZIPMemoryIOTest, ReadsOnlyInsideTheBlock) {
	// Seek origins 0, 1 and 2 act as start, current and end; read takes an item size and count
	// like fread and returns whole items.
	const zipIOTable& io = zipMemoryIO();
	void*             block = mallocCopy(bytesOf("0123456789"));
	void*             h = io.open(block, 10);
	ASSERT_NE(nullptr, h);
	char out[16] = {};
	EXPECT_EQ(0, io.seek(h, 8, 0));
	// Only 2 bytes remain from offset 8, fewer than one 4-byte item, so 0 items are counted, yet
	// the position still moves to the end of the block.
	EXPECT_EQ(0u, io.read(out, 4, 1, h)) << "fewer bytes than a whole item";
	EXPECT_EQ(10, io.tell(h));
	// Seeking before the start succeeds, and the read there then fails.
	EXPECT_EQ(0, io.seek(h, -20, 1));
	EXPECT_EQ(0u, io.read(out, 1, 1, h)) << "before the start";
	EXPECT_EQ(0, io.seek(h, 0, 2));
	EXPECT_EQ(10, io.tell(h));
	EXPECT_EQ(0, io.seek(h, 3, 0));
	// From offset 3, 7 bytes remain, which is two whole 3-byte items; all 7 bytes are still
	// copied, as the memcmp shows.
	EXPECT_EQ(2u, io.read(out, 3, 5, h));
	EXPECT_EQ(0, memcmp(out, "3456789", 7));
	// Seeking far past the block succeeds, and reads there return nothing.
	EXPECT_EQ(0, io.seek(h, INT64_C(1) << 40, 0));
	EXPECT_EQ(0u, io.read(out, 1, 1, h));
	EXPECT_EQ(0, io.close(h));
}

} // namespace
