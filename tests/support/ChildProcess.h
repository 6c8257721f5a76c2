// Runs a piece of code in a forked child, for tests of code that ends the
// process (help text, crash report, browser launch) or changes its globals.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct ChildResult {
	int         exitStatus; // -1 when the child did not exit normally
	int         signal;     // the terminating signal, or 0
	std::string output;     // standard output and standard error, interleaved
};

// The child's standard input is /dev/null; returning from body exits with 0.
ChildResult runInChild(const std::function<void()>& body);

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
