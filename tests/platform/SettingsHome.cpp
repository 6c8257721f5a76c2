/*
 * Fixture code that points HOME at a fresh temporary folder for each test, then puts the old HOME
 * back (or unsets it) and deletes that folder. The folder(), file() and folderListing() paths
 * build on m_home, so they only mean something after SetUp. The free helpers move raw bytes in and
 * out of files, and entryBytes with operator+ builds file images to compare against.
 */
#include "SettingsHome.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

void SettingsHome::SetUp() {
	const char* home = getenv("HOME");
	// An empty saved string cannot tell an unset HOME from an empty one, so TearDown checks this
	// flag to choose between unsetenv and setenv.
	m_hadHome = home != nullptr;
	m_savedHome = home ? home : "";
	char pattern[] = "/tmp/tx_home_XXXXXX";
	ASSERT_NE(mkdtemp(pattern), nullptr);
	m_home = pattern;
	setenv("HOME", m_home.c_str(), 1);
}

void SettingsHome::TearDown() {
	if (m_hadHome) {
		setenv("HOME", m_savedHome.c_str(), 1);
	} else {
		unsetenv("HOME");
	}
	// The error_code overload keeps TearDown from throwing if the folder is already gone.
	std::error_code ignored;
	std::filesystem::remove_all(m_home, ignored);
}

std::vector<std::string> SettingsHome::folderListing() const {
	std::vector<std::string> names;
	// With an error_code, a missing folder gives an empty listing instead of an exception; the
	// names are sorted so tests can compare against fixed vectors.
	std::error_code          error;
	for (const auto& e : std::filesystem::directory_iterator(folder(), error)) {
		names.push_back(e.path().filename().string());
	}
	std::sort(names.begin(), names.end());
	return names;
}

Bytes readBytes(const std::string& path) {
	Bytes out;
	FILE* f = fopen(path.c_str(), "rb");
	if (!f) {
		return out;
	}
	int c;
	while ((c = getc(f)) != EOF) {
		out.push_back(static_cast<uint8_t>(c));
	}
	fclose(f);
	return out;
}

bool fileExists(const std::string& path) {
	struct stat st;
	return stat(path.c_str(), &st) == 0;
}

void writeBytes(const std::string& path, const Bytes& bytes) {
	// Creates the settings folder so fixtures can be placed before the store has ever opened it.
	std::filesystem::create_directories(std::filesystem::path(path).parent_path());
	FILE* f = fopen(path.c_str(), "wb");
	ASSERT_NE(f, nullptr);
	if (!bytes.empty()) {
		ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
	}
	ASSERT_EQ(fclose(f), 0);
}

Bytes entryBytes(const std::string& name, const std::string& data) {
	Bytes out(name.begin(), name.end());
	out.push_back(0);
	// The length goes out low byte first: 300 (0x12C) is written as 0x2C, 0x01, 0, 0.
	uint32_t n = static_cast<uint32_t>(data.size());
	for (int i = 0; i < 4; ++i) {
		out.push_back(static_cast<uint8_t>(n >> (8 * i)));
	}
	out.insert(out.end(), data.begin(), data.end());
	return out;
}

Bytes operator+(Bytes a, const Bytes& b) {
	a.insert(a.end(), b.begin(), b.end());
	return a;
}
