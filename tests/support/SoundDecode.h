// Decoding helpers for the sound tests: an Ogg Vorbis file in memory through
// libvorbisfile, to 16-bit little-endian samples as the game decodes it, and
// a canonical 16-bit WAV file.
#pragma once

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/ZOLT.h"
#include "tests/support/OggMemory.h"

struct DecodedSound {
	bool                 ok = false;
	int                  rate = 0;
	int                  channels = 0;
	long                 frames = 0; // as ov_pcm_total reports
	std::vector<int16_t> pcm;        // interleaved, every frame ov_read gave

	int16_t at(long frame, int channel) const { return pcm[static_cast<size_t>(frame * channels + channel)]; }
	long    decodedFrames() const { return channels ? static_cast<long>(pcm.size()) / channels : 0; }
};

// Decodes from startFrame on, reached with ov_pcm_seek as the game's music
// stream does at each loop, or from the start; maxFrames < 0 reads to the end.
inline DecodedSound decodeOgg(const std::vector<uint8_t>& bytes, long startFrame = 0, long maxFrames = -1) {
	DecodedSound      out;
	oggmemory::Reader m{ &bytes, 0 };
	OggVorbis_File    vf;
	if (oggmemory::open(&vf, &m) < 0) {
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

// A WAV file with the canonical 44-byte header and 16-bit samples; not ok for
// anything else.
inline DecodedSound decodeWav16(const std::vector<uint8_t>& bytes) {
	DecodedSound out;
	if (bytes.size() < 44 || memcmp(bytes.data(), "RIFF", 4) != 0 || memcmp(bytes.data() + 8, "WAVE", 4) != 0 ||
		memcmp(bytes.data() + 36, "data", 4) != 0 || ZOLT_getLE16(bytes.data() + 20) != 1 ||
		ZOLT_getLE16(bytes.data() + 34) != 16 || ZOLT_getLE16(bytes.data() + 22) < 1) {
		return out;
	}
	out.channels = ZOLT_getLE16(bytes.data() + 22);
	out.rate = static_cast<int>(ZOLT_getLE32(bytes.data() + 24));
	const size_t size = std::min<size_t>(ZOLT_getLE32(bytes.data() + 40), bytes.size() - 44);
	for (size_t i = 0; i + 1 < size; i += 2) {
		out.pcm.push_back(static_cast<int16_t>(ZOLT_getLE16(bytes.data() + 44 + i)));
	}
	out.frames = out.decodedFrames();
	out.ok = true;
	return out;
}
