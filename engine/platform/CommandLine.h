// The program's command line: its options become one "+set" string for the
// cvar store, the help text, the full-screen setting written at once, and
// the resource directory found from the program's own location.
#pragma once

typedef const char* (*HTitleFunction)(); // the game's title, for the help text

bool  parseArguments(char* buffer, int size, int argc, char** argv, const char* productName);
void  printHelp(); // exits with 42
void  setFullscreenSetting(const char* productName, int value);
char* findExecutablePath(const char* argv0);                     // malloc'd; the caller frees it
int   getResourceDir(char* buffer, int size, const char* argv0); // -1 when it does not fit
void  setHelpTitleFunction(HTitleFunction function);             // null: the default title
bool  isDemoFileNameUsable(const char* name);                    // survives the "+set" grammar

enum { kExitHelp = 42 }; // help text or a bad "-demo"
