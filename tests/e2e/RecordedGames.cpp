/*
 * Plays recorded journals back through the game's own main loop in this process and reduces the
 * end state to an Outcome of ordered "key value" lines. replayJournal installs a fixed login-name
 * reader for the duration of the replay. It writes the journal as a demo file into an empty home,
 * notes each change of level while the events are handled, and snapshots the game at the end. It
 * then adds the settings file as describeSettings reads it. The remaining functions handle gzip
 * files, turn an Outcome into text and back, and convert bytes to and from hex.
 */
#include "tests/e2e/RecordedGames.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

#include "engine/input/Event.h"
#include "game/TBEnterNameDialog.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameSession.h"

#ifndef TX_SOURCE_DIR
#define TX_SOURCE_DIR "."
#endif

namespace {

// Set only while replayJournal runs; s_fixedLoginName reads it.
const char* s_loginName = nullptr;

// With no name set, null is returned as "no login name". snprintf cuts the name to size − 1
// characters and always ends it with a NUL.
char* s_fixedLoginName(char* buffer, int size) {
	if (!s_loginName || size <= 0) {
		return nullptr;
	}
	snprintf(buffer, size_t(size), "%s", s_loginName);
	return buffer;
}

// Little-endian: the bytes 01 02 00 00 give 513. The four bytes are not bounds-checked; callers
// check the value's size first.
uint32_t s_le32(const std::string& bytes, size_t at) {
	return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
			uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

// Cells are separated by spaces and rows by " /", with no slash after the last row; a 2×2 board of
// 1,2,3,4 would read "1 2 / 3 4".
std::string s_boardText(const GameSnapshot& s) {
	std::ostringstream out;
	for (int y = 0; y < ZBBoard::SIZE; ++y) {
		for (int x = 0; x < ZBBoard::SIZE; ++x) {
			out << (y || x ? " " : "") << s.cells[y][x];
		}
		out << (y + 1 < ZBBoard::SIZE ? " /" : "");
	}
	return out.str();
}

} // namespace

std::string recordedJournalPath(const std::string& name) {
	return std::string(TX_SOURCE_DIR) + "/tests/e2e/journals/" + name + ".journal.gz";
}

std::string recordedOutcomePath(const std::string& name) {
	return std::string(TX_SOURCE_DIR) + "/tests/e2e/journals/" + name + ".outcome";
}

// gzread returns 0 at the end and −1 on an error. gzerror then tells whether the stream ended
// cleanly, so a truncated file gives false.
bool readGzipFile(const std::string& path, std::string& bytes) {
	bytes.clear();
	gzFile file = gzopen(path.c_str(), "rb");
	if (!file) {
		return false;
	}
	char buffer[65536];
	int  n = 0;
	while ((n = gzread(file, buffer, sizeof buffer)) > 0) {
		bytes.append(buffer, size_t(n));
	}
	int error = Z_OK;
	gzerror(file, &error);
	gzclose(file);
	return n == 0 && (error == Z_OK || error == Z_STREAM_END);
}

bool writeGzipFile(const std::string& path, const std::string& bytes) {
	gzFile file = gzopen(path.c_str(), "wb9");
	if (!file) {
		return false;
	}
	// An empty string is not written, because gzwrite returns 0 for a zero length just as it does
	// on failure.
	const bool written = bytes.empty() || gzwrite(file, bytes.data(), unsigned(bytes.size())) == int(bytes.size());
	return gzclose(file) == Z_OK && written;
}

Outcome replayJournal(const std::string& journal, const char* loginName) {
	s_loginName = loginName;
	// The reader is installed before the driver starts and reset afterwards, so later code sees no
	// fixed name.
	TBEnterNameDialog::setLoginNameReader(s_fixedLoginName);
	GameDriver::Options options;
	options.emptyHome = true;
	GameDriver driver(options);
	writeWholeFile(driver.folder().file("recorded.dem"), journal);
	GameSnapshot     last;
	std::vector<int> levels;
	// A level is added only when it differs from the one before: levels 1, 1, 2, 2, 1 give "1 2
	// 1". A negative count means the start-up failed.
	const int        handled = driver.runDemoFile("recorded.dem", [&](int, const HEvent&, const GameSnapshot& state) {
        last = state;
        if (state.level > 0 && (levels.empty() || levels.back() != state.level)) {
            levels.push_back(state.level);
        }
    });
	TBEnterNameDialog::setLoginNameReader(nullptr);
	s_loginName = nullptr; // the caller's string is not kept past the replay
	// The game as it ended (shut down, its state kept): after the last
	// record, and after the quits that end a journal cut short.
	if (handled >= 0) {
		last = driver.snapshot();
	}

	Outcome out;
	// Integer division ignores any partial record at the end.
	out.push_back({ "records", std::to_string(journal.size() / HEvent::RECORD_SIZE) });
	if (handled < 0) {
		out.push_back({ "start-up", "failed" });
		return out;
	}
	std::string levelList;
	for (int level : levels) {
		levelList += (levelList.empty() ? "" : " ") + std::to_string(level);
	}
	char timeLeft[32];
	// Nine significant digits keep small timing differences visible: one third prints as
	// 0.333333333.
	snprintf(timeLeft, sizeof timeLeft, "%.9g", double(last.timeLeft));
	out.push_back({ "levels", levelList });
	out.push_back({ "level", std::to_string(last.level) });
	out.push_back({ "score", std::to_string(last.score) });
	out.push_back({ "bursts-to-go", std::to_string(last.burstsToGo) });
	out.push_back({ "time-left", timeLeft });
	out.push_back({ "state", std::to_string(last.state) });
	out.push_back({ "blank", std::to_string(last.blankX) + " " + std::to_string(last.blankY) });
	out.push_back({ "board", s_boardText(last) });
	const Outcome settings = describeSettings(readWholeFile(driver.folder().file(".orvalis/registry_Orvalis_Tumblix")));
	out.insert(out.end(), settings.begin(), settings.end());
	return out;
}

Outcome describeSettings(const std::string& file) {
	Outcome                            out;
	std::map<std::string, std::string> entries;
	// An unreadable file adds this line but still lists whatever entries holds, followed by the
	// hex dump.
	if (!parseSettings(file, entries)) {
		out.push_back({ "settings", "unreadable" });
	}
	// The map yields keys in sorted order, so the lines come out the same on every run.
	for (const auto& entry : entries) {
		const std::string& value = entry.second;
		std::string        key = entry.first;
		for (char& c : key) {
			// Spaces become underscores because parseOutcome splits a line at its first space.
			c = c == ' ' ? '_' : c;
		}
		std::string text;
		if (entry.first.compare(0, 3, "HS:") == 0 && value.size() == 44) {
			// marker, 32-byte name, score, level
			const std::string name = value.substr(4, 32);
			// c_str() stops at the first NUL, so the padding after the name is dropped. The score
			// is read as unsigned; the level and the marker are read as signed.
			text = "name=\"" + std::string(name.c_str()) + "\" score=" + std::to_string(s_le32(value, 36)) +
					" level=" + std::to_string(int32_t(s_le32(value, 40))) +
					" marker=" + std::to_string(int32_t(s_le32(value, 0))) + " bytes=" + toHex(value);
		} else if (value.size() == 4) {
			// Bytes ff ff ff ff read as −1, and 01 00 00 00 as 1.
			text = std::to_string(int32_t(s_le32(value, 0)));
		} else {
			text = "bytes=" + toHex(value);
		}
		out.push_back({ "setting:" + key, text });
	}
	out.push_back({ "settings-file", toHex(file) });
	return out;
}

std::string formatOutcome(const Outcome& outcome, const std::string& heading) {
	// The heading starts with #, so parseOutcome skips it.
	std::string text = heading.empty() ? "" : "# " + heading + "\n";
	for (const auto& line : outcome) {
		text += line.first + " " + line.second + "\n";
	}
	return text;
}

Outcome parseOutcome(const std::string& text) {
	Outcome            out;
	std::istringstream in(text);
	std::string        line;
	while (std::getline(in, line)) {
		if (line.empty() || line[0] == '#') {
			continue;
		}
		const size_t space = line.find(' ');
		// A line with no space gets an empty value; the value keeps any later spaces.
		out.push_back({ line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1) });
	}
	return out;
}

std::string outcomeValue(const Outcome& outcome, const std::string& key) {
	for (const auto& line : outcome) {
		if (line.first == key) {
			return line.second;
		}
	}
	// A missing key and an empty value both give "".
	return "";
}

std::string toHex(const std::string& bytes) {
	static const char digits[] = "0123456789abcdef";
	std::string       hex;
	for (unsigned char c : bytes) {
		hex.push_back(digits[c >> 4]);
		hex.push_back(digits[c & 15]);
	}
	return hex;
}

std::string fromHex(const std::string& hex) {
	std::string bytes;
	// A trailing odd digit is ignored, so "a5f" gives the single byte 0xa5; stoi throws on a pair
	// that is not hex.
	for (size_t i = 0; i + 1 < hex.size(); i += 2) {
		bytes.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
	}
	return bytes;
}
