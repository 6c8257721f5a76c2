// A temporary home folder for settings-store tests: HOME points at it while
// the fixture lives, and small helpers read and write its files byte by byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class SettingsHome : public ::testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;

	std::string              folder() const { return m_home + "/.orvalis"; }
	std::string              file() const { return folder() + "/registry_Orvalis_Tumblix"; }
	std::vector<std::string> folderListing() const; // names, sorted

	std::string m_home;
	std::string m_savedHome;
	bool        m_hadHome = false;
};

typedef std::vector<uint8_t> Bytes;

Bytes readBytes(const std::string& path); // empty when missing
bool  fileExists(const std::string& path);
void  writeBytes(const std::string& path, const Bytes& bytes);
Bytes entryBytes(const std::string& name, const std::string& data); // name, 0, LE length, data
Bytes operator+(Bytes a, const Bytes& b);
