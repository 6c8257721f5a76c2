// The game's sprite table as the fixtures know it: the picture file of every
// entry, typed in from the game's description rather than taken from the
// code under test.
#pragma once

#include <string>
#include <vector>

// The files of entries 0 to 162 in index order; "" for an entry without one
// (25, 161 and 162).
const std::vector<std::string>& spriteTableFiles();
