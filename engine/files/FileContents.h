// Reading a whole file into memory in one step, as the sample and picture
// loaders, the cvar store and the theme music do: one buffer of the file's
// size, never larger than what the file can hold.
#pragma once

#include <cstdint>

class HFile;
class HFileSystem;

enum {
	FILE_CONTENTS_ALLOW_EMPTY = 1, // a file of 0 bytes is read as empty instead of refused
	FILE_CONTENTS_ALLOW_SHORT = 2, // fewer bytes than the size are kept instead of refused
};

// The bytes of an open file from its first one, in a new buffer from malloc
// (release it with free) with a NUL byte after them, so that a text can be
// parsed in place; *outSize is the number of bytes read. Null with *outSize 0
// when there is no memory, or, unless flags allow it, when the file is empty
// or delivers fewer bytes than its size. A size the file cannot hold (below
// 0 or above its getSizeLimit) is refused before anything is allocated; with
// FILE_CONTENTS_ALLOW_SHORT only what it can hold is read. The file stays open.
uint8_t* readFileContents(HFile* file, int32_t* outSize, int flags = 0);

// The same for a file of a file system, opened and closed here; null also
// when it cannot be opened.
uint8_t* readFileContents(HFileSystem* fileSystem, const char* name, int32_t* outSize, int flags = 0);
