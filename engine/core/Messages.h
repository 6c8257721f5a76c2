// Reporting sinks shared by the whole system: message boxes, the alert,
// the one-shot verify box, the trace log and the (silent) debug sinks.
#pragma once

class HFile;

#define H_PRINTF(fmt, first) __attribute__((format(printf, fmt, first)))

enum { kMessageBufferSize = 1024 }; // every sink formats into this many bytes
// The flags of every box shown to the player: the "!" icon (3 in bits 4 to 7)
// and bit 0.
enum { kMessageBoxFlags = 49 };

int  showMessageBox(int flags, const char* title, const char* format, ...) H_PRINTF(3, 4);
int  alert(const char* format, ...) H_PRINTF(1, 2);        // flags 0, "Alert"
void verifyFailed(const char* format, ...) H_PRINTF(1, 2); // first call only
void debugPrint(const char* format, ...) H_PRINTF(1, 2);   // dropped
void debugTrace(const char* format, ...) H_PRINTF(1, 2);   // dropped
void logPrint(const char* format, ...) H_PRINTF(1, 2);
void setLogFile(HFile* file); // null stops the log
void logWrite(const char* text);
void platformLog(const char* text); // where logPrint's lines go: logWrite
