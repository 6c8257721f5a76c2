// Fixtures of the audio tests: Ogg Vorbis files encoded here with
// libvorbisenc and decoded by libvorbisfile as the reference, WAV files made
// byte by byte, a file system over files held in memory, and a music stream
// that holds a mix under way.
#pragma once

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/StreamingAudioSource.h"
#include "engine/core/File.h"
#include "engine/files/FileSystem.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/OggMemory.h"

namespace audiofixture {

typedef std::vector<uint8_t> Bytes;

// frames x channels interleaved samples of a few sines, loud enough that a
// lossy codec keeps them well away from zero.
inline std::vector<int16_t> tone(int frames, int channels, int seed = 1) {
	std::vector<int16_t> pcm(static_cast<size_t>(frames) * channels);
	for (int f = 0; f < frames; ++f) {
		for (int c = 0; c < channels; ++c) {
			const double t = f / 22050.0;
			const double v = 0.45 * sin(2 * M_PI * (220.0 * (seed + c)) * t) + 0.2 * sin(2 * M_PI * 1375.0 * t + c);
			pcm[static_cast<size_t>(f) * channels + c] = static_cast<int16_t>(lrint(v * 32767.0));
		}
	}
	return pcm;
}

// An Ogg Vorbis file of the samples, encoded in memory.
inline Bytes encodeOgg(const std::vector<int16_t>& pcm, int channels, int rate = 22050) {
	vorbis_info      vi;
	vorbis_comment   vc;
	vorbis_dsp_state vd;
	vorbis_block     vb;
	ogg_stream_state os;
	ogg_page         og;
	ogg_packet       op;
	Bytes            out;
	vorbis_info_init(&vi);
	if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0) {
		vorbis_info_clear(&vi);
		return out;
	}
	vorbis_comment_init(&vc);
	vorbis_analysis_init(&vd, &vi);
	vorbis_block_init(&vd, &vb);
	ogg_stream_init(&os, 7);
	auto flushPage = [&](const ogg_page& page) {
		out.insert(out.end(), page.header, page.header + page.header_len);
		out.insert(out.end(), page.body, page.body + page.body_len);
	};
	ogg_packet header, comments, codebooks;
	vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
	ogg_stream_packetin(&os, &header);
	ogg_stream_packetin(&os, &comments);
	ogg_stream_packetin(&os, &codebooks);
	while (ogg_stream_flush(&os, &og)) {
		flushPage(og);
	}
	const int frames = static_cast<int>(pcm.size() / channels);
	const int step = 1024;
	for (int at = 0;; at += step) {
		const int n = frames - at < step ? frames - at : step;
		if (n > 0) {
			float** buffer = vorbis_analysis_buffer(&vd, n);
			for (int f = 0; f < n; ++f) {
				for (int c = 0; c < channels; ++c) {
					buffer[c][f] = pcm[static_cast<size_t>(at + f) * channels + c] / 32768.0f;
				}
			}
		}
		vorbis_analysis_wrote(&vd, n > 0 ? n : 0); // 0 ends the stream
		while (vorbis_analysis_blockout(&vd, &vb) == 1) {
			vorbis_analysis(&vb, nullptr);
			vorbis_bitrate_addblock(&vb);
			while (vorbis_bitrate_flushpacket(&vd, &op)) {
				ogg_stream_packetin(&os, &op);
				while (ogg_stream_pageout(&os, &og)) {
					flushPage(og);
				}
			}
		}
		if (n <= 0) {
			break;
		}
	}
	while (ogg_stream_flush(&os, &og)) {
		flushPage(og);
	}
	ogg_stream_clear(&os);
	vorbis_block_clear(&vb);
	vorbis_dsp_clear(&vd);
	vorbis_comment_clear(&vc);
	vorbis_info_clear(&vi);
	return out;
}

// libvorbisfile's own decode of an Ogg file: every byte ov_read gives from
// startFrame (reached with ov_pcm_seek) to the end.
struct Reference {
	bool  ok = false;
	int   channels = 0;
	long  frames = 0; // ov_pcm_total
	Bytes pcm;
};

inline Reference decodeReference(const Bytes& ogg, long startFrame = 0) {
	Reference         r;
	oggmemory::Reader reader{ &ogg, 0 };
	OggVorbis_File    vf;
	if (oggmemory::open(&vf, &reader) < 0) {
		return r;
	}
	r.channels = ov_info(&vf, -1)->channels;
	r.frames = static_cast<long>(ov_pcm_total(&vf, -1));
	if (startFrame > 0 && ov_pcm_seek(&vf, startFrame) != 0) {
		ov_clear(&vf);
		return r;
	}
	char buffer[4096];
	int  section = 0;
	long n;
	while ((n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section)) > 0) {
		r.pcm.insert(r.pcm.end(), buffer, buffer + n);
	}
	ov_clear(&vf);
	r.ok = n == 0;
	return r;
}

using littleendian::put16;
using littleendian::put32;
using littleendian::set32;

