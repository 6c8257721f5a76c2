// GeneratedArchive: a resource archive read the way the game reads it,
// through the engine's ZIP file system, with its pictures decoded by the
// engine's loaders into straight RGBA rows, top row first.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/files/ZIPFileSystem.h"

struct DecodedPicture {
	int                  width = 0;
	int                  height = 0;
	std::vector<uint8_t> rgba; // width * height * 4

	const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

struct ArchiveMember {
	std::string          name;
	std::vector<uint8_t> data;      // read whole through the file system, CRC checked
	zipEntryInfo         info = {}; // the central directory's record of it
};

class GeneratedArchive {
public:
	GeneratedArchive() = default;
	~GeneratedArchive();
	GeneratedArchive(const GeneratedArchive&) = delete;
	GeneratedArchive& operator=(const GeneratedArchive&) = delete;

	static const GeneratedArchive& get(); // the build's Resources/kerbon.orz

	bool                              load(const std::string& path);
	bool                              ok() const { return m_ok; }
	const std::string&                error() const { return m_error; }
	const std::vector<ArchiveMember>& members() const { return m_members; }
	const ArchiveMember*              find(const std::string& name) const;
	HFileSystem*                      fileSystem() const { return m_ok ? &m_fs : nullptr; } // the mounted archive
	// Decodes a picture with the loader the game picks for its name; false
	// when it is missing or undecodable.
	bool picture(const std::string& name, DecodedPicture& out) const;

private:
	mutable HZIPFileSystem        m_fs;
	bool                          m_mounted = false;
	bool                          m_ok = false;
	std::string                   m_error;
	std::vector<ArchiveMember>    m_members;
	std::map<std::string, size_t> m_index;
};

// The board's pictures the game reads: the tiles and their explosion frames,
// entries 46 to 149 of the sprite table.
std::vector<std::string> tilePictureNames();

// A picture file in memory decoded by the engine's loader for its name.
bool decodePicture(const std::vector<uint8_t>& data, const std::string& name, DecodedPicture& out);
