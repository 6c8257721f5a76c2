// The folders of a PATH-style list, in order, the way the program and the
// browser searches read them: an empty entry is the current folder and a
// leading "~" stands for HOME ("." when HOME is unset).
#pragma once

#include <string>
#include <vector>

std::vector<std::string> splitSearchPath(const char* path, const char* home);
