/*
 * Runs test code and programs in child processes and collects how they end. runInChild forks,
 * sends the child's stdout and stderr through a pipe, and kills it at a deadline. RunningProgram
 * starts a program with a changed environment, appends its output to a file, and keeps the pid
 * until waitpid reaps it; exit status or signal then stay readable. runProgramWithEnv pairs it
 * with a TempDir for the output file. The other helpers read and write whole files and list this
 * process's children from /proc.
 */
#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The steady clock ignores wall-clock changes, so deadlines measured with it only move forward.
long steadyNowMs() {
	return long(
			std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
					.count());
}

ChildResult runInChild(const std::function<void()>& body, int timeoutMs) {
	ChildResult result{ -1, 0, std::string() };
	// Flushing before the fork keeps buffered output from being written twice, once by each
	// process.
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
		// _exit skips exit handlers and static destructors, which belong to the copied parent
		// state.
		body();
		fflush(stdout);
		fflush(stderr);
		_exit(0);
	}
	// With the parent's write end closed, read returns 0 once the child and anything it started
	// have closed theirs.
	close(out[1]);
	// The output is taken as it comes, so a child that writes much never
	// waits on a full pipe; the deadline is checked between reads.
	const long until = timeoutMs < 0 ? 0 : steadyNowMs() + timeoutMs;
	for (;;) {
		if (timeoutMs >= 0 && !result.timedOut && steadyNowMs() >= until) {
			kill(pid, SIGKILL);
			result.timedOut = true;
		}
		pollfd    ready = { out[0], POLLIN, 0 };
		// Before the kill a 50 ms poll lets the deadline be checked; after it the loop blocks
		// until end of file.
		const int r = poll(&ready, 1, timeoutMs < 0 || result.timedOut ? -1 : 50);
		if (r < 0 && errno != EINTR)
			break;
		// A poll timeout or an EINTR returns to the deadline check.
		if (r <= 0)
			continue;
		char          buffer[4096];
		const ssize_t n = read(out[0], buffer, sizeof(buffer));
		if (n <= 0)
			break;
		result.output.append(buffer, static_cast<size_t>(n));
	}
	close(out[0]);
	int status = 0;
	waitpid(pid, &status, 0);
	// exitStatus stays -1 and signal 0 unless the wait reports them.
	if (WIFEXITED(status))
		result.exitStatus = WEXITSTATUS(status);
	if (WIFSIGNALED(status))
		result.signal = WTERMSIG(status);
	return result;
}

TempDir::TempDir() {
	const char* base = getenv("TMPDIR");
	// An empty TMPDIR falls back to /tmp. mkdtemp fills in the XXXXXX in place; on failure m_path
	// stays empty and the destructor does nothing.
	std::string pattern = std::string(base && *base ? base : "/tmp") + "/tumblix-test-XXXXXX";
	if (mkdtemp(&pattern[0]))
		m_path = pattern;
}

static int s_removeEntry(const char* path, const struct stat*, int, struct FTW*) {
	return remove(path);
}

