// A whole file read into one buffer of its size.
#include "engine/files/FileContents.h"

#include <cstdlib>

#include "engine/core/File.h"
#include "engine/files/FileSystem.h"

uint8_t* readFileContents(HFile* file, int32_t* outSize, int flags) {
	*outSize = 0;
	if (!file) {
		return nullptr;
	}
	const bool    keepShort = (flags & FILE_CONTENTS_ALLOW_SHORT) != 0;
	const int32_t size = file->getSize();
	const int32_t limit = file->getSizeLimit();
	// A size the file cannot hold comes from a damaged or doctored source:
	// it must not decide how much memory is taken.
	const bool holdable = size >= 0 && size <= limit;
	if (!holdable && !keepShort) {
		return nullptr;
	}
	const int32_t want = holdable ? size : (size < 0 || limit < 0 ? 0 : limit);
	if (want == 0 && !(flags & (FILE_CONTENTS_ALLOW_EMPTY | FILE_CONTENTS_ALLOW_SHORT))) {
		return nullptr;
	}
	uint8_t* data = static_cast<uint8_t*>(malloc(static_cast<size_t>(want) + 1));
	if (!data) {
		return nullptr;
	}
	// A negative count is a reader's error code.
	const int32_t read = want > 0 ? file->read(data, want) : 0;
	if (read != want && !keepShort) {
		free(data);
		return nullptr;
	}
	const int32_t got = read < 0 ? 0 : read > want ? want : read;
	data[got] = 0;
	*outSize = got;
	return data;
}

uint8_t* readFileContents(HFileSystem* fileSystem, const char* name, int32_t* outSize, int flags) {
	*outSize = 0;
	HFile* file = fileSystem && name ? fileSystem->openFileForRead(name) : nullptr;
	if (!file) {
		return nullptr;
	}
	uint8_t* data = readFileContents(file, outSize, flags);
	file->close();
	return data;
}
