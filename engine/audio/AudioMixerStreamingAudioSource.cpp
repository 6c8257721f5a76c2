// The software mixer: voices filled and stopped by the main thread, chunks mixed on the audio thread.
#include "engine/audio/AudioMixerStreamingAudioSource.h"

#include <cstring>
#include <thread>

#include "engine/core/Messages.h"

// How the two threads share a voice. The data pointer is the voice's
// publication flag: a voice is filled with every other field first and the
// pointer last, and the audio thread reads the pointer first. Clearing goes
// through s_clearing: whoever turns the pointer from a sample into
// s_clearing (the main thread stopping, or the audio thread at the end of
// the last repetition) owns the clear, writes the cleared fields and then
// the null pointer, so a voice refilled at once after a stop can never be
// wiped by a late clear from the other thread. The audio thread reads the
// pointer again after the other fields and drops the voice for this chunk
// when it changed, so it never pairs one sample's data with another's size.
// Position and loop count carry a generation that every fill, stop and
// rewind bumps (HVoiceCounter): the audio thread writes its advance back
// only into the very words it read, and ends a play only while its position
// word is unchanged, so a change the main thread made during the chunk is
// never undone, even when it restored the same pointer or position.
static const uint8_t        s_clearingByte = 0;
static const uint8_t* const s_clearing = &s_clearingByte;

// A request is mixed in blocks of this many single samples; 16-bit stereo
// blocks are then exactly one music work buffer.
static const int32_t s_blockSamples = HAudioMixerStreamingAudioSource::WORK_BUFFER_BYTES / 2;

enum { FORMAT_STEREO_16, FORMAT_STEREO_8, FORMAT_MONO_8, FORMAT_UNSUPPORTED };

static inline void s_store16(uint8_t* bytes, int32_t value) {
	const int16_t v = static_cast<int16_t>(value);
	memcpy(bytes, &v, sizeof(v));
}

static inline int32_t s_clamp(int32_t value, int32_t low, int32_t high) {
	return value < low ? low : (value > high ? high : value);
}

HAudioMixerStreamingAudioSource::HAudioMixerStreamingAudioSource()
	: m_pMusic(nullptr), m_uMusicVolume(255), m_uChunkEpoch(0) {
	for (HAudioVoice& voice : m_voices) {
		voice.m_pData.store(nullptr, std::memory_order_relaxed);
		m_clearVoice(voice);
	}
}

HAudioMixerStreamingAudioSource::~HAudioMixerStreamingAudioSource() {
}

int32_t HAudioMixerStreamingAudioSource::open() {
	return 1;
}

void HAudioMixerStreamingAudioSource::close() {
	for (int32_t i = 0; i < MAX_VOICES; ++i) {
		stopVoice(i);
	}
}

void HAudioMixerStreamingAudioSource::setMuted(bool muted) {
	m_bMuted.store(muted ? 1 : 0, std::memory_order_relaxed);
}

void HAudioMixerStreamingAudioSource::setMusicVolume(int32_t volume) {
	m_uMusicVolume.store(static_cast<uint8_t>(volume), std::memory_order_relaxed);
}

// Writes the cleared fields of a voice whose pointer its caller holds as
// s_clearing (or that nobody can see yet), then frees it.
void HAudioMixerStreamingAudioSource::m_clearVoice(HAudioVoice& voice) {
	const std::memory_order o = std::memory_order_release;
	voice.m_bPaused.store(1, o);
	voice.m_iChannels.store(0, o);
	voice.m_iBits.store(0, o);
	voice.m_iRate.store(0, o);
	voice.m_iByteSize.store(0, o);
	voice.m_iPosition.set(0);
	voice.m_uVolume.store(255, o);
	voice.m_uFlag.store(0, o);
	voice.m_iLoops.set(0);
	voice.m_iSampleCount.store(0, o);
	voice.m_pData.store(nullptr, std::memory_order_seq_cst);
}