// A canonical 44-byte-header WAV file around the sample bytes.
inline Bytes makeWav(int channels, int bits, int rate, const Bytes& samples) {
	Bytes w;
	w.insert(w.end(), { 'R', 'I', 'F', 'F' });
	put32(w, static_cast<uint32_t>(36 + samples.size()));
	w.insert(w.end(), { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' });
	put32(w, 16);
	put16(w, 1);
	put16(w, static_cast<uint32_t>(channels));
	put32(w, static_cast<uint32_t>(rate));
	put32(w, static_cast<uint32_t>(rate * channels * bits / 8));
	put16(w, static_cast<uint32_t>(channels * bits / 8));
	put16(w, static_cast<uint32_t>(bits));
	w.insert(w.end(), { 'd', 'a', 't', 'a' });
	put32(w, static_cast<uint32_t>(samples.size()));
	w.insert(w.end(), samples.begin(), samples.end());
	return w;
}

inline Bytes le16(const std::vector<int16_t>& samples) {
	Bytes b;
	for (int16_t s : samples) {
		put16(b, static_cast<uint16_t>(s));
	}
	return b;
}

inline std::vector<int16_t> samples16(const uint8_t* bytes, size_t size) {
	std::vector<int16_t> s(size / 2);
	memcpy(s.data(), bytes, s.size() * 2);
	return s;
}

// A file system over named byte vectors. A file may be set to deliver fewer
// bytes than its size says, as a damaged archive member does.
class MemoryFileSystem : public HFileSystem {
public:
	~MemoryFileSystem() override {
		for (HFile* f : m_open) {
			delete f;
		}
	}
	void add(const std::string& name, const Bytes& bytes, int32_t shortBy = 0) {
		m_files[name] = Entry{ bytes, shortBy };
	}
	bool   fileExists(const char* name) override { return m_files.count(name) != 0; }
	HFile* openFileForRead(const char* name) override {
		auto it = m_files.find(name);
		if (it == m_files.end()) {
			return nullptr;
		}
		++opens[name];
		File* f = new File(it->second);
		f->setName(name);
		f->setOwner(this);
		f->setSize(static_cast<int32_t>(it->second.bytes.size()));
		m_open.push_back(f);
		return f;
	}
	HFile*  openFileForWrite(const char*) override { return nullptr; }
	int32_t getFileTime(const char*) override { return 0; }
	size_t  openCount() const { return m_open.size(); }

	std::map<std::string, int> opens;

protected:
	void m_closeFile(HFile* file) override {
		for (size_t i = 0; i < m_open.size(); ++i) {
			if (m_open[i] == file) {
				m_open.erase(m_open.begin() + static_cast<long>(i));
				delete file;
				return;
			}
		}
	}

private:
	struct Entry {
		Bytes   bytes;
		int32_t shortBy;
	};
	class File : public HFile {
	public:
		explicit File(const Entry& e) : m_entry(e) {}
		int32_t read(void* buffer, int32_t length) override {
			const size_t limit = m_entry.bytes.size() - static_cast<size_t>(m_entry.shortBy);
			if (length <= 0 || m_pos >= limit) {
				return 0;
			}
			const size_t n = static_cast<size_t>(length) < limit - m_pos ? static_cast<size_t>(length) : limit - m_pos;
			memcpy(buffer, m_entry.bytes.data() + m_pos, n);
			m_pos += n;
			return static_cast<int32_t>(n);
		}
		int32_t write(const void*, int32_t) override { return 0; }
		int     rewind() override {
            m_pos = 0;
            return 1;
		}

	private:
		Entry  m_entry;
		size_t m_pos = 0;
	};

	std::map<std::string, Entry> m_files;
	std::vector<HFile*>          m_open;
};

// Polls done every millisecond until it holds or ms have passed by the
// steady clock: for what another thread (SDL's audio thread, a thread of the
// test) does in its own time. The default is generous, so that a busy
// machine only makes the test slower.
inline bool waitFor(const std::function<bool()>& done, int ms = 30000) {
	const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
	while (!done()) {
		if (std::chrono::steady_clock::now() > until) {
			return done();
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return true;
}

// A music stream that holds the mixer inside readNextChunk until released,
// so the main thread can act while a chunk is under way. Reads are counted
// from 1 in entered; released lets every read through, passed the reads up
// to that count, so the main thread can also step the mixer chunk by chunk.
class GateStream : public HStreamingAudioSource {
public:
	GateStream() { init(2, 16, 22050); }
	int32_t open() override { return 1; }
	void    close() override {}
	int32_t readNextChunk(uint8_t* buffer, int32_t length) override {
		const int read = entered.fetch_add(1) + 1;
		inside.store(true);
		while (!released.load() && passed.load() < read) {
			std::this_thread::yield();
		}
		memset(buffer, 0, static_cast<size_t>(length));
		return length;
	}
	std::atomic<bool> inside{ false };
	std::atomic<bool> released{ false };
	std::atomic<int>  entered{ 0 };
	std::atomic<int>  passed{ 0 };
};

// One chunk pulled from source on a thread of its own, as the audio thread
// pulls it, and held by the gate (the source's music stream) until release.
// The destructor releases and joins, so a failed check never leaves the
// thread running.
class HeldChunk {
public:
	HeldChunk(HStreamingAudioSource& source, GateStream& gate, int32_t bytes = 4096)
		: m_gate(gate), m_thread([&source, bytes] {
			  std::vector<uint8_t> buffer(static_cast<size_t>(bytes));
			  source.readNextChunk(buffer.data(), bytes);
		  }) {}
	~HeldChunk() { release(); }

	// Waits until the chunk has come to the gate: false when it never does.
	bool reachedTheGate() {
		return waitFor([&] { return m_gate.inside.load(); });
	}
	void release() {
		m_gate.released.store(true);
		if (m_thread.joinable()) {
			m_thread.join();
		}
	}

private:
	HeldChunk(const HeldChunk&) = delete;
	HeldChunk&  operator=(const HeldChunk&) = delete;
	GateStream& m_gate;
	std::thread m_thread;
};

} // namespace audiofixture
