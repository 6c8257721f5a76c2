// The crash report: fatal signals print their name and a stack dump on
// standard output and end the process with 127 + the signal number.
#pragma once

typedef void (*HSignalHandler)(int);

HSignalHandler installSignalHandlers();           // returns the previous SIGBUS handler
void           onFatalSignal(int signalNumber);   // never returns
void           printRaw(const char* text);        // async-signal-safe write to standard output
const char*    fatalSignalName(int signalNumber); // "SIGSEGV", ... or "(unexpected)"
