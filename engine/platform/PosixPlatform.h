// The thin platform services behind the message sinks on a POSIX console:
// where message boxes and log lines go, the clipboard and the login name.
#pragma once

int   platformMessageBox(int flags, const char* title, const char* text); // always 1
void  platformLog(const char* text);
bool  getClipboardText(char* buffer, int size); // never any text here
char* getLoginName(char* buffer, int size);     // null without a password entry
