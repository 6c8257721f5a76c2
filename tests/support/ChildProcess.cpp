#include "tests/support/ChildProcess.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

ChildResult runInChild(const std::function<void()>& body) {
	ChildResult result{ -1, 0, std::string() };
	fflush(stdout);
	fflush(stderr);
	int out[2];
	if (pipe(out) != 0)
		return result;
	pid_t pid = fork();
	if (pid < 0) {
		close(out[0]);
		close(out[1]);
		return result;
	}
	if (pid == 0) {
		int nullIn = open("/dev/null", O_RDONLY);
		if (nullIn >= 0)
			dup2(nullIn, STDIN_FILENO);
		dup2(out[1], STDOUT_FILENO);
		dup2(out[1], STDERR_FILENO);
		close(out[0]);
		close(out[1]);
		body();
		fflush(stdout);
		fflush(stderr);
		_exit(0);
	}
	close(out[1]);
	char    buffer[4096];
	ssize_t n;
	while ((n = read(out[0], buffer, sizeof(buffer))) > 0)
		result.output.append(buffer, static_cast<size_t>(n));
	close(out[0]);
	int status = 0;
	waitpid(pid, &status, 0);
	if (WIFEXITED(status))
		result.exitStatus = WEXITSTATUS(status);
	if (WIFSIGNALED(status))
		result.signal = WTERMSIG(status);
	return result;
}

TempDir::TempDir() {
	const char* base = getenv("TMPDIR");
	std::string pattern = std::string(base && *base ? base : "/tmp") + "/tumblix-test-XXXXXX";
	if (mkdtemp(&pattern[0]))
		m_path = pattern;
}

static int s_removeEntry(const char* path, const struct stat*, int, struct FTW*) {
	return remove(path);
}

TempDir::~TempDir() {
	if (!m_path.empty())
		nftw(m_path.c_str(), s_removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string readWholeFile(const std::string& path) {
	std::string bytes;
	FILE*       f = fopen(path.c_str(), "rb");
	if (!f)
		return bytes;
	char   buffer[4096];
	size_t n;
	while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0)
		bytes.append(buffer, n);
	fclose(f);
	return bytes;
}

void writeWholeFile(const std::string& path, const std::string& bytes, int mode) {
	FILE* f = fopen(path.c_str(), "wb");
	if (!f)
		return;
	fwrite(bytes.data(), 1, bytes.size(), f);
	fclose(f);
	chmod(path.c_str(), static_cast<mode_t>(mode));
}

ChildResult runProgram(const std::vector<std::string>& args) {
	return runInChild([&] {
		std::vector<char*> argv;
		for (const std::string& a : args) {
			argv.push_back(const_cast<char*>(a.c_str()));
		}
		argv.push_back(nullptr);
		execv(argv[0], argv.data());
		_exit(127);
	});
}
