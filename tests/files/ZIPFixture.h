// ZIPFixture: a tiny byte-exact ZIP writer for the archive tests, which
// records where each record landed so a test can damage it afterwards.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/support/LittleEndian.h"

namespace zipfixture {

// One archive entry. data is the uncompressed content; deflate selects a raw-deflate body with
// method value 8, otherwise the data is stored as it is with method value 0.
struct Member {
	std::string          name;
	std::vector<uint8_t> data;
	bool                 deflate = false;
};

// The archive bytes plus the absolute position of each record, one vector entry per member in
// member order, so a test can damage a chosen byte.
struct Archive {
	std::vector<uint8_t> bytes;
	std::vector<size_t>  localOffsets;   // absolute
	std::vector<size_t>  dataOffsets;    // absolute start of each member's data
	std::vector<size_t>  centralOffsets; // absolute
	size_t               endOffset = 0;  // absolute
};

using littleendian::put16;
using littleendian::put32;
using littleendian::set16;
using littleendian::set32;

// Negative window bits make zlib write a bare deflate stream with no zlib header or trailer, at
// level 9. The buffer is deflateBound plus slack, so one Z_FINISH call produces the whole stream,
// which is then trimmed to total_out.
inline std::vector<uint8_t> rawDeflate(const std::vector<uint8_t>& in) {
	z_stream s;
	memset(&s, 0, sizeof(s));
	deflateInit2(&s, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
	std::vector<uint8_t> out(deflateBound(&s, in.size()) + 16);
	s.next_in = const_cast<uint8_t*>(in.data());
	s.avail_in = static_cast<uInt>(in.size());
	s.next_out = out.data();
	s.avail_out = static_cast<uInt>(out.size());
	deflate(&s, Z_FINISH);
	out.resize(s.total_out);
	deflateEnd(&s);
	return out;
}

inline std::vector<uint8_t> bytesOf(const std::string& s) {
	return std::vector<uint8_t>(s.begin(), s.end());
}

// Writes the members, their central directory and the end record, after
// `prefix` bytes of filler; the archive comment follows the end record.
inline Archive build(const std::vector<Member>& members, const std::string& comment = "", size_t prefix = 0) {
	Archive a;
	// The prefix filler shifts every absolute offset; the offsets written inside the archive
	// subtract it again.
	a.bytes.assign(prefix, 0xAA);
	std::vector<std::vector<uint8_t>> packed;
	for (const Member& m : members) {
		packed.push_back(m.deflate ? rawDeflate(m.data) : m.data);
	}
	// The CRCs are kept so the central directory repeats exactly the values written in the local
	// headers.
	std::vector<uint32_t> crcs;
	for (size_t i = 0; i < members.size(); ++i) {
		const Member& m = members[i];
		// Starting crc32 at 0 gives a fresh CRC over the uncompressed data, which is what a reader
		// checks after inflating.
		uint32_t      crc = static_cast<uint32_t>(crc32(0, m.data.data(), static_cast<uInt>(m.data.size())));
		crcs.push_back(crc);
		a.localOffsets.push_back(a.bytes.size());
		put32(a.bytes, 0x04034B50);
		put16(a.bytes, 20);
		put16(a.bytes, 0);
		put16(a.bytes, m.deflate ? 8 : 0);
		put32(a.bytes, 0x30A46000); // 2004-05-04 12:00:00
		put32(a.bytes, crc);
		// Compressed size first, then uncompressed size; for a stored member both equal
		// data.size().
		put32(a.bytes, static_cast<uint32_t>(packed[i].size()));
		put32(a.bytes, static_cast<uint32_t>(m.data.size()));
		put16(a.bytes, static_cast<uint32_t>(m.name.size()));
		put16(a.bytes, 0);
		a.bytes.insert(a.bytes.end(), m.name.begin(), m.name.end());
		// The extra-field length is written as 0, so the member's data starts right after its
		// name.
		a.dataOffsets.push_back(a.bytes.size());
		a.bytes.insert(a.bytes.end(), packed[i].begin(), packed[i].end());
	}
	size_t central = a.bytes.size();
	for (size_t i = 0; i < members.size(); ++i) {
		const Member& m = members[i];
		a.centralOffsets.push_back(a.bytes.size());
		put32(a.bytes, 0x02014B50);
		put16(a.bytes, 20);
		put16(a.bytes, 20);
		put16(a.bytes, 0);
		put16(a.bytes, m.deflate ? 8 : 0);
		put32(a.bytes, 0x30A46000);
		put32(a.bytes, crcs[i]);
		put32(a.bytes, static_cast<uint32_t>(packed[i].size()));
		put32(a.bytes, static_cast<uint32_t>(m.data.size()));
		put16(a.bytes, static_cast<uint32_t>(m.name.size()));
		put16(a.bytes, 0);
		put16(a.bytes, 0);
		put16(a.bytes, 0);
		put16(a.bytes, 0);
		put32(a.bytes, 0);
		// Relative to the archive start: with prefix 16, the first local header sits at byte 16 of
		// bytes but is recorded as 0.
		put32(a.bytes, static_cast<uint32_t>(a.localOffsets[i] - prefix));
		a.bytes.insert(a.bytes.end(), m.name.begin(), m.name.end());
	}
	size_t centralSize = a.bytes.size() - central;
	a.endOffset = a.bytes.size();
	put32(a.bytes, 0x06054B50);
	put16(a.bytes, 0);
	put16(a.bytes, 0);
	// Both entry counts in the end record are the number of members.
	put16(a.bytes, static_cast<uint32_t>(members.size()));
	put16(a.bytes, static_cast<uint32_t>(members.size()));
	put32(a.bytes, static_cast<uint32_t>(centralSize));
	// The central directory's size and start offset, the start again made relative by subtracting
	// prefix.
	put32(a.bytes, static_cast<uint32_t>(central - prefix));
	// The comment length comes last in the end record, and the comment text follows, so it ends
	// the archive.
	put16(a.bytes, static_cast<uint32_t>(comment.size()));
	a.bytes.insert(a.bytes.end(), comment.begin(), comment.end());
	return a;
}

// A malloc'd copy, as the memory back-end takes ownership of its block.
inline void* mallocCopy(const std::vector<uint8_t>& bytes) {
	// malloc(0) may return null, so an empty input still asks for one byte, which is left
	// uninitialised.
	void* p = malloc(bytes.empty() ? 1 : bytes.size());
	if (!bytes.empty()) {
		memcpy(p, bytes.data(), bytes.size());
	}
	return p;
}

// A file in the test's temporary folder, removed with the object.
class TempFile {
public:
	// mkstemp creates the file and rewrites the X's in place, so tmpl then holds the real path. A
	// short write clears m_path, which makes path() empty and makes the destructor skip unlink.
	explicit TempFile(const std::vector<uint8_t>& bytes) {
		char tmpl[] = "/tmp/tx_zip_XXXXXX";
		int  fd = mkstemp(tmpl);
		m_path = tmpl;
		if (fd >= 0) {
			if (!bytes.empty() && write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
				m_path.clear();
			}
			close(fd);
		}
	}
	~TempFile() {
		if (!m_path.empty()) {
			unlink(m_path.c_str());
		}
	}
	// Copying is deleted so that two objects never unlink the same path.
	TempFile(const TempFile&) = delete;
	TempFile&   operator=(const TempFile&) = delete;
	const char* path() const { return m_path.c_str(); }

private:
	std::string m_path;
};

} // namespace zipfixture
