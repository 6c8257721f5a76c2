// The console message box: framed heading and text on standard output.
#include "engine/platform/ConsoleMessageBox.h"

#include <cstring>

// Bits 4 to 7 of the flags pick the icon; values past the table show none.
static const char* const s_iconPrefixes[] = { "", "(X) ", "(?) ", "(!) ", "(*) " };

const char* messageBoxIconPrefix(int flags) {
	const unsigned icon = (static_cast<unsigned>(flags) >> 4) & 0xFu;
	if (icon >= sizeof(s_iconPrefixes) / sizeof(s_iconPrefixes[0]))
		return "";
	return s_iconPrefixes[icon];
}

static void s_writeBorder(FILE* out, size_t width) {
	std::fputs("+-", out);
	for (size_t i = 0; i < width; ++i)
		std::fputc('-', out);
	std::fputs("-+\n", out);
}

void writeMessageBox(FILE* out, int flags, const char* title, const char* text) {
	const char* prefix = messageBoxIconPrefix(flags);
	if (!title)
		title = "";
	if (!text)
		text = "";
	const size_t width = std::strlen(prefix) + std::strlen(title);

	std::fputs("\n\n", out);
	s_writeBorder(out, width);
	std::fprintf(out, "| %s%s |\n", prefix, title);
	s_writeBorder(out, width);
	std::fputs(text, out);
	std::fputs("\n\n", out);
}

int printMessageBox(int flags, const char* title, const char* text) {
	// Unbuffered, so that a box shown just before a crash is not lost.
	std::setbuf(stdout, nullptr);
	writeMessageBox(stdout, flags, title, text);
	return 1;
}
