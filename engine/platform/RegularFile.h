// openRegularFile: opens a file named by the outside world (the settings
// file, the resource archive, a demo) for reading, without ever waiting on
// it: a pipe, a device or a folder in its place is refused at once.
#pragma once

#include <cstdio>

// A stream in "rb" mode, closed on exec; null with errno set when the file
// cannot be opened: the open's own error, EISDIR for a folder, EINVAL for
// anything else that is not a regular file (a pipe, a device, a socket).
FILE* openRegularFile(const char* path);
