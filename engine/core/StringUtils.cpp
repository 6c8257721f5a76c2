// Helpers on NUL-terminated strings: compare, hash, bounded copies, tokeniser, formatting.
#include "engine/core/StringUtils.h"

#include "engine/core/Messages.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// Case folding always goes through unsigned char: tolower of a negative
// char is undefined, and names in resources may carry bytes above 127.
static inline int s_foldLower(char c) {
	return std::tolower(static_cast<unsigned char>(c));
}

char* stringToUpper(char* str) {
	for (char* p = str; p && *p; ++p)
		*p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
	return str;
}

char* stringToLower(char* str) {
	for (char* p = str; p && *p; ++p)
		*p = static_cast<char>(s_foldLower(*p));
	return str;
}

int stringCompareNoCase(const char* a, const char* b) {
	for (;; ++a, ++b) {
		if (!*a)
			return *b ? -1 : 0;
		if (!*b)
			return 1;
		const int ca = s_foldLower(*a);
		const int cb = s_foldLower(*b);
		if (ca != cb)
			return ca < cb ? -1 : 1;
	}
}

char* stringCopy(char* dst, const char* src, int size) {
	if (size <= 0)
		return dst;
	int i = 0;
	for (; i < size - 1 && src[i]; ++i)
		dst[i] = src[i];
	dst[i] = '\0';
	return dst;
}

char* stringAppend(char* dst, const char* src, int size) {
	if (size <= 0)
		return dst;
	size_t len = strnlen(dst, static_cast<size_t>(size));
	// A destination that already fills the buffer is left as it is rather
	// than cut: the caller's text was never ours to shorten.
	if (len >= static_cast<size_t>(size))
		return dst;
	while (len < static_cast<size_t>(size) - 1 && *src)
		dst[len++] = *src++;
	dst[len] = '\0';
	return dst;
}

char* stringDuplicate(const char* str) {
	if (!str)
		return nullptr;
	const size_t len = std::strlen(str);
	char*        copy = new char[len + 1];
	std::memcpy(copy, str, len + 1);
	return copy;
}

char* stringFormat(char* buffer, int size, const char* format, ...) {
	if (size <= 0)
		return buffer;
	va_list args;
	va_start(args, format);
	std::vsnprintf(buffer, static_cast<size_t>(size), format, args);
	va_end(args);
	return buffer;
}

uint32_t stringHashNoCase(const char* str) {
	uint32_t h = 0;
	for (const char* p = str; p && *p; ++p) {
		// Only ASCII capitals fold; every byte adds its signed value, so
		// bytes above 127 count as negative, wrapping in 32 bits.
		int c = static_cast<signed char>(*p);
		if (c >= 'A' && c <= 'Z')
			c += 'a' - 'A';
		h = h * 31u + static_cast<uint32_t>(c);
	}
	return h;
}

// The reflected CRC-32 table, built on first use (the first caller is on
// the main thread, and the table is never written again).
static const uint32_t* s_crcTable() {
	static uint32_t table[256];
	static bool     built = false;
	if (!built) {
		for (uint32_t n = 0; n < 256; ++n) {
			uint32_t c = n;
			for (int k = 0; k < 8; ++k)
				c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
			table[n] = c;
		}
		built = true;
	}
	return table;
}

uint32_t bufferChecksum(const void* bytes, size_t length) {
	const uint32_t*      table = s_crcTable();
	const unsigned char* p = static_cast<const unsigned char*>(bytes);
	uint32_t             h = 0;
	for (size_t i = 0; i < length; ++i)
		h = (h << 8) ^ table[(h >> 24) ^ p[i]];
	return h ^ static_cast<uint32_t>(length);
}

bool isPowerOfTwo(int n) {
	const uint32_t u = static_cast<uint32_t>(n);
	return (u & (u - 1u)) == 0;
}

bool isWhitespace(char c) {
	return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

bool charInSet(const char* set, char c) {
	// strchr would find the terminator too, and the tokeniser would then
	// run past the end of its source.
	if (!set || c == '\0')
		return false;
	for (; *set; ++set)
		if (*set == c)
			return true;
	return false;
}

const char* nextToken(char* dst, int size, const char* src, const char* delimiters) {
	if (size > 0)
		dst[0] = '\0';
	if (!src)
		return nullptr;
	while (charInSet(delimiters, *src))
		++src;
	int len = 0;
	while (*src && !charInSet(delimiters, *src)) {
		// The tail of a token too long for the destination is dropped, so
		// it never comes back as a token of its own.
		if (len < size - 1)
			dst[len++] = *src;
		++src;
	}
	if (size > 0)
		dst[len] = '\0';
	while (charInSet(delimiters, *src))
		++src;
	return len > 0 ? src : nullptr;
}

bool matchNameList(const char* name, const char* list) {
	char        item[1024];
	const char* rest = list;
	while ((rest = nextToken(item, sizeof(item), rest, ";")) != nullptr) {
		if (char* star = std::strchr(item, '*')) {
			const size_t prefix = static_cast<size_t>(star - item);
			if (std::strncmp(name, item, prefix) == 0)
				return true;
		} else if (std::strcmp(name, item) == 0) {
			return true;
		}
	}
	return false;
}

int splitWords(char* line, char** words, int count) {
	for (int i = 0; i < count; ++i)
		words[i] = nullptr;
	if (!line)
		return 0;
	int   stored = 0;
	char* p = line;
	bool  ended = false;
	while (stored < count && !ended) {
		while (isWhitespace(*p))
			++p;
		words[stored++] = p;
		while (*p && !isWhitespace(*p))
			++p;
		if (*p)
			*p++ = '\0';
		else
			ended = true;
	}
	return stored;
}

static inline bool s_isLineEnd(char c) {
	return c == '\r' || c == '\n';
}

const char* s_readLineFromBuffer(const char* text, char* buffer, int size) {
	if (size > 0)
		buffer[0] = '\0';
	if (!text)
		return nullptr;
	while (s_isLineEnd(*text))
		++text;
	if (!*text)
		return nullptr;

	int len = 0;
	while (*text && !s_isLineEnd(*text) && len < size - 1)
		buffer[len++] = *text++;

	if (*text && !s_isLineEnd(*text)) {
		debugPrint("s_readLineFromBuffer - buffer override");
		// With no room for a single character the rest of the line could
		// never be taken, and a caller reading line by line would spin on
		// it for ever: drop that line instead.
		if (size <= 1)
			while (*text && !s_isLineEnd(*text))
				++text;
	}
	if (size > 0)
		buffer[len] = '\0';
	while (s_isLineEnd(*text))
		++text;
	return text;
}
