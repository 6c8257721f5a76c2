// A web page opened in the first browser found on PATH.
#include "engine/platform/BrowserLauncher.h"

#include "engine/platform/SearchPath.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// How a table row starts its browser.
enum HBrowserStyle {
	BS_BACKGROUND,  // program URL, not waited for
	BS_WAIT,        // program URL, waited for
	BS_NEW_WINDOW,  // program --newwin URL, waited for
	BS_REMOTE,      // program -remote openURL(URL,new-window), else program URL
	BS_PAGE_OPTION, // program -page=URL, not waited for
	BS_XTERM,       // xterm -T "Web Browser" -e program URL, not waited for
};

struct HBrowserRow {
	int           console; // 1: used when DISPLAY is unset
	const char*   program;
	HBrowserStyle style;
};

static const HBrowserRow kBrowsers[] = {
	{ 0, "mozilla", BS_BACKGROUND }, { 0, "phoenix", BS_BACKGROUND }, { 0, "gnome-moz-remote", BS_NEW_WINDOW },
	{ 0, "galeon", BS_BACKGROUND },  { 0, "netscape", BS_REMOTE },    { 0, "konqueror", BS_BACKGROUND },
	{ 0, "opera", BS_PAGE_OPTION },  { 0, "NetPositive", BS_WAIT },   { 0, "links", BS_XTERM },
	{ 0, "lynx", BS_XTERM },         { 1, "links", BS_WAIT },         { 1, "lynx", BS_WAIT },
};

enum { kNotStarted = -1 };

bool isLaunchableURL(const char* url) {
	if (!url)
		return false;
	if (strncasecmp(url, "http://", 7) != 0 && strncasecmp(url, "https://", 8) != 0)
		return false;
	for (const unsigned char* p = reinterpret_cast<const unsigned char*>(url); *p; ++p) {
		if (*p < 0x20 || *p == 0x7f)
			return false;
	}
	return true;
}

std::string findProgramOnPath(const char* program) {
	for (const std::string& dir : splitSearchPath(getenv("PATH"), getenv("HOME"))) {
		std::string candidate = dir + "/" + program;
		struct stat st;
		if (access(candidate.c_str(), X_OK) == 0 && stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode))
			return candidate;
	}
	return std::string();
}

// Starts the program with the arguments, without a shell, so the URL stays
// one argument whatever it holds. Returns kNotStarted when it could not be
// started, 0 for a background start, else the waited-for exit status.
static int s_run(const std::string& program, const std::vector<std::string>& args, bool wait) {
	std::vector<char*> argv;
	argv.push_back(const_cast<char*>(program.c_str()));
	for (const std::string& a : args)
		argv.push_back(const_cast<char*>(a.c_str()));
	argv.push_back(nullptr);

	// The child reports a failed exec through a pipe that closes on exec.
	int report[2];
	if (pipe2(report, O_CLOEXEC) != 0)
		return kNotStarted;
	pid_t child = fork();
	if (child < 0) {
		close(report[0]);
		close(report[1]);
		return kNotStarted;
	}
	if (child == 0) {
		close(report[0]);
		execv(program.c_str(), argv.data());
		int     error = errno;
		ssize_t ignored = write(report[1], &error, sizeof(error));
		(void)ignored;
		_exit(127);
	}
	close(report[1]);
	int     error = 0;
	ssize_t n;
	do {
		n = read(report[0], &error, sizeof(error));
	} while (n < 0 && errno == EINTR);
	close(report[0]);
	if (n > 0) {
		waitpid(child, nullptr, 0);
		return kNotStarted;
	}
	if (!wait)
		return 0;
	int status = 0;
	while (waitpid(child, &status, 0) < 0) {
		if (errno != EINTR)
			return kNotStarted;
	}
	return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

static int s_start(const HBrowserRow& row, const std::string& found, const char* url) {
	const std::string u(url);
	switch (row.style) {
		case BS_BACKGROUND: return s_run(found, { u }, false);
		case BS_WAIT: return s_run(found, { u }, true);
		case BS_NEW_WINDOW: return s_run(found, { "--newwin", u }, true);
		case BS_PAGE_OPTION: return s_run(found, { "-page=" + u }, false);
		case BS_REMOTE: {
			int status = s_run(found, { "-remote", "openURL(" + u + ",new-window)" }, true);
			if (status == 0)
				return 0;
			return s_run(found, { u }, true);
		}
		case BS_XTERM: {
			std::string xterm = findProgramOnPath("xterm");
			if (xterm.empty())
				return kNotStarted;
			return s_run(xterm, { "-T", "Web Browser", "-e", found, u }, false);
		}
	}
	return kNotStarted;
}

void launchBrowser(const char* url) {
	SDL_Quit();

	const int console = getenv("DISPLAY") ? 0 : 1;
	bool      started = false;
	// Other schemes can open local files or programs, and a leading "-"
	// would be taken as a browser option: those are never handed over.
	if (isLaunchableURL(url)) {
		for (const HBrowserRow& row : kBrowsers) {
			if (row.console != console)
				continue;
			std::string found = findProgramOnPath(row.program);
			if (found.empty())
				continue;
			started = s_start(row, found, url) != kNotStarted;
			break;
		}
	}
	if (!started)
		fprintf(stderr, "You should be looking at [%s],\n but we can't launch a browser.\n", url ? url : "");
	fflush(stdout);
	fflush(stderr);
	_exit(0);
}
