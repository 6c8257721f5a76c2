// Opening outside files for reading: a regular file (also through a link)
// opens as an ordinary stream; a pipe, a device or a folder is refused at
// once, with an error that says which, and a missing file as before.
#include "engine/platform/RegularFile.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

struct OpenCase {
	const char* what;
	std::string path;
	int         error; // 0: opens
};

TEST(RegularFile, OpensOnlyRegularFilesAndNeverWaits) {
	TempDir dir;
	writeWholeFile(dir.file("data"), "abc");
	ASSERT_EQ(symlink(dir.file("data").c_str(), dir.file("link").c_str()), 0);
	ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
	ASSERT_EQ(symlink(dir.file("pipe").c_str(), dir.file("pipelink").c_str()), 0);
	ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0700), 0);
	const OpenCase cases[] = {
		{ "regular file", dir.file("data"), 0 },
		{ "link to a regular file", dir.file("link"), 0 },
		{ "missing file", dir.file("none"), ENOENT },
		{ "pipe without a writer", dir.file("pipe"), EINVAL },
		{ "link to a pipe", dir.file("pipelink"), EINVAL },
		{ "character device", "/dev/null", EINVAL },
		{ "folder", dir.file("folder"), EISDIR },
	};
	for (const OpenCase& c : cases) {
		SCOPED_TRACE(c.what);
		// In a child: an open that waits on the pipe is killed, not waited for.
		const ChildResult r = runInChild(
				[&] {
					errno = 0;
					FILE* f = openRegularFile(c.path.c_str());
					if (!f) {
						printf("error %d\n", errno);
						return;
					}
					const int    fd = fileno(f);
					char         text[8] = {};
					const size_t n = fread(text, 1, sizeof(text) - 1, f);
					printf("opened cloexec=%d nonblock=%d text=%.*s\n", (fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0,
						   (fcntl(fd, F_GETFL) & O_NONBLOCK) != 0, int(n), text);
					fclose(f);
				},
				30000);
		if (r.timedOut) {
			ADD_FAILURE() << "the open of " << c.path << " did not return within 30 s";
			continue;
		}
		if (c.error == 0) {
			EXPECT_EQ(r.output, "opened cloexec=1 nonblock=0 text=abc\n");
		} else {
			EXPECT_EQ(r.output, "error " + std::to_string(c.error) + "\n");
		}
	}
	errno = 0;
	EXPECT_EQ(openRegularFile(nullptr), nullptr);
	EXPECT_EQ(errno, EINVAL);
}

} // namespace
