// Audio benchmark: the cost of one second of 22050 Hz stereo output, mixed in
// 1024-frame requests as SDL's audio thread asks for them. Our mixer with
// eight looping voices and the theme music, against SDL 1.2's SDL_MixAudio
// called once per voice (and once for the music) into the same buffer; and
// our music stream against a bare ov_read loop over the same file. Sounds
// come from the generated resource archive beside the build's bin folder.
#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioMixerStreamingAudioSource.h"
#include "engine/audio/OggVorbisAudioStream.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/File.h"
#include "engine/files/ZIPFileSystem.h"
#include "tests/support/OggMemory.h"

namespace {

const int    s_rate = 22050;
const int    s_chunkFrames = 1024;
// Bytes per request: 1024 frames of two 16-bit channels, 1024 * 2 * 2 = 4,096.
const int    s_chunkBytes = s_chunkFrames * 4;
// Requests per second of output, 22050 / 1024 ≈ 21.53; measure scales the time per request by
// this.
const double s_chunksPerSec = double(s_rate) / s_chunkFrames;

// Finds the archive through /proc/self/exe and falls back to argv[0] when readlink fails. The last
// path component is cut off, so /x/bin/bench_audio gives /x/bin/../Resources/kerbon.orz.
std::string archivePath(const char* argv0) {
	char          self[4096];
	const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
	std::string   dir = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(argv0);
	dir = dir.substr(0, dir.find_last_of('/'));
	return dir + "/../Resources/kerbon.orz";
}

// Reads a whole member into memory; a missing member gives an empty vector.
std::vector<uint8_t> readMember(HZIPFileSystem& fs, const char* name) {
	std::vector<uint8_t> bytes;
	HFile*               f = fs.openFileForRead(name);
	if (f) {
		bytes.resize(static_cast<size_t>(f->getSize()));
		f->read(bytes.data(), f->getSize());
		f->close();
	}
	return bytes;
}

// The best of seven rounds of at least 60 ms each, in nanoseconds per
// second of output; every contender runs in each round, so all meet the
// same load of the machine.
std::vector<double> measure(const std::vector<std::function<void()>>& chunks) {
	using clock = std::chrono::steady_clock;
	std::vector<double> best(chunks.size(), 1e30);
	for (int round = 0; round < 7; ++round) {
		for (size_t k = 0; k < chunks.size(); ++k) {
			long                    count = 0;
			const clock::time_point start = clock::now();
			double                  seconds = 0;
			// Calls repeat until 60 ms have passed, so a short request is averaged over many
			// calls.
			do {
				chunks[k]();
				++count;
				seconds = std::chrono::duration<double>(clock::now() - start).count();
			} while (seconds < 0.06);
			// Mean time per request times requests per second gives ns per second of output: 10 µs
			// a request gives 1e-5 * 21.53 * 1e9 ≈ 215,300 ns/s. The lowest value over all rounds
			// is kept.
			best[k] = std::min(best[k], seconds / count * s_chunksPerSec * 1e9);
		}
	}
	return best;
}

// One voice for the SDL peer: the sample as 16-bit stereo, looping.
struct PeerVoice {
	std::vector<uint8_t> stereo;
	size_t               pos = 0;
	// Mixes bytes from the sample into out and wraps pos to the start at the sample's end, so the
	// voice loops; one request may span several wraps.
	void                 mixInto(uint8_t* out, int bytes, int volume) {
						while (bytes > 0) {
							const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(bytes), stereo.size() - pos));
							SDL_MixAudio(out, stereo.data() + pos, static_cast<Uint32>(n), volume);
							out += n;
							bytes -= n;
							pos = (pos + static_cast<size_t>(n)) % stereo.size();
        }
	}
};

} // namespace

