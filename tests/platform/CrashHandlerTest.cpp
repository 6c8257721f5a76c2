// The crash report: signal line, stack dump and exit status, in a child.
#include "engine/platform/CrashHandler.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The report opens with the signal name, "Stack dump:" and a brace, and closes with "}" and a
// blank line.
void s_expectReport(const ChildResult& r, const char* name, int status) {
	EXPECT_EQ(r.exitStatus, status) << r.output;
	std::string head = std::string("Signal ") + name + " received.\n\nStack dump:\n{\n\t";
	ASSERT_EQ(r.output.compare(0, head.size(), head), 0) << r.output;
	ASSERT_GE(r.output.size(), 4u);
	EXPECT_EQ(r.output.substr(r.output.size() - 3), "}\n\n");
	// At least one frame line between the braces, each a tab and a text.
	std::string body = r.output.substr(head.size() - 1, r.output.size() - head.size() - 2);
	EXPECT_GE(body.find('\n'), 2u);
	EXPECT_EQ(body[0], '\t');
}

TEST(CrashHandler, SegmentationFaultReportsAndExits138) {
	ChildResult r = runInChild([] {
		installSignalHandlers();
		raise(SIGSEGV);
	});
	// The status is 127 plus the signal number, as the FPE and BUS cases spell out; 138 is 127
	// plus SIGSEGV's usual number 11, and 133 likewise uses SIGABRT's 6.
	s_expectReport(r, "SIGSEGV", 138);
}

TEST(CrashHandler, AbortReportsAndExits133) {
	ChildResult r = runInChild([] {
		installSignalHandlers();
		abort();
	});
	s_expectReport(r, "SIGABRT", 133);
}

TEST(CrashHandler, FloatingPointAndBusSignalsAreNamed) {
	s_expectReport(runInChild([] {
					   installSignalHandlers();
					   raise(SIGFPE);
				   }),
				   "SIGFPE", 127 + SIGFPE);
	s_expectReport(runInChild([] {
					   installSignalHandlers();
					   raise(SIGBUS);
				   }),
				   "SIGBUS", 127 + SIGBUS);
	EXPECT_STREQ(fatalSignalName(SIGUSR1), "(unexpected)");
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Recurses until the stack runs out; the bound is never reached.
int s_recurse(volatile int* depth) {
	// Each frame holds 4096 volatile bytes so the stack fills quickly, and adding pad[0] after the
	// call keeps the recursion from becoming a loop.
	volatile char pad[4096];
	pad[0] = static_cast<char>(*depth);
	if (++*depth == INT32_MAX)
		return pad[0];
	return s_recurse(depth) + pad[0];
}

// The report must come from another stack, since the overflowing one has no room left for the
// handler.
TEST(CrashHandler, StackOverflowIsReportedFromTheAlternateStack) {
	ChildResult r = runInChild([] {
		installSignalHandlers();
		volatile int depth = 0;
		s_recurse(&depth);
	});
	s_expectReport(r, "SIGSEGV", 138);
}
#endif

TEST(CrashHandler, InstallReturnsThePreviousBusHandler) {
	ChildResult r = runInChild([] {
		// SIG_IGN is set first so the returned previous handler can be told apart from the
		// default.
		signal(SIGBUS, SIG_IGN);
		HSignalHandler previous = installSignalHandlers();
		printf("%s", previous == SIG_IGN ? "ignored" : "other");
	});
	EXPECT_EQ(r.output, "ignored");
}

} // namespace
