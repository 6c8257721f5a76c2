// The process entry of both programs.
#include <cstdlib>

#include "engine/platform/CommandLine.h"
#include "engine/platform/CrashHandler.h"
#include "game/Zorbin.h"

// The help text names the game by its own title.
static const char* s_gameTitle() {
	return g_game.m_getTitle();
}

int main(int argc, char** argv) {
	static char resourceDir[4096];
	static char commandLine[2000];
	setHelpTitleFunction(s_gameTitle);
	getResourceDir(resourceDir, 4095, argv[0]);
	parseArguments(commandLine, sizeof(commandLine), argc, argv, "Tumblix");
	HSignalHandler previous = installSignalHandlers();
	g_game.m_run(commandLine, resourceDir, reinterpret_cast<void*>(previous));
	exit(0);
}