int32_t HAudioMixerStreamingAudioSource::playSample(int32_t* voiceOut, const HAudioSampleTemplate* sample,
													uint8_t volume, uint8_t flag, int32_t loops) {
	if (!sample || loops < -1 || sample->m_iBits != m_iBits || sample->m_iChannels > m_iChannels ||
		sample->m_iRate != m_iRate) {
		return -2;
	}
	// A sample without channels or bytes per sample has no samples to count,
	// and one without data would leave its voice free while reported busy.
	if (sample->m_iChannels < 1 || sample->m_iBits < 8 || !sample->m_pData) {
		return -2;
	}
	for (int32_t i = 0; i < MAX_VOICES; ++i) {
		HAudioVoice& voice = m_voices[i];
		// Only this thread turns a free voice into a busy one, so a null seen
		// here stays null until the fill below publishes it.
		if (voice.m_pData.load(std::memory_order_seq_cst) != nullptr) {
			continue;
		}
		const std::memory_order o = std::memory_order_release;
		const int32_t           byteSize = sample->m_iByteSize > 0 ? sample->m_iByteSize : 0;
		voice.m_iChannels.store(sample->m_iChannels, o);
		voice.m_iBits.store(sample->m_iBits, o);
		voice.m_iRate.store(sample->m_iRate, o);
		voice.m_iByteSize.store(byteSize, o);
		voice.m_iPosition.set(0);
		voice.m_uVolume.store(volume, o);
		voice.m_uFlag.store(flag, o);
		voice.m_iLoops.set(loops);
		voice.m_iSampleCount.store(byteSize / (sample->m_iBits / 8), o);
		voice.m_bPaused.store(0, o);
		voice.m_pData.store(sample->m_pData, std::memory_order_seq_cst);
		if (voiceOut) {
			*voiceOut = i;
		}
		return 0;
	}
	debugTrace("*WARNING* HAudioMixerStreamingAudioSource::playSample - out of "
			   "voices\n");
	return -1;
}

void HAudioMixerStreamingAudioSource::setVoicePaused(int32_t index, bool paused) {
	if (static_cast<uint32_t>(index) < MAX_VOICES) {
		m_voices[index].m_bPaused.store(paused ? 1 : 0, std::memory_order_release);
	}
}

void HAudioMixerStreamingAudioSource::rewindVoice(int32_t index) {
	if (static_cast<uint32_t>(index) < MAX_VOICES) {
		m_voices[index].m_iPosition.set(0);
	}
}

void HAudioMixerStreamingAudioSource::stopVoice(int32_t index) {
	if (static_cast<uint32_t>(index) >= MAX_VOICES) {
		return;
	}
	HAudioVoice&   voice = m_voices[index];
	const uint8_t* data = voice.m_pData.load(std::memory_order_seq_cst);
	for (;;) {
		if (!data) {
			return; // free already
		}
		if (data == s_clearing) {
			// The audio thread is writing the cleared fields; that is a
			// handful of stores.
			std::this_thread::yield();
			data = voice.m_pData.load(std::memory_order_seq_cst);
			continue;
		}
		if (voice.m_pData.compare_exchange_weak(data, s_clearing, std::memory_order_seq_cst)) {
			break;
		}
	}
	m_clearVoice(voice);
}

void HAudioMixerStreamingAudioSource::setVoiceVolume(int32_t index, int32_t volume) {
	if (static_cast<uint32_t>(index) < MAX_VOICES) {
		m_voices[index].m_uVolume.store(static_cast<uint8_t>(volume), std::memory_order_release);
	}
}

// The voice's pointer once no clear is under way: the audio thread holds
// s_clearing for a handful of stores, and may hand the pointer back (see
// m_finishRun), so a caller that looks for a sample must wait it out.
static const uint8_t* s_settledData(const HAudioVoice& voice) {
	const uint8_t* data = voice.m_pData.load(std::memory_order_seq_cst);
	while (data == s_clearing) {
		std::this_thread::yield();
		data = voice.m_pData.load(std::memory_order_seq_cst);
	}
	return data;
}

int32_t HAudioMixerStreamingAudioSource::isDataPlaying(const void* data) const {
	if (!data) {
		return 0;
	}
	for (const HAudioVoice& voice : m_voices) {
		if (s_settledData(voice) == data) {
			return 1;
		}
	}
	return 0;
}

