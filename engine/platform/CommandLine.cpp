// The program's command line turned into a "+set" string, help text and settings.
#include "engine/platform/CommandLine.h"

#include "engine/core/StringUtils.h"
#include "engine/platform/SearchPath.h"
#include "engine/platform/SystemRegistry.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#ifndef TX_COMPANY_NAME
#define TX_COMPANY_NAME "Tumblix Makers"
#endif
#ifndef TX_COMPANY_URL
#define TX_COMPANY_URL "http://www.example.org/"
#endif

static HTitleFunction s_titleFunction = nullptr;

// Longest token the "+set" parser reads whole; a longer file name would be cut.
enum { kLongestToken = 1023 };

void setHelpTitleFunction(HTitleFunction function) {
	s_titleFunction = function;
}

void printHelp() {
	setvbuf(stdout, nullptr, _IONBF, 0);
	const char* title = s_titleFunction ? s_titleFunction() : nullptr;
	printf("%s\n", title ? title : "Tumblix");
	printf(" by %s\n", TX_COMPANY_NAME);
	printf(" %s\n", TX_COMPANY_URL);
	printf("\n");
	printf("Options:\n");
	printf("   %-15s%-6s%s\n", "--help", "-h", "Print this information and exit.");
	printf("   %-15s%-6s%s\n", "--nosound", "-s", "Don't play any sound/music.");
	printf("   %-15s%-6s%s\n", "--swcursor", "", "Use the pretty software cursor (may be slower).");
	printf("   %-15s%-6s%s\n", "--fullscreen", "-f", "Force fullscreen mode.");
	printf("   %-15s%-6s%s\n", "--windowed", "-w", "Force windowed mode.");
	printf("\n");
	exit(kExitHelp);
}

void setFullscreenSetting(const char* productName, int value) {
	// The store only finds out that it cannot write when it closes: that
	// counts as failing to change the setting too.
	HSystemRegistry* registry = getSystemRegistry();
	bool             written = registry && registry->open(nullptr, "Orvalis", productName);
	if (written) {
		written = registry->setValueInt("Fullscreen", &value, sizeof(value));
		written = registry->close() && written;
	}
	if (!written)
		printf("Failed to open registry. Can't change fullscreen state.\n");
}

bool isDemoFileNameUsable(const char* name) {
	// The "+set" grammar splits at blanks and semicolons and reads tokens of
	// at most 1023 characters: any other name would reach the cvar store as
	// another file name plus extra tokens, or cut.
	if (!name || !*name)
		return false;
	if (strlen(name) > kLongestToken)
		return false;
	return strpbrk(name, " ;") == nullptr;
}

static bool s_isOption(const char* arg, const char* shortName, const char* longName) {
	return (shortName && stringCompareNoCase(arg, shortName) == 0) ||
			(longName && stringCompareNoCase(arg, longName) == 0);
}

bool parseArguments(char* buffer, int size, int argc, char** argv, const char* productName) {
	bool        soundOff = false;
	bool        swCursor = false;
	bool        trace = false;
	bool        journal = false;
	bool        benchmark = false;
	bool        tutorial = false;
	const char* demoFile = nullptr;

	for (int i = 1; i < argc; ++i) {
		const char* arg = argv[i];
		if (s_isOption(arg, "-h", "--help")) {
			printHelp();
		} else if (s_isOption(arg, "-s", "--nosound")) {
			soundOff = true;
		} else if (s_isOption(arg, "-swcursor", "--swcursor")) {
			swCursor = true;
		} else if (s_isOption(arg, "-f", "--fullscreen")) {
			setFullscreenSetting(productName, 1);
		} else if (s_isOption(arg, "-w", "--windowed")) {
			setFullscreenSetting(productName, 0);
		} else if (s_isOption(arg, "-demo", "--demo")) {
			if (i + 1 >= argc) {
				printf("Failed to specify demo file, e.g. -demo demo.dem\n");
				fflush(stdout);
				exit(kExitHelp);
			}
			demoFile = argv[++i];
			if (!isDemoFileNameUsable(demoFile)) {
				printf("Can't use demo file '%s': its name must not be empty, hold a blank "
					   "or a semicolon, or be longer than %d characters\n",
					   demoFile, kLongestToken);
				fflush(stdout);
				exit(kExitHelp);
			}
		} else if (s_isOption(arg, "-trace", "--trace")) {
			trace = true;
		} else if (s_isOption(arg, "-journal", "--journal")) {
			journal = true;
		} else if (s_isOption(arg, "-benchmark", nullptr)) {
			benchmark = true;
		} else if (s_isOption(arg, "-tutorial", nullptr)) {
			tutorial = true;
		}
	}

	std::string out;
	if (soundOff)
		out += "+set c_soundDriver null ";
	if (!swCursor)
		out += "+set qv_spriteCursor 0 ";
	if (demoFile) {
		out += "+set qv_demoFile ";
		out += demoFile;
		out += ' ';
	}
	if (trace)
		out += "+set qv_trace 1 ";
	if (journal)
		out += "+set qv_journal 1 ";
	// The game looks for these two as whole words in the kept command line;
	// the cvar store reports and skips them as unknown tokens.
	if (benchmark)
		out += "-benchmark ";
	if (tutorial)
		out += "-tutorial ";

	if (!buffer || size <= 0)
		return false;
	stringCopy(buffer, out.c_str(), size);
	return out.size() < static_cast<size_t>(size);
}

// realpath of a text, as a malloc'd string; null when it cannot be formed.
static char* s_realPath(const char* path) {
	return realpath(path, nullptr);
}

char* findExecutablePath(const char* argv0) {
	if (!argv0)
		argv0 = "";
	if (strchr(argv0, '/')) {
		if (char* real = s_realPath(argv0))
			return real;
		// The file is gone (or a folder on its way is unreadable): keep the
		// name as it was given, made absolute, so the folders above it still
		// lead to the resources.
		if (argv0[0] == '/')
			return strdup(argv0);
		char* cwd = s_realPath(".");
		if (!cwd)
			return strdup(argv0);
		std::string joined = std::string(cwd) + "/" + argv0;
		free(cwd);
		return strdup(joined.c_str());
	}
	for (const std::string& dir : splitSearchPath(getenv("PATH"), getenv("HOME"))) {
		std::string candidate = dir;
		if (candidate.back() != '/')
			candidate += '/';
		candidate += argv0;
		char* real = s_realPath(candidate.c_str());
		if (!real)
			continue;
		// A folder of the same name is searchable, not executable.
		struct stat st;
		if (access(real, X_OK) == 0 && stat(real, &st) == 0 && S_ISREG(st.st_mode))
			return real;
		free(real);
	}
	return s_realPath(".");
}

int getResourceDir(char* buffer, int size, const char* argv0) {
	static const char kResources[] = "/Resources/";
	if (!buffer || size <= 0)
		return -1;
	buffer[0] = '\0';
	char* exe = findExecutablePath(argv0);
	if (!exe) {
		printf("Can't find the program's own path to locate its resources.\n");
		return -1;
	}
	std::string dir(exe);
	free(exe);
	for (int cut = 0; cut < 2; ++cut) {
		size_t slash = dir.rfind('/');
		dir.erase(slash == std::string::npos ? 0 : slash);
	}
	if (dir.size() + sizeof(kResources) > static_cast<size_t>(size)) {
		printf("The resource directory '%s%s' is too long (at most %d characters).\n", dir.c_str(), kResources,
			   size - 1);
		return -1;
	}
	stringCopy(buffer, dir.c_str(), size);
	stringAppend(buffer, kResources, size);
	return static_cast<int>(dir.size());
}