TempDir::~TempDir() {
	// FTW_DEPTH visits a directory's entries before the directory, so remove finds it empty, and
	// FTW_PHYS removes symbolic links rather than their targets. 16 caps the open descriptors.
	if (!m_path.empty())
		nftw(m_path.c_str(), s_removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// A missing file and an empty one both give an empty string.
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
	// The mode is applied after writing, also to a file that already existed.
	chmod(path.c_str(), static_cast<mode_t>(mode));
}

ChildResult runProgram(const std::vector<std::string>& args) {
	return runInChild([&] {
		std::vector<char*> argv;
		for (const std::string& a : args) {
			argv.push_back(const_cast<char*>(a.c_str()));
		}
		argv.push_back(nullptr);
		// execv does no PATH search, so args[0] must be a path; exit status 127 reports an exec
		// failure.
		execv(argv[0], argv.data());
		_exit(127);
	});
}

extern char** environ;

// The test's environment with the changes applied, built before the fork.
static std::vector<std::string> s_changedEnvironment(const std::vector<std::string>& changes) {
	// A change "NAME=value" replaces every entry of that name, and a change without '=' only
	// removes them. Matching on "NAME=" keeps "HOMEDIR=x" when HOME changes.
	std::vector<std::string> out;
	for (char** e = environ; *e; ++e)
		out.push_back(*e);
	for (const std::string& change : changes) {
		const size_t      eq = change.find('=');
		const std::string name = change.substr(0, eq);
		for (size_t i = 0; i < out.size();) {
			if (out[i].compare(0, name.size() + 1, name + "=") == 0)
				out.erase(out.begin() + static_cast<long>(i));
			else
				++i;
		}
		if (eq != std::string::npos)
			out.push_back(change);
	}
	return out;
}

RunningProgram::~RunningProgram() {
	kill();
}

bool RunningProgram::start(const std::vector<std::string>& args, const std::vector<std::string>& env,
						   const std::string& outputPath, int keepFd, const std::string& directory) {
	// A start while a child is still tracked is refused.
	if (m_pid > 0 || args.empty())
		return false;
	const std::vector<std::string> envText = s_changedEnvironment(env);
	std::vector<char*>             argv;
	for (const std::string& a : args)
		argv.push_back(const_cast<char*>(a.c_str()));
	argv.push_back(nullptr);
	std::vector<char*> envp;
	for (const std::string& e : envText)
		envp.push_back(const_cast<char*>(e.c_str()));
	envp.push_back(nullptr);
	// O_CLOEXEC keeps this descriptor out of other exec'd programs. The dup2 copies onto stdout
	// and stderr do not carry the flag, so the child keeps them.
	const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
	if (out < 0)
		return false;
	fflush(stdout);
	fflush(stderr);
	const pid_t pid = fork();
	if (pid == 0) {
		const int nullIn = open("/dev/null", O_RDONLY);
		if (nullIn >= 0)
			dup2(nullIn, STDIN_FILENO);
		dup2(out, STDOUT_FILENO);
		dup2(out, STDERR_FILENO);
		if (keepFd >= 0)
			fcntl(keepFd, F_SETFD, 0);
		// A process group of its own: a signal for the test runner's group
		// does not reach it, and it cannot take the terminal.
		setpgid(0, 0);
		if (!directory.empty() && chdir(directory.c_str()) != 0)
			_exit(127);
		execve(argv[0], argv.data(), envp.data());
		_exit(127);
	}
	// The parent's copy is closed whether or not the fork succeeded.
	close(out);
	if (pid < 0)
		return false;
	m_pid = pid;
	m_exitStatus = -1;
	m_termSignal = 0;
	return true;
}

bool RunningProgram::running() {
	if (m_pid <= 0)
		return false;
	int         status = 0;
	// WNOHANG yields 0 while the child runs. Any other result, reaped or error, ends tracking, and
	// status is recorded only when reaped.
	const pid_t r = waitpid(m_pid, &status, WNOHANG);
	if (r == 0)
		return true;
	if (r == m_pid) {
		if (WIFEXITED(status))
			m_exitStatus = WEXITSTATUS(status);
		if (WIFSIGNALED(status))
			m_termSignal = WTERMSIG(status);
	}
	m_pid = -1;
	return false;
}

bool RunningProgram::waitForExit(int timeoutMs) {
	// Polls every 2 ms; waited counts only the sleeps, so the real wait can exceed timeoutMs. A
	// timeout of 0 fails at once for a running child.
	for (int waited = 0; running(); waited += 2) {
		if (waited >= timeoutMs)
			return false;
		usleep(2000);
	}
	return true;
}

bool RunningProgram::sendSignal(int signal) {
	return m_pid > 0 && ::kill(m_pid, signal) == 0;
}

void RunningProgram::kill() {
	if (m_pid <= 0)
		return;
	::kill(m_pid, SIGKILL);
	int status = 0;
	// The blocking wait reaps the killed child, so no zombie remains.
	waitpid(m_pid, &status, 0);
	if (WIFSIGNALED(status))
		m_termSignal = WTERMSIG(status);
	m_pid = -1;
}

ChildResult runProgramWithEnv(const std::vector<std::string>& args, const std::vector<std::string>& env,
							  int timeoutMs) {
	ChildResult       result{ -1, 0, std::string() };
	TempDir           dir;
	const std::string out = dir.file("output");
	RunningProgram    program;
	if (!program.start(args, env, out))
		return result;
	// On timeout the program is killed, and the result reports the signal that ended it.
	if (!program.waitForExit(timeoutMs))
		program.kill();
	result.exitStatus = program.exitStatus();
	result.signal = program.termSignal();
	// The output is read before the TempDir destructor deletes the directory.
	result.output = readWholeFile(out);
	return result;
}

bool processExists(pid_t pid) {
	// Signal 0 only tests whether the pid can be signalled.
	return pid > 0 && ::kill(pid, 0) == 0;
}

std::vector<pid_t> childProcesses() {
	std::vector<pid_t> out;
	DIR*               proc = opendir("/proc");
	if (!proc)
		return out;
	const std::string self = std::to_string(getpid());
	while (dirent* entry = readdir(proc)) {
		// Non-numeric entries give 0 through atoi and are skipped.
		const pid_t pid = static_cast<pid_t>(atoi(entry->d_name));
		if (pid <= 0)
			continue;
		// The field after the parenthesised name, its state, then the parent.
		const std::string stat = readWholeFile(std::string("/proc/") + entry->d_name + "/stat");
		// The last ')' is taken because the name inside the parentheses may itself contain ')' and
		// spaces.
		const size_t      nameEnd = stat.rfind(')');
		if (nameEnd == std::string::npos)
			continue;
		char state = 0;
		int  parent = 0;
		if (sscanf(stat.c_str() + nameEnd + 1, " %c %d", &state, &parent) == 2 && std::to_string(parent) == self)
			out.push_back(pid);
	}
	closedir(proc);
	return out;
}