int32_t HAudioMixerStreamingAudioSource::setMusicStream(int32_t* voiceOut, HStreamingAudioSource* stream,
														int32_t volume) {
	if (stream != m_pMusic.load(std::memory_order_relaxed)) {
		m_uMusicVolume.store(static_cast<uint8_t>(volume), std::memory_order_relaxed);
		m_pMusic.store(stream, std::memory_order_release);
		if (voiceOut) {
			*voiceOut = 0;
		}
	}
	return 0;
}

void HAudioMixerStreamingAudioSource::clearMusicStream() {
	m_pMusic.store(nullptr, std::memory_order_release);
}

void HAudioMixerStreamingAudioSource::stopVoicesUsing(const void* data) {
	if (!data) {
		return;
	}
	for (int32_t i = 0; i < MAX_VOICES; ++i) {
		if (s_settledData(m_voices[i]) == data) {
			stopVoice(i);
		}
	}
}

void HAudioMixerStreamingAudioSource::waitForChunkEnd() const {
	// The stops before this were sequentially consistent stores and the
	// audio thread's entry is a sequentially consistent increment followed
	// by its pointer loads: a mix that starts after this load sees them.
	const uint32_t epoch = m_uChunkEpoch.load(std::memory_order_seq_cst);
	if ((epoch & 1) == 0) {
		return;
	}
	while (m_uChunkEpoch.load(std::memory_order_acquire) == epoch) {
		std::this_thread::yield();
	}
}

bool HAudioMixerStreamingAudioSource::m_takeRun(int32_t index, VoiceRun& run) const {
	const HAudioVoice&      voice = m_voices[index];
	const std::memory_order o = std::memory_order_acquire;
	const uint8_t*          data = voice.m_pData.load(std::memory_order_seq_cst);
	if (!data || data == s_clearing || voice.m_bPaused.load(o)) {
		return false;
	}
	run.index = index;
	run.data = data;
	run.channels = voice.m_iChannels.load(o);
	const int32_t bits = voice.m_iBits.load(o);
	run.sampleCount = voice.m_iSampleCount.load(o);
	run.volume = voice.m_uVolume.load(o);
	run.positionWord = voice.m_iPosition.loadWord(o);
	run.loopsWord = voice.m_iLoops.loadWord(o);
	run.position = HVoiceCounter::valueOf(run.positionWord);
	run.loops = HVoiceCounter::valueOf(run.loopsWord);
	if (voice.m_pData.load(o) != data) {
		return false; // stopped or refilled while being read
	}
	if (run.channels < 1 || run.channels > m_iChannels || bits != m_iBits || run.sampleCount < 0) {
		return false; // fields of a clear under way
	}
	if (run.position < 0 || run.position > run.sampleCount) {
		run.position = run.sampleCount;
	}
	run.ended = false;
	return true;
}

void HAudioMixerStreamingAudioSource::m_finishRun(const VoiceRun& run) {
	HAudioVoice& voice = m_voices[run.index];
	if (run.ended) {
		// The clear is claimed through the pointer first: while it reads
		// s_clearing the main thread can neither stop nor refill the voice.
		// Then the play must still be the one this chunk took; a stop and a
		// replay of the same sample, or a rewind, has bumped the position's
		// generation since, and that play goes on.
		const uint8_t* expected = run.data;
		if (!voice.m_pData.compare_exchange_strong(expected, s_clearing, std::memory_order_seq_cst)) {
			return;
		}
		if (voice.m_iPosition.loadWord(std::memory_order_seq_cst) != run.positionWord) {
			voice.m_pData.store(run.data, std::memory_order_seq_cst);
			return;
		}
		m_clearVoice(voice);
		return;
	}
	// A fill, stop or rewind from the main thread during this chunk wins; the
	// loop count is carried back only with the position it belongs to.
	if (voice.m_iPosition.advance(run.positionWord, run.position)) {
		voice.m_iLoops.advance(run.loopsWord, run.loops);
	}
}

