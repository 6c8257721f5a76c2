// Runs a piece of code in a forked child, for tests of code that ends the
// process (help text, crash report, browser launch) or changes its globals.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

struct ChildResult {
	int         exitStatus;       // -1 when the child did not exit normally
	int         signal;           // the terminating signal, or 0
	std::string output;           // standard output and standard error, interleaved
	bool        timedOut = false; // killed at the deadline
};

// The child's standard input is /dev/null; returning from body exits with 0.
// With a timeout the child is killed once it has run that long, so that code
// which might block for ever (an open of a pipe) fails a test rather than
// hanging it.
ChildResult runInChild(const std::function<void()>& body, int timeoutMs = -1);

// Milliseconds of the steady clock: every wait on another process is
// bounded in real time.
long steadyNowMs();

// Runs the program args[0] with the arguments after it (no shell, no PATH
// search); a program that cannot be started exits with 127.
ChildResult runProgram(const std::vector<std::string>& args);

// A fresh folder under TMPDIR (or /tmp), removed with everything in it.
class TempDir {
public:
	TempDir();
	~TempDir();
	const std::string& path() const { return m_path; }
	std::string        file(const std::string& name) const { return m_path + "/" + name; }

private:
	TempDir(const TempDir&) = delete;
	TempDir&    operator=(const TempDir&) = delete;
	std::string m_path;
};

std::string readWholeFile(const std::string& path); // "" when missing
void        writeWholeFile(const std::string& path, const std::string& bytes, int mode = 0644);

// A program left running while the test goes on (a server, the game itself),
// stopped by its process id. The destructor kills and reaps it if it is
// still there, so a failing test leaves nothing behind.
class RunningProgram {
public:
	RunningProgram() = default;
	~RunningProgram();

	// Starts args[0] (no shell, no PATH search) with the test's environment
	// changed by env: "NAME=value" sets a variable, a bare "NAME" removes it.
	// Standard output and standard error go to outputPath (appended), standard
	// input is /dev/null. keepFd stays open in the child under its number;
	// a non-empty directory becomes its working directory.
	bool start(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& outputPath,
			   int keepFd = -1, const std::string& directory = "");
	pid_t pid() const { return m_pid; }
	bool  running();                  // false once it has ended (and been reaped)
	bool  waitForExit(int timeoutMs); // true when it ended within the time
	bool  sendSignal(int signal);
	void  kill(); // SIGKILL, then reaps

	int exitStatus() const { return m_exitStatus; } // -1 unless it exited
	int termSignal() const { return m_termSignal; } // 0 unless a signal ended it

private:
	RunningProgram(const RunningProgram&) = delete;
	RunningProgram& operator=(const RunningProgram&) = delete;
	pid_t           m_pid = -1;
	int             m_exitStatus = -1;
	int             m_termSignal = 0;
};

// Runs a program to its end within timeoutMs (killed past it) with a changed
// environment (as RunningProgram::start); the output goes to result.output.
ChildResult runProgramWithEnv(const std::vector<std::string>& args, const std::vector<std::string>& env, int timeoutMs);

bool               processExists(pid_t pid); // a process, or a zombie, of that id is there
std::vector<pid_t> childProcesses();         // the test process's children still there
