// Decoding helpers for the sound tests: an Ogg Vorbis file in memory through
// libvorbisfile, to 16-bit little-endian samples as the game decodes it.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

struct DecodedSound {
	bool                 ok = false;
	int                  rate = 0;
	int                  channels = 0;
	long                 frames = 0; // as ov_pcm_total reports
	std::vector<int16_t> pcm;        // interleaved, every frame ov_read gave

	int16_t at(long frame, int channel) const { return pcm[static_cast<size_t>(frame * channels + channel)]; }
	long    decodedFrames() const { return channels ? static_cast<long>(pcm.size()) / channels : 0; }
};

namespace sounddecode {
struct Memory {
	const std::vector<uint8_t>* bytes;
	size_t                      pos;
};
inline size_t read(void* to, size_t size, size_t count, void* src) {
	Memory*      m = static_cast<Memory*>(src);
	const size_t left = m->bytes->size() - m->pos;
	size_t       n = size * count < left ? size * count : left;
	n -= n % (size ? size : 1);
	memcpy(to, m->bytes->data() + m->pos, n);
	m->pos += n;
	return size ? n / size : 0;
}
inline int seek(void* src, ogg_int64_t offset, int whence) {
	Memory*    m = static_cast<Memory*>(src);
	const long size = static_cast<long>(m->bytes->size());
	long       base = whence == SEEK_SET ? 0 : (whence == SEEK_CUR ? static_cast<long>(m->pos) : size);
	const long to = base + static_cast<long>(offset);
	if (to < 0 || to > size) {
		return -1;
	}
	m->pos = static_cast<size_t>(to);
	return 0;
}
inline long tell(void* src) {
	return static_cast<long>(static_cast<Memory*>(src)->pos);
}
} // namespace sounddecode

// Decodes from startFrame on, reached with ov_pcm_seek as the game's music
// stream does at each loop, or from the start; maxFrames < 0 reads to the end.
inline DecodedSound decodeOgg(const std::vector<uint8_t>& bytes, long startFrame = 0, long maxFrames = -1) {
	DecodedSound        out;
	sounddecode::Memory m{ &bytes, 0 };
	ov_callbacks        cb{ sounddecode::read, sounddecode::seek, nullptr, sounddecode::tell };
	OggVorbis_File      vf;
	if (ov_open_callbacks(&m, &vf, nullptr, 0, cb) < 0) {
		return out;
	}
	if (startFrame > 0 && ov_pcm_seek(&vf, startFrame) != 0) {
		ov_clear(&vf);
		return out;
	}
	const vorbis_info* info = ov_info(&vf, -1);
	out.rate = static_cast<int>(info->rate);
	out.channels = info->channels;
	out.frames = static_cast<long>(ov_pcm_total(&vf, -1));
	char buffer[4096];
	int  section = 0;
	for (;;) {
		const long n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
		if (n < 0) {
			ov_clear(&vf);
			return out;
		}
		if (n == 0 || (maxFrames >= 0 && out.decodedFrames() >= maxFrames)) {
			break;
		}
		for (long i = 0; i + 1 < n; i += 2) {
			out.pcm.push_back(
					static_cast<int16_t>(static_cast<uint8_t>(buffer[i]) | (static_cast<uint8_t>(buffer[i + 1]) << 8)));
		}
	}
	ov_clear(&vf);
	out.ok = true;
	return out;
}
