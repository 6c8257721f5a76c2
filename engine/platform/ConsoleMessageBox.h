// The message box of a console program: a framed heading with an optional
// icon prefix, followed by the text, printed on standard output.
#pragma once

#include <cstdio>

int         printMessageBox(int flags, const char* title, const char* text); // always 1
void        writeMessageBox(FILE* out, int flags, const char* title, const char* text);
const char* messageBoxIconPrefix(int flags); // "(!) " or ""
