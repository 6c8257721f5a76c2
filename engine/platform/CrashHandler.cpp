// The crash report printed for fatal signals.
#include "engine/platform/CrashHandler.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <unistd.h>

enum {
	kMaxFrames = 200,
	kAltStackSize = 64 * 1024, // room for the report after a stack overflow
};

static const int kFatalSignals[] = { SIGILL, SIGQUIT, SIGABRT, SIGFPE, SIGSEGV, SIGBUS };

static unsigned char s_altStack[kAltStackSize];

const char* fatalSignalName(int signalNumber) {
	switch (signalNumber) {
		case SIGILL: return "SIGILL";
		case SIGQUIT: return "SIGQUIT";
		case SIGABRT: return "SIGABRT";
		case SIGFPE: return "SIGFPE";
		case SIGSEGV: return "SIGSEGV";
		case SIGBUS: return "SIGBUS";
		default: return "(unexpected)";
	}
}

void printRaw(const char* text) {
	size_t left = strlen(text);
	while (left > 0) {
		ssize_t n = write(STDOUT_FILENO, text, left);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			return;
		text += n;
		left -= static_cast<size_t>(n);
	}
}

void onFatalSignal(int signalNumber) {
	// Only async-signal-safe calls from here on: the heap or stdio may be
	// what broke. backtrace_symbols_fd writes the symbol texts without malloc.
	void* frames[kMaxFrames];
	int   count = backtrace(frames, kMaxFrames);

	printRaw("Signal ");
	printRaw(fatalSignalName(signalNumber));
	printRaw(" received.\n\nStack dump:\n{\n");
	for (int i = 0; i < count; ++i) {
		// One frame at a time, so each line starts with a tab; the text ends
		// in a line end and falls back to the bare address without symbols.
		printRaw("\t");
		backtrace_symbols_fd(&frames[i], 1, STDOUT_FILENO);
	}
	printRaw("}\n\n");
	_exit(127 + signalNumber);
}

static void s_handler(int signalNumber) {
	onFatalSignal(signalNumber);
}

HSignalHandler installSignalHandlers() {
	// backtrace loads its unwinder on first use, which allocates: do it now,
	// while that is still safe.
	void* warm[1];
	backtrace(warm, 1);

	stack_t stack;
	memset(&stack, 0, sizeof(stack));
	stack.ss_sp = s_altStack;
	stack.ss_size = sizeof(s_altStack);
	sigaltstack(&stack, nullptr);

	HSignalHandler previousBus = SIG_DFL;
	for (int sig : kFatalSignals) {
		struct sigaction action;
		struct sigaction previous;
		memset(&action, 0, sizeof(action));
		action.sa_handler = s_handler;
		action.sa_flags = SA_ONSTACK | SA_RESETHAND;
		sigemptyset(&action.sa_mask);
		sigaction(sig, &action, &previous);
		if (sig == SIGBUS)
			previousBus = previous.sa_handler;
	}
	return previousBus;
}
