// An Ogg Vorbis file held in memory, opened with libvorbisfile through its
// read, seek and tell callbacks (no close: the caller keeps the bytes).
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace oggmemory {

struct Reader {
	const std::vector<uint8_t>* bytes;
	size_t                      pos;
};

inline size_t read(void* to, size_t size, size_t count, void* src) {
	Reader*      r = static_cast<Reader*>(src);
	const size_t left = r->bytes->size() - r->pos;
	if (size == 0) {
		return 0;
	}
	size_t n = size * count < left ? size * count : left;
	n -= n % size;
	memcpy(to, r->bytes->data() + r->pos, n);
	r->pos += n;
	return n / size;
}

inline int seek(void* src, ogg_int64_t offset, int whence) {
	Reader*    r = static_cast<Reader*>(src);
	const long size = static_cast<long>(r->bytes->size());
	const long base = whence == SEEK_SET ? 0 : (whence == SEEK_CUR ? static_cast<long>(r->pos) : size);
	const long to = base + static_cast<long>(offset);
	if (to < 0 || to > size) {
		return -1;
	}
	r->pos = static_cast<size_t>(to);
	return 0;
}

inline long tell(void* src) {
	return static_cast<long>(static_cast<Reader*>(src)->pos);
}

// ov_open_callbacks over the reader; its result (negative on failure).
inline int open(OggVorbis_File* file, Reader* reader) {
	const ov_callbacks callbacks{ read, seek, nullptr, tell };
	return ov_open_callbacks(reader, file, nullptr, 0, callbacks);
}

} // namespace oggmemory
