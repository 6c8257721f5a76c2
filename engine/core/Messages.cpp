// The reporting sinks: message boxes, alert, verify box, trace log and the silent debug sinks.
#include "engine/core/Messages.h"

#include "engine/core/File.h"
#include "engine/core/PlatformServices.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

static HFile* s_pLogFile = nullptr;
static bool   s_bVerifyFailed = false;

// Declares the buffer `text` and formats the caller's variadic arguments into
// it; vsnprintf cuts a long message to 1023 characters and always terminates.
#define S_FORMAT_MESSAGE(format)                                                                                       \
	char text[kMessageBufferSize];                                                                                     \
	{                                                                                                                  \
		va_list args;                                                                                                  \
		va_start(args, format);                                                                                        \
		std::vsnprintf(text, sizeof(text), format, args);                                                              \
		va_end(args);                                                                                                  \
	}

int showMessageBox(int flags, const char* title, const char* format, ...) {
	S_FORMAT_MESSAGE(format);
	return platformMessageBox(flags, title, text);
}

int alert(const char* format, ...) {
	S_FORMAT_MESSAGE(format);
	return platformMessageBox(0, "Alert", text);
}

void verifyFailed(const char* format, ...) {
	// Only the first failure is shown: the later ones are usually its echoes.
	if (s_bVerifyFailed)
		return;
	s_bVerifyFailed = true;
	S_FORMAT_MESSAGE(format);
	platformMessageBox(0, "Verify Failed", text);
}

void debugPrint(const char*, ...) {
}

void debugTrace(const char*, ...) {
}

void logPrint(const char* format, ...) {
	S_FORMAT_MESSAGE(format);
	platformLog(text);
}

// The platform's log is the trace file.
void platformLog(const char* text) {
	logWrite(text);
}

void setLogFile(HFile* file) {
	s_pLogFile = file;
}

void logWrite(const char* text) {
	if (!s_pLogFile || !text)
		return;
	// A failed write is not reported: the log is where it would go. The
	// flush after every line keeps the trace whole if the game then crashes.
	s_pLogFile->write(text, static_cast<int32_t>(std::strlen(text)));
	s_pLogFile->flush();
}
