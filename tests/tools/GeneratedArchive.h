// GeneratedArchive: the resource archive the build made, read once per test
// program, with its pictures decoded to straight RGBA rows, top row first.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct DecodedPicture {
	int                  width  = 0;
	int                  height = 0;
	std::vector<uint8_t> rgba;   // width * height * 4

	const uint8_t*       at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

struct ArchiveMember {
	std::string          name;
	std::vector<uint8_t> data;
	uint16_t             method  = 0;
	int64_t              mtime   = 0;   // the stored time stamp as libzip reports it
};

class GeneratedArchive {
public:
	static const GeneratedArchive& get();          // the build's Resources/kerbon.orz

	bool                       ok() const          { return m_ok; }
	const std::string&         error() const       { return m_error; }
	const std::vector<ArchiveMember>& members() const { return m_members; }
	const ArchiveMember*       find(const std::string& name) const;
	// Decodes a .tga or .jpg member; false when it is missing or undecodable.
	bool                       picture(const std::string& name, DecodedPicture& out) const;

	bool                       load(const std::string& path);

private:
	bool                       m_ok = false;
	std::string                m_error;
	std::vector<ArchiveMember> m_members;
	std::map<std::string, size_t> m_index;
};

// The board's pictures the game reads: the fifteen tiles, then every
// explosion frame.
std::vector<std::string> tilePictureNames();

bool decodeTga(const std::vector<uint8_t>& data, DecodedPicture& out);
bool decodeJpeg(const std::vector<uint8_t>& data, DecodedPicture& out);
std::vector<uint8_t> readWholeFile(const std::string& path);
