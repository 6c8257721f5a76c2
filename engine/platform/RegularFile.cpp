// Opening an outside file for reading without blocking on what it may be.
#include "engine/platform/RegularFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static int s_notRegularError(const struct stat& st) {
	return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
}

FILE* openRegularFile(const char* path) {
	if (!path) {
		errno = EINVAL;
		return nullptr;
	}
	// Looked at first, so that a device is not even opened (some act on an
	// open); the open itself cannot wait (a pipe without a writer would hold
	// it for ever) and the open file is checked again, since the name may
	// have changed hands in between.
	struct stat st;
	if (stat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
		errno = s_notRegularError(st);
		return nullptr;
	}
	const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
	if (fd < 0) {
		return nullptr;
	}
	int error = 0;
	if (fstat(fd, &st) != 0) {
		error = errno;
	} else if (!S_ISREG(st.st_mode)) {
		error = s_notRegularError(st);
	} else {
		// Reads of a regular file never wait; the stream is an ordinary one.
		const int flags = fcntl(fd, F_GETFL);
		if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
			error = errno;
		}
	}
	FILE* file = error ? nullptr : fdopen(fd, "rb");
	if (!file) {
		error = error ? error : errno;
		close(fd);
		errno = error;
	}
	return file;
}
