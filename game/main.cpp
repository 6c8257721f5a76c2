// The process entry of both programs.
#include <malloc.h>

#include <cstdlib>

#include "engine/platform/CommandLine.h"
#include "engine/platform/CrashHandler.h"
#include "game/Zorbin.h"

// The help text names the game by its own title.
static const char* s_gameTitle() {
	return g_game.m_getTitle();
}

int main(int argc, char** argv) {
	// Start-up decodes some 150 pictures one after another, each through
	// blocks of up to a few megabytes (the file, the decoded picture, the
	// screen surface) that are freed again at once. Kept in the heap rather
	// than mapped and unmapped each time, the next picture reuses pages the
	// process has already touched instead of faulting in fresh ones.
	mallopt(M_MMAP_THRESHOLD, 32 << 20);
	mallopt(M_TRIM_THRESHOLD, 64 << 20);
	static char resourceDir[4096];
	static char commandLine[2000];
	setHelpTitleFunction(s_gameTitle);
	getResourceDir(resourceDir, 4095, argv[0]);
	parseArguments(commandLine, sizeof(commandLine), argc, argv, "Tumblix");
	HSignalHandler previous = installSignalHandlers();
	g_game.m_run(commandLine, resourceDir, reinterpret_cast<void*>(previous));
	exit(0);
}
