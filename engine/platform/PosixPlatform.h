// The thin platform services of a POSIX console: the message box the core's
// sinks show (printed), the clipboard and the login name.
#pragma once

#include "engine/core/PlatformServices.h"

bool  getClipboardText(char* buffer, int size); // never any text here
char* getLoginName(char* buffer, int size);     // null without a password entry
