/*
 * Checks the engine's C-string helpers: case-insensitive compare and hash, in-place case change,
 * size-bounded copy, append and format, duplication, a table checksum, small character predicates,
 * a tokenizer, a name-list matcher, a word splitter and a buffered line reader. The bounded
 * writers take the whole buffer size and write at most size - 1 characters plus a terminator. They
 * write nothing when the size is 0. The tokenizer and the line reader return where the next call
 * should start, and null once nothing is left, so callers loop on that pointer.
 */
#include "engine/core/StringUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct CompareCase {
	const char* a;
	const char* b;
	int         expected;
};

// The result is exactly -1, 0 or 1, not just any negative or positive value, and a string that is
// a prefix of the other orders first.
TEST(StringCompareNoCase, OrdersPairsIgnoringCase) {
	const CompareCase cases[] = {
		{ "HObject", "hobject", 0 },
		{ "abc", "abd", -1 },
		{ "abd", "ABC", 1 },
		{ "abc", "ab", 1 },
		{ "ab", "abc", -1 },
		{ "", "", 0 },
		{ "", "a", -1 },
		{ "a", "", 1 },
		{ "Z", "a", 1 },
	};
	for (const CompareCase& c : cases)
		EXPECT_EQ(stringCompareNoCase(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(StringCompareNoCase, HighBytesCompareWithoutFolding) {
	// Bytes above 127 are folded through unsigned char: equal to themselves,
	// and ordered after every ASCII letter.
	EXPECT_EQ(stringCompareNoCase("caf\xE9", "CAF\xE9"), 0);
	EXPECT_EQ(stringCompareNoCase("\xE9", "z"), 1);
	EXPECT_EQ(stringCompareNoCase("\xC9", "\xE9"), -1);
}

TEST(StringCase, UpperAndLowerInPlace) {
	// Digits, spaces, punctuation and the byte 0xE9 pass through unchanged; both functions work in
	// place and return their argument.
	char text[] = "Mixed Case 42 \xE9!";
	EXPECT_EQ(stringToUpper(text), text);
	EXPECT_STREQ(text, "MIXED CASE 42 \xE9!");
	stringToLower(text);
	EXPECT_STREQ(text, "mixed case 42 \xE9!");
}

TEST(StringCopy, NeverWritesPastSize) {
	char buffer[8];
	std::memset(buffer, 'x', sizeof(buffer));
	EXPECT_STREQ(stringCopy(buffer, "HObject", 4), "HOb");
	EXPECT_EQ(buffer[4], 'x');
	// Size 1 leaves room only for the terminator at buffer[0].
	EXPECT_STREQ(stringCopy(buffer, "HObject", 1), "");
	EXPECT_EQ(buffer[1], 'O'); // left from the copy before
	EXPECT_STREQ(stringCopy(buffer, "HObject", 8), "HObject");
}

TEST(StringCopy, SizeZeroWritesNothing) {
	char buffer[4] = { 'a', 'b', 'c', '\0' };
	EXPECT_EQ(stringCopy(buffer, "xyz", 0), buffer);
	EXPECT_STREQ(buffer, "abc");
	// Size 0 also makes stringAppend and stringFormat leave the buffer alone, and makes nextToken
	// return null without writing the token.
	EXPECT_STREQ(stringAppend(buffer, "xyz", 0), "abc");
	EXPECT_STREQ(stringFormat(buffer, 0, "%d", 7), "abc");
	EXPECT_EQ(nextToken(buffer, 0, "tok", " "), nullptr);
	EXPECT_STREQ(buffer, "abc");
}

TEST(StringAppend, StopsAtTheWholeLength) {
	char buffer[16] = "ab";
	// The size counts the text already there: "ab" plus "cdef" in 5 bytes keeps four characters
	// and the terminator.
	EXPECT_STREQ(stringAppend(buffer, "cdef", 5), "abcd");
	char full[6] = "abcde";
	// Five characters in six bytes leave no room for more.
	stringAppend(full, "fg", 6);
	EXPECT_STREQ(full, "abcde");
	char exact[4] = { 'a', 'b', 'c', 'd' }; // no terminator inside size
	// With no terminator inside the size, nothing is appended and no terminator is written.
	stringAppend(exact, "e", 4);
	EXPECT_EQ(std::string(exact, 4), "abcd");
}

TEST(StringDuplicate, CopiesIntoNewArray) {
	const char* source = "sound.ogg";
	// The copy is allocated with new[] and must be freed with delete[].
	char*       copy = stringDuplicate(source);
	ASSERT_NE(copy, nullptr);
	EXPECT_NE(copy, source);
	EXPECT_STREQ(copy, source);
	delete[] copy;
	EXPECT_EQ(stringDuplicate(nullptr), nullptr);
}

TEST(StringFormat, CutsAtSize) {
	char buffer[8];
	// As with snprintf, the output is cut to seven characters, so "level-12345" becomes "level-1".
	EXPECT_STREQ(stringFormat(buffer, sizeof(buffer), "%s-%d", "level", 12345), "level-1");
	EXPECT_STREQ(stringFormat(buffer, sizeof(buffer), "%d", 42), "42");
}

TEST(StringHashNoCase, FoldsAsciiCapitalsAndWraps) {
	EXPECT_EQ(stringHashNoCase("AB"), stringHashNoCase("ab"));
	// The hash starts at 0 and takes h * 31 + byte, with ASCII capitals folded to lower case: "ab"
	// gives 97 * 31 + 98 = 3105.
	EXPECT_EQ(stringHashNoCase("ab"), 97u * 31u + 98u);
	EXPECT_EQ(stringHashNoCase(""), 0u);
	// A byte above 127 counts as a negative signed value.
	EXPECT_EQ(stringHashNoCase("\xFF"), 0xFFFFFFFFu);
	EXPECT_EQ(stringHashNoCase("a\x80"), 97u * 31u - 128u);
	// Long names wrap in 32 bits rather than overflow.
	uint32_t    expected = 0;
	const char* name = "averyverylongclassnamethatwraps";
	for (const char* p = name; *p; ++p)
		expected = expected * 31u + static_cast<uint32_t>(*p);
	EXPECT_EQ(stringHashNoCase("AVeryVeryLongClassNameThatWraps"), expected);
}

TEST(BufferChecksum, KnownValues) {
	EXPECT_EQ(bufferChecksum("", 0), 0u);
	// One byte b gives T[b] xor the length 1.
	const unsigned char zero[1] = { 0x00 };
	EXPECT_EQ(bufferChecksum(zero, 1), 0x00000000u ^ 1u);
	const unsigned char one[1] = { 0x01 };
	EXPECT_EQ(bufferChecksum(one, 1), 0x77073096u ^ 1u);
	const unsigned char high[1] = { 0xFF };
	EXPECT_EQ(bufferChecksum(high, 1), 0x2D02EF8Du ^ 1u);
	// Two bytes: h = T[1] after the first, then (h << 8) ^ T[(h >> 24) ^ 2].
	const unsigned char two[2] = { 0x01, 0x02 };
	EXPECT_EQ(bufferChecksum(two, 2), (0x07309600u ^ 0x206F85B3u) ^ 2u); // T[0x77 ^ 2] = T[0x75]
	EXPECT_EQ(bufferChecksum("kerbon.orz", 10), 0x8CF2BE8Bu);
	// Bytes above 127 index the table as unsigned values.
	const unsigned char highBytes[3] = { 0x80, 0xFE, 0x41 };
	EXPECT_EQ(bufferChecksum(highBytes, 3), 0x13D5D382u);
}

TEST(SmallPredicates, PowerOfTwoWhitespaceAndSets) {
	// Zero counts as a power of two here, and a negative value does not.
	for (int n : { 0, 1, 2, 64, 1 << 30 })
		EXPECT_TRUE(isPowerOfTwo(n)) << n;
	for (int n : { 3, 6, 100, -1 })
		EXPECT_FALSE(isPowerOfTwo(n)) << n;
	// Only these four count as whitespace; vertical tab and form feed do not.
	for (char c : { '\t', '\n', '\r', ' ' })
		EXPECT_TRUE(isWhitespace(c));
	for (char c : { '\v', '\f', 'a', '\0' })
		EXPECT_FALSE(isWhitespace(c));
	EXPECT_TRUE(charInSet(" ;", ';'));
	EXPECT_FALSE(charInSet(" ;", ','));
	// The set's own terminator is not a member.
	EXPECT_FALSE(charInSet(" ;", '\0'));
}

TEST(NextToken, WalksTheSetString) {
	const char* source = "  +set  name value";
	char        token[1024];
	// Leading delimiters are skipped, and the returned pointer lies past the delimiters after the
	// token: offset 8 is the 'n' of "name".
	const char* rest = nextToken(token, sizeof(token), source, " ;");
	EXPECT_STREQ(token, "+set");
	EXPECT_EQ(rest, source + 8);
	rest = nextToken(token, sizeof(token), rest, " ;");
	EXPECT_STREQ(token, "name");
	rest = nextToken(token, sizeof(token), rest, " ;");
	EXPECT_STREQ(token, "value");
	ASSERT_NE(rest, nullptr);
	EXPECT_EQ(*rest, '\0');
	// With only the terminator left, the call returns null and empties the token.
	EXPECT_EQ(nextToken(token, sizeof(token), rest, " ;"), nullptr);
	EXPECT_STREQ(token, "");
}

TEST(NextToken, OnlyDelimitersGiveNothing) {
	char token[16] = "old";
	EXPECT_EQ(nextToken(token, sizeof(token), " ;; ", " ;"), nullptr);
	EXPECT_STREQ(token, "");
	// A null source gives null.
	EXPECT_EQ(nextToken(token, sizeof(token), nullptr, " "), nullptr);
}

TEST(NextToken, OverlongTokenIsCutAndItsTailSkipped) {
	char        token[4];
	// The token keeps size - 1 characters. The rest of the word and the space after it are
	// skipped, so the next call starts at "hi".
	const char* rest = nextToken(token, sizeof(token), "abcdefg hi", " ");
	EXPECT_STREQ(token, "abc");
	ASSERT_NE(rest, nullptr);
	EXPECT_STREQ(rest, "hi");
}

struct NameListCase {
	const char* name;
	const char* list;
	bool        expected;
};

TEST(MatchNameList, ItemsAndPrefixes) {
	// Items are split on ';' and empty items are skipped. Matching is case-sensitive. An item with
	// '*' matches names that begin with the part before the star, and the text after the star is
	// not required, so "so*und" matches "soundFile". Without a star, the name must equal the item.
	const NameListCase cases[] = {
		{ "soundFile", "music;sound*", true },
		{ "soundFile", "music;sound", false },
		{ "music", "music;sound", true },
		{ "Music", "music", false },
		{ "anything", "*", true },
		{ "abc", "", false },
		{ "abc", ";;abc;;", true },
		{ "ab", "abc*", false },
		{ "soundFile", "so*und", true },
	};
	for (const NameListCase& c : cases)
		EXPECT_EQ(matchNameList(c.name, c.list), c.expected) << c.name << " in " << c.list;
}

// The line is split in place. A trailing space yields one empty final word, and slots past the
// count are set to nullptr.
TEST(SplitWords, StoresWordsAndTrailingEmptyWord) {
	char  line[] = "a b ";
	char* words[5];
	ASSERT_EQ(splitWords(line, words, 5), 3);
	EXPECT_STREQ(words[0], "a");
	EXPECT_STREQ(words[1], "b");
	EXPECT_STREQ(words[2], "");
	EXPECT_EQ(words[3], nullptr);
	EXPECT_EQ(words[4], nullptr);
}

TEST(SplitWords, StopsAtCount) {
	// Leading whitespace and runs of tabs, spaces, CR and LF yield no empty words. Splitting stops
	// after count words, leaving "four" unread.
	char  line[] = "\tone  two\r\nthree four";
	char* words[3];
	ASSERT_EQ(splitWords(line, words, 3), 3);
	EXPECT_STREQ(words[0], "one");
	EXPECT_STREQ(words[1], "two");
	EXPECT_STREQ(words[2], "three");
}

// Calls the reader until it returns null and collects each line; the guard turns a reader that
// never ends into a test failure. Size 0 still gets a one-byte allocation so data() is valid, and
// records an empty string since nothing can be written.
std::vector<std::string> s_readAllLines(const char* text, int size) {
	std::vector<std::string> lines;
	std::vector<char>        buffer(static_cast<size_t>(size > 0 ? size : 1));
	for (int guard = 0; guard < 100; ++guard) {
		text = s_readLineFromBuffer(text, buffer.data(), size);
		if (!text)
			return lines;
		lines.push_back(size > 0 ? buffer.data() : "");
	}
	ADD_FAILURE() << "the line reader did not reach the end";
	return lines;
}

TEST(ReadLineFromBuffer, SkipsLineEnds) {
	// Empty lines and CR/LF pairs never produce entries, whether at the start, in the middle or at
	// the end.
	EXPECT_EQ(s_readAllLines("\r\nline one\r\nline two", 64), (std::vector<std::string>{ "line one", "line two" }));
	EXPECT_EQ(s_readAllLines("a\n\n\nb\r\n\r\n", 64), (std::vector<std::string>{ "a", "b" }));
	EXPECT_TRUE(s_readAllLines("\r\n\r\n", 64).empty());
	EXPECT_TRUE(s_readAllLines("", 64).empty());
}

TEST(ReadLineFromBuffer, LongLineContinuesInNextCall) {
	// A 4-byte buffer holds three characters, so "abcdefg" comes out over three calls as "abc",
	// "def" and "g" before "hi".
	EXPECT_EQ(s_readAllLines("abcdefg\nhi", 4), (std::vector<std::string>{ "abc", "def", "g", "hi" }));
}

TEST(ReadLineFromBuffer, TinyBuffersStillReachTheEnd) {
	// With one or zero bytes, each of the two lines still yields one entry, and the reader must
	// reach the end rather than stall.
	EXPECT_EQ(s_readAllLines("abc\ndef", 1), (std::vector<std::string>{ "", "" }));
	EXPECT_EQ(s_readAllLines("abc\ndef", 0), (std::vector<std::string>{ "", "" }));
}

} // namespace
