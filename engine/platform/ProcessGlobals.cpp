// Values the process keeps for the whole run.
#include "engine/platform/ProcessGlobals.h"

#include "engine/core/StringUtils.h"

// Static storage starts zeroed, so both getters return an empty text until the first set.
static char              s_commandLine[kProcessTextSize];
static char              s_resourceDir[kProcessTextSize];
// A set only replaces the pointer; the previous object is neither deleted nor told.
static H2DDisplayDevice* s_pDisplayDevice = nullptr;
static HEventQueue*      s_pEventQueue = nullptr;

void setCommandLine(const char* text) {
	if (text)
		stringCopy(s_commandLine, text, kProcessTextSize);
}

// Hands out the static buffer itself: a later setCommandLine changes the text under any caller
// still holding it.
const char* getCommandLine() {
	return s_commandLine;
}

void setResourceDir(const char* text) {
	if (text)
		stringCopy(s_resourceDir, text, kProcessTextSize);
}

const char* getResourceDirGlobal() {
	return s_resourceDir;
}

void setDisplayDevice(H2DDisplayDevice* device) {
	s_pDisplayDevice = device;
}

H2DDisplayDevice* getDisplayDevice() {
	return s_pDisplayDevice;
}

void setEventQueue(HEventQueue* queue) {
	s_pEventQueue = queue;
}

HEventQueue* getEventQueue() {
	return s_pEventQueue;
}
