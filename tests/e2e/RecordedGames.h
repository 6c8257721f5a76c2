// Recorded games: journals of whole games played through the installed
// program from an empty home, kept gzip-compressed in tests/e2e/journals/
// beside the outcome each must come to when it is played back (final level,
// score and board, the settings file's bytes with the high-score records).
#pragma once

#include <string>
#include <utility>
#include <vector>

// One "key value" line per fact, in a fixed order.
using Outcome = std::vector<std::pair<std::string, std::string>>;

// The checked-in journals, by name ("<name>.journal.gz", "<name>.outcome").
std::string recordedJournalPath(const std::string& name);
std::string recordedOutcomePath(const std::string& name);

// A gzip file (or a plain one) read whole; false when it cannot be read.
bool readGzipFile(const std::string& path, std::string& bytes);
bool writeGzipFile(const std::string& path, const std::string& bytes);

// The outcome of a journal played back as a demo through the real main loop
// of the game in this process, from an empty home. loginName stands in for the
// user's login name in the name entry (null: none).
Outcome replayJournal(const std::string& journal, const char* loginName);

// What the settings file's bytes say, line by line: every entry (4-byte values
// as numbers, high-score records decoded), then the whole file in hex.
Outcome describeSettings(const std::string& settingsFile);

std::string formatOutcome(const Outcome& outcome, const std::string& heading);
// Lines "key value"; empty lines and lines starting with # are skipped.
Outcome parseOutcome(const std::string& text);
// The value of key; "" when it is missing.
std::string outcomeValue(const Outcome& outcome, const std::string& key);

std::string toHex(const std::string& bytes);
std::string fromHex(const std::string& hex);
