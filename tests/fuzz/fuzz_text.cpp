// Fuzz target for the text helpers that read outside text: the line reader
// (config.txt from the archive), the tokeniser (the command line), the
// word splitter and the name-list match. Every walk must end inside the text.
#include "engine/core/StringUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	if (size == 0)
		return 0;
	// The first byte picks the buffer size, so tiny and cut lines are reached.
	const int         bufferSize = data[0] % 40;
	std::vector<char> text(data + 1, data + size);
	text.push_back('\0');
	const char* begin = text.data();
	const char* end = begin + std::strlen(begin);

	std::vector<char> buffer(static_cast<size_t>(bufferSize) + 1, 'x');
	const char*       p = begin;
	size_t            calls = 0;
	while ((p = s_readLineFromBuffer(p, buffer.data(), bufferSize)) != nullptr) {
		if (p < begin || p > end || ++calls > text.size() + 1)
			std::abort();
		if (bufferSize > 0 && std::strlen(buffer.data()) >= static_cast<size_t>(bufferSize))
			std::abort();
	}

	p = begin;
	calls = 0;
	while ((p = nextToken(buffer.data(), bufferSize, p, " ;\t")) != nullptr)
		if (p < begin || p > end || ++calls > text.size() + 1)
			std::abort();

	std::vector<char> line(text);
	char*             words[8];
	const int         count = splitWords(line.data(), words, 8);
	for (int i = 0; i < count; ++i)
		if (words[i] < line.data() || words[i] > line.data() + (end - begin))
			std::abort();

	// The name is the text up to its first ';', the list the whole text.
	std::vector<char> name(begin, std::find(begin, end, ';'));
	name.push_back('\0');
	(void)matchNameList(name.data(), begin);
	(void)stringHashNoCase(begin);
	(void)stringCompareNoCase(begin, name.data());
	(void)bufferChecksum(data, size);
	return 0;
}
