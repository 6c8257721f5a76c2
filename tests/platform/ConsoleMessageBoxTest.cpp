/*
 * Checks the console form of a message box: the icon prefix and title sit in a frame of dashes
 * with the text below, and the print calls send those same bytes to standard output and return 1.
 * s_written captures the bytes through a temporary file so each layout is compared whole. Two
 * platform services are checked as well: clipboard reads and bounded login names.
 */
#include "engine/platform/ConsoleMessageBox.h"
#include "engine/platform/PosixPlatform.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string s_written(int flags, const char* title, const char* text) {
	FILE* out = std::tmpfile();
	// Without a temporary file the result matches no expected layout, so the test fails instead of
	// crashing.
	if (!out)
		return "(no temporary file)";
	writeMessageBox(out, flags, title, text);
	std::string bytes;
	std::rewind(out);
	for (int c; (c = std::fgetc(out)) != EOF;)
		bytes.push_back(static_cast<char>(c));
	std::fclose(out);
	return bytes;
}

struct PrefixCase {
	int         flags;
	const char* prefix;
};

// Only bits 4 to 7 pick the icon: 49 is 0x31, nibble 3, giving "(!) ", and 0x131 gives the same
// since bit 8 is ignored; nibbles 0, 5 and 15 give no prefix.
TEST(ConsoleMessageBox, IconPrefixFromBitsFourToSeven) {
	const PrefixCase cases[] = {
		{ 0, "" },    { 0x10, "(X) " }, { 0x20, "(?) " }, { 49, "(!) " },    { 0x40, "(*) " },
		{ 0x50, "" }, { 0xF0, "" },     { 0x0F, "" },     { 0x131, "(!) " },
	};
	for (const PrefixCase& c : cases)
		EXPECT_STREQ(messageBoxIconPrefix(c.flags), c.prefix) << "flags " << c.flags;
}

TEST(ConsoleMessageBox, FrameWidthFollowsPrefixAndTitle) {
	// Dashes equal prefix plus title plus two spaces: 4 + 21 + 2 = 27; no prefix and an empty
	// title give 2.
	EXPECT_EQ(s_written(49, "Missing Resource File", "kerbon.orz"),
			  "\n\n"
			  "+---------------------------+\n"
			  "| (!) Missing Resource File |\n"
			  "+---------------------------+\n"
			  "kerbon.orz\n\n");
	EXPECT_EQ(s_written(0, "", "x"), "\n\n+--+\n|  |\n+--+\nx\n\n");
}

TEST(ConsoleMessageBox, TextIsPrintedUnchanged) {
	const char* text = "line one\nline two\twith a tab %s";
	// The %s and tab come out as written, so the text is not used as a format.
	EXPECT_EQ(s_written(0x20, "Q", text), std::string("\n\n+-------+\n| (?) Q |\n+-------+\n") + text + "\n\n");
}

TEST(ConsoleMessageBox, PrintGoesToStandardOutput) {
	testing::internal::CaptureStdout();
	EXPECT_EQ(printMessageBox(0, "Alert", "hi"), 1);
	EXPECT_EQ(platformMessageBox(0, "Alert", "hi"), 1);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), s_written(0, "Alert", "hi") + s_written(0, "Alert", "hi"));
}

TEST(PlatformServices, ClipboardIsAlwaysEmpty) {
	char buffer[8] = "keep";
	// The call reports no text and leaves the buffer as it was.
	EXPECT_FALSE(getClipboardText(buffer, sizeof(buffer)));
	EXPECT_STREQ(buffer, "keep");
}

TEST(PlatformServices, LoginNameIsBounded) {
	const passwd* entry = getpwuid(getuid());
	char          buffer[4];
	if (!entry || !entry->pw_name) {
		EXPECT_EQ(getLoginName(buffer, sizeof(buffer)), nullptr);
		return;
	}
	std::memset(buffer, 'x', sizeof(buffer));
	ASSERT_EQ(getLoginName(buffer, sizeof(buffer)), buffer);
	// A 4-byte buffer keeps 3 characters of the name plus the terminating zero.
	EXPECT_EQ(std::string(buffer), std::string(entry->pw_name).substr(0, 3));
	char big[256];
	EXPECT_STREQ(getLoginName(big, sizeof(big)), entry->pw_name);
}

} // namespace
