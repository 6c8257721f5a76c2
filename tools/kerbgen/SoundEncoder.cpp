/*
 * Turns a SoundBuffer into file bytes, either as a plain 16-bit PCM WAV or as an Ogg Vorbis
 * stream. The WAV writer converts through toPcm16 and emits every field little-endian. The Ogg
 * writer runs libvorbis's usual sequence: set up the encoder, write the three header packets, feed
 * the audio in chunks, drain finished blocks into packets and packets into pages, then signal the
 * end and flush. Both writers produce one contiguous byte vector.
 */
#include "tools/kerbgen/SoundEncoder.h"

#include <vorbis/vorbisenc.h>

// The canonical header, the only WAV layout the game's loader accepts:
//   0 "RIFF"   4 36 + data size   8 "WAVE"   12 "fmt "   16 format size 16
//  20 format 1 (PCM)   22 channels   24 rate   28 byte rate   32 block align
//  34 bits 16   36 "data"   40 data size   44 samples, little-endian
static const size_t s_wavHeaderSize = 44;

static void s_put16(std::vector<uint8_t>& out, uint32_t v) {
	out.push_back(static_cast<uint8_t>(v));
	out.push_back(static_cast<uint8_t>(v >> 8));
}

static void s_put32(std::vector<uint8_t>& out, uint32_t v) {
	// Writes the low half first, so the value ends up little-endian.
	s_put16(out, v & 0xffff);
	s_put16(out, v >> 16);
}

static void s_putTag(std::vector<uint8_t>& out, const char* tag) {
	out.insert(out.end(), tag, tag + 4);
}

std::vector<uint8_t> encodeWav(const SoundBuffer& sound) {
	const std::vector<int16_t> pcm = sound.toPcm16();
	const uint32_t             channels = static_cast<uint32_t>(sound.getChannels());
	const uint32_t             dataSize = static_cast<uint32_t>(pcm.size() * 2);
	std::vector<uint8_t>       out;
	out.reserve(s_wavHeaderSize + dataSize);
	s_putTag(out, "RIFF");
	// The RIFF size counts everything after its own 8 bytes: the 36 remaining header bytes plus
	// the sample data.
	s_put32(out, 36 + dataSize);
	s_putTag(out, "WAVE");
	s_putTag(out, "fmt ");
	s_put32(out, 16);
	s_put16(out, 1);
	s_put16(out, channels);
	s_put32(out, SoundBuffer::kRate);
	// The byte rate is rate · channels · 2: stereo gives 22050 · 2 · 2 = 88200 bytes per second,
	// with a block align of 4.
	s_put32(out, SoundBuffer::kRate * channels * 2);
	s_put16(out, channels * 2);
	s_put16(out, 16);
	s_putTag(out, "data");
	s_put32(out, dataSize);
	for (int16_t s : pcm) {
		s_put16(out, static_cast<uint16_t>(s));
	}
	return out;
}

static void s_appendPage(std::vector<uint8_t>& out, const ogg_page& page) {
	out.insert(out.end(), page.header, page.header + page.header_len);
	out.insert(out.end(), page.body, page.body + page.body_len);
}

bool encodeOgg(const SoundBuffer& sound, float quality, int serial, std::vector<uint8_t>& out) {
	out.clear();
	const int   channels = sound.getChannels();
	vorbis_info info;
	vorbis_info_init(&info);
	// A quality or channel count the encoder cannot handle ends the call here with an empty
	// output.
	if (vorbis_encode_init_vbr(&info, channels, SoundBuffer::kRate, quality) != 0) {
		vorbis_info_clear(&info);
		return false;
	}
	vorbis_comment comment;
	vorbis_comment_init(&comment);
	vorbis_dsp_state dsp;
	vorbis_block     block;
	vorbis_analysis_init(&dsp, &info);
	vorbis_block_init(&dsp, &block);
	ogg_stream_state stream;
	ogg_stream_init(&stream, serial);

	ogg_packet header, headerComment, headerCode;
	vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
	ogg_stream_packetin(&stream, &header);
	ogg_stream_packetin(&stream, &headerComment);
	ogg_stream_packetin(&stream, &headerCode);
	ogg_page page;
	// The audio must begin on a page of its own, after the three headers.
	while (ogg_stream_flush(&stream, &page) != 0) {
		s_appendPage(out, page);
	}

	const std::vector<float>& samples = sound.getSamples();
	const int                 frames = sound.getFrames();
	const int                 chunk = 1024;
	for (int done = 0;;) {
		// Takes at most 1024 frames per round. The round after the last samples gets n = 0, which
		// tells the encoder the stream has ended.
		const int n = frames - done < chunk ? frames - done : chunk;
		if (n > 0) {
			float** buffer = vorbis_analysis_buffer(&dsp, n);
			for (int f = 0; f < n; ++f) {
				for (int c = 0; c < channels; ++c) {
					// Vorbis takes one array per channel, so the interleaved samples are split
					// apart here.
					buffer[c][f] = samples[static_cast<size_t>(done + f) * channels + c];
				}
			}
		}
		vorbis_analysis_wrote(&dsp, n); // 0 marks the end of the stream
		done += n;

		bool ended = false;
		// Drains every block the encoder can finish so far. Pages go out as soon as the stream
		// fills one.
		while (vorbis_analysis_blockout(&dsp, &block) == 1) {
			vorbis_analysis(&block, nullptr);
			vorbis_bitrate_addblock(&block);
			ogg_packet packet;
			while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
				ogg_stream_packetin(&stream, &packet);
				while (ogg_stream_pageout(&stream, &page) != 0) {
					s_appendPage(out, page);
					// Remembers whether the last page written carries the end-of-stream mark, so
					// that the final flush stops there.
					ended = ogg_page_eos(&page) != 0;
				}
			}
		}
		if (n == 0) {
			// Only after the end has been signalled are the remaining packets forced onto pages,
			// up to and including the end-of-stream page.
			while (!ended && ogg_stream_flush(&stream, &page) != 0) {
				s_appendPage(out, page);
				ended = ogg_page_eos(&page) != 0;
			}
			break;
		}
	}

	ogg_stream_clear(&stream);
	vorbis_block_clear(&block);
	vorbis_dsp_clear(&dsp);
	vorbis_comment_clear(&comment);
	vorbis_info_clear(&info);
	// All libvorbis and libogg state is released on this path. An empty result counts as failure.
	return !out.empty();
}