int main(int argc, char** argv) {
	// An archive path on the command line overrides the one found beside the executable.
	const std::string path = argc > 1 ? argv[1] : archivePath(argv[0]);
	HZIPFileSystem    fs;
	if (!fs.init(path.c_str())) {
		std::fprintf(stderr, "bench_audio: no resource archive at %s (build the 'resources' target)\n", path.c_str());
		return 1;
	}
	const char*                     names[8] = { "burst.wav",     "splash.ogg", "levelup.ogg",  "gameover.ogg",
												 "candycane.ogg", "klaxon.ogg", "guiclick.wav", "onemoretogo.ogg" };
	HAudioMixerStreamingAudioSource mixer;
	// The mixer and the manager use the same format as the peers: 2 channels, 16 bits, 22050 Hz.
	mixer.init(2, 16, s_rate);
	HSoundManager manager;
	manager.init(&fs, &mixer, 2, 16, s_rate);
	std::vector<PeerVoice> peers(8);
	for (int i = 0; i < 8; ++i) {
		HAudioSampleTemplate t;
		// Every sample must load and playSound must return 1 for it, or the program exits, so both
		// sides mix all eight voices.
		if (!manager.loadAudioSample(names[i], &t) || manager.playSound(nullptr, names[i], -1, 200, 0, true) != 1) {
			std::fprintf(stderr, "bench_audio: cannot play %s\n", names[i]);
			return 1;
		}
		const int16_t* s = reinterpret_cast<const int16_t*>(t.m_pData);
		// Each 16-bit value is written low byte first: twice for a mono sample (left and right),
		// once for stereo, whose values are already interleaved.
		for (int32_t k = 0; k < t.m_iByteSize / 2; ++k) {
			for (int c = 0; c < (t.m_iChannels == 1 ? 2 : 1); ++c) {
				peers[i].stereo.push_back(static_cast<uint8_t>(s[k]));
				peers[i].stereo.push_back(static_cast<uint8_t>(s[k] >> 8));
			}
		}
		// Trims to whole 4-byte frames so wrapping in mixInto lands on a frame boundary; 10 bytes
		// become 8.
		peers[i].stereo.resize(peers[i].stereo.size() / 4 * 4);
	}

	const std::vector<uint8_t> theme = readMember(fs, "theme.ogg");
	HOggVorbisAudioStream      music;
	music.open();
	if (!music.setStream(theme.data(), static_cast<int32_t>(theme.size()), 16, s_rate, 66016)) {
		std::fprintf(stderr, "bench_audio: theme.ogg does not decode\n");
		return 1;
	}
	// The bare decoder reads the same in-memory theme through its own reader, so theme must
	// outlive bare.
	oggmemory::Reader memory{ &theme, 0 };
	OggVorbis_File    bare;
	if (oggmemory::open(&bare, &memory) < 0) {
		return 1;
	}
	std::vector<uint8_t> out(s_chunkBytes), work(s_chunkBytes);
	auto                 bareDecode = [&](uint8_t* to) {
        int filled = 0, section = 0;
        while (filled < s_chunkBytes) {
            // Arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples. ov_read may return
            // fewer bytes than asked, so the loop keeps filling.
            const long n =
                    ov_read(&bare, reinterpret_cast<char*>(to + filled), s_chunkBytes - filled, 0, 2, 1, &section);
            if (n > 0) {
                filled += static_cast<int>(n);
            } else if (n == 0) {
                // At end of file it seeks to the same value given to setStream and goes on
                // filling. A negative result stops filling and leaves the rest of the chunk as it
                // was.
                ov_pcm_seek(&bare, 66016);
            } else {
                break;
            }
        }
	};
	auto ourVoices = [&] { mixer.readNextChunk(out.data(), s_chunkBytes); };
	auto sdlVoices = [&] {
		// The buffer is cleared first because SDL_MixAudio adds into it; each voice then goes in
		// at volume 100.
		memset(out.data(), 0, out.size());
		for (PeerVoice& v : peers) {
			v.mixInto(out.data(), s_chunkBytes, 100);
		}
	};
	auto sdlAll = [&] {
		bareDecode(work.data());
		memset(out.data(), 0, out.size());
		// Music is decoded into work and mixed in at volume 32 before the eight voices.
		SDL_MixAudio(out.data(), work.data(), s_chunkBytes, 32);
		for (PeerVoice& v : peers) {
			v.mixInto(out.data(), s_chunkBytes, 100);
		}
	};
	auto ourMusic = [&] { music.readNextChunk(work.data(), s_chunkBytes); };
	auto bareMusic = [&] { bareDecode(work.data()); };

	std::printf("one second of %d Hz 16-bit stereo in %d-frame requests; best of 7 rounds\n", s_rate, s_chunkFrames);
	// The same ourVoices call is measured before and after setMusicStream; only the mixer's state
	// decides whether music is mixed in.
	std::vector<double> voices = measure({ ourVoices, sdlVoices });
	std::printf("8 voices:          ours %8.0f ns/s | SDL_MixAudio x8 %8.0f ns/s, ours %.2fx as fast\n", voices[0],
				voices[1], voices[1] / voices[0]);
	mixer.setMusicStream(nullptr, &music, 63);
	std::vector<double> all = measure({ ourVoices, sdlAll });
	// all[0] / 1e7 turns ns per second into percent of one core: 5,000,000 ns/s is 0.5%.
	std::printf("8 voices + music:  ours %8.0f ns/s (%.3f%% of one core) | ov_read + SDL_MixAudio x9 %8.0f ns/s, ours "
				"%.2fx as fast\n",
				all[0], all[0] / 1e7, all[1], all[1] / all[0]);
	// Music is detached before the decode pair, so the direct calls to music.readNextChunk are its
	// only reader.
	mixer.clearMusicStream();
	std::vector<double> decode = measure({ ourMusic, bareMusic });
	std::printf("music decode:      ours %8.0f ns/s | bare ov_read loop %8.0f ns/s, ours/bare time %.3f\n", decode[0],
				decode[1], decode[0] / decode[1]);
	// An estimate: the decode times come from a separate measurement and are subtracted from the
	// mixed totals.
	std::printf("mixing alone (8 voices + music, decode excluded): ours %.0f ns/s vs SDL %.0f ns/s\n",
				all[0] - decode[0], all[1] - decode[1]);

	ov_clear(&bare);
	music.close();
	manager.shutdown();
	// The file system is shut down last, after the manager it was given at init.
	fs.shutdown();
	return 0;
}
