// The POSIX console's platform services: message box, clipboard, login name.
#include "engine/platform/PosixPlatform.h"

#include "engine/core/StringUtils.h"
#include "engine/platform/ConsoleMessageBox.h"

#include <pwd.h>
#include <unistd.h>

int platformMessageBox(int flags, const char* title, const char* text) {
	return printMessageBox(flags, title, text);
}

// No clipboard is read here; the buffer stays untouched.
bool getClipboardText(char*, int) {
	return false;
}

char* getLoginName(char* buffer, int size) {
	const passwd* entry = getpwuid(getuid());
	if (!entry || !entry->pw_name)
		return nullptr;
	// getpwuid's entry may be reused by the next lookup, so the name is copied out at once.
	return stringCopy(buffer, entry->pw_name, size);
}
