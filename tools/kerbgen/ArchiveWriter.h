// ArchiveWriter: writes the generated files as one ZIP archive whose bytes
// depend only on the files, never on the clock or the machine.
#pragma once

#include <string>
#include <vector>

#include "tools/kerbgen/Assets.h"

// Writes every file, in the order given, into a new archive at path
// (replacing it). Returns false with a message in error on failure.
bool writeArchive(const std::string& path, const std::vector<GenFile>& files, std::string& error);
