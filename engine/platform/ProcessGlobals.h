// Values kept for the whole run by the process: the "+set" command line the
// game was started with, the resource directory, and the current display
// device and event queue. Plain globals; the pointers are not owned.
#pragma once

class H2DDisplayDevice;
class HEventQueue;

enum { kProcessTextSize = 1024 }; // kept texts are cut to 1023 characters

void              setCommandLine(const char* text); // null keeps the kept text
const char*       getCommandLine();
void              setResourceDir(const char* text); // null keeps the kept text
const char*       getResourceDirGlobal();
void              setDisplayDevice(H2DDisplayDevice* device);
H2DDisplayDevice* getDisplayDevice();
void              setEventQueue(HEventQueue* queue);
HEventQueue*      getEventQueue();