int32_t HAudioMixerStreamingAudioSource::readNextChunk(uint8_t* buffer, int32_t length) {
	if (!buffer || length <= 0) {
		return 0; // nothing written
	}
	m_uChunkEpoch.fetch_add(1, std::memory_order_seq_cst);

	const int32_t bits = m_iBits;
	const int32_t channels = m_iChannels;
	const uint8_t silence = bits == 16 ? 0 : 128;
	int           format = FORMAT_UNSUPPORTED;
	if (channels == 2 && bits == 16) {
		format = FORMAT_STEREO_16;
	} else if (channels == 2 && bits == 8) {
		format = FORMAT_STEREO_8;
	} else if (channels == 1 && bits == 8) {
		format = FORMAT_MONO_8;
	}
	if (format == FORMAT_UNSUPPORTED) {
		debugPrint("readNextChunk: unsupported format %d channels %d bits", channels, bits);
		memset(buffer, silence, static_cast<size_t>(length));
		m_uChunkEpoch.fetch_add(1, std::memory_order_seq_cst);
		return length;
	}

	VoiceRun runs[MAX_VOICES];
	int32_t  runCount = 0;
	for (int32_t i = 0; i < MAX_VOICES; ++i) {
		if (m_takeRun(i, runs[runCount])) {
			++runCount;
		}
	}
	HStreamingAudioSource* music = format == FORMAT_STEREO_16 ? m_pMusic.load(std::memory_order_acquire) : nullptr;
	const int32_t          musicVolume = m_uMusicVolume.load(std::memory_order_relaxed);

	const int32_t frameBytes = channels * (bits / 8);
	const int32_t frames = length / frameBytes;
	const int32_t blockFrames = s_blockSamples / channels;
	int32_t       sums[s_blockSamples];
	int16_t       work[WORK_BUFFER_BYTES / 2];

	for (int32_t done = 0; done < frames;) {
		const int32_t n = frames - done < blockFrames ? frames - done : blockFrames;
		const int32_t samples = n * channels;
		uint8_t*      out = buffer + static_cast<size_t>(done) * frameBytes;

		int32_t base = 0;
		if (music) {
			const bool    mono = music->getChannels() == 1;
			const int32_t asked = mono ? n * 2 : n * 4;
			int32_t       got = music->readNextChunk(reinterpret_cast<uint8_t*>(work), asked);
			got = got < 0 ? 0 : (got > asked ? asked : got);
			int32_t i = 0;
			if (mono) {
				for (const int32_t valid = got / 2; i < valid; ++i) {
					const int32_t v = (work[i] * musicVolume) >> 8;
					sums[2 * i] = v;
					sums[2 * i + 1] = v;
				}
				i *= 2;
			} else {
				for (const int32_t valid = got / 2; i < valid; ++i) {
					sums[i] = (work[i] * musicVolume) >> 8;
				}
			}
			base = i; // what the stream left unwritten is silence
		}
		for (int32_t i = base; i < samples; ++i) {
			sums[i] = silence;
		}

		for (int32_t r = 0; r < runCount; ++r) {
			VoiceRun& run = runs[r];
			if (run.ended) {
				continue;
			}
			sm_mixRun(run, sums, n, channels, bits);
		}

		if (bits == 16) {
			for (int32_t i = 0; i < samples; ++i) {
				s_store16(out + 2 * i, s_clamp(sums[i], -32768, 32767));
			}
		} else {
			for (int32_t i = 0; i < samples; ++i) {
				out[i] = static_cast<uint8_t>(s_clamp(sums[i], 0, 255));
			}
		}
		done += n;
	}
	// A trailing partial frame is silence.
	const int32_t tail = length - frames * frameBytes;
	if (tail > 0) {
		memset(buffer + (length - tail), silence, static_cast<size_t>(tail));
	}
	if (m_bMuted.load(std::memory_order_relaxed)) {
		memset(buffer, silence, static_cast<size_t>(length));
	}
	for (int32_t r = 0; r < runCount; ++r) {
		m_finishRun(runs[r]);
	}
	m_uChunkEpoch.fetch_add(1, std::memory_order_seq_cst);
	return length;
}
