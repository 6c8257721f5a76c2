// Opens a web page in the first browser of a fixed list found on PATH and
// ends the process; the game does not go on after a link.
#pragma once

#include <string>

void        launchBrowser(const char* url);         // never returns; exit status 0
bool        isLaunchableURL(const char* url);       // http:// or https://, no control bytes
std::string findProgramOnPath(const char* program); // "" when not found
