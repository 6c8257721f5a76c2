// HAudioVoice: one mixer voice playing a sample from memory. The main thread
// fills, pauses, re-volumes, rewinds and stops it; the audio thread advances
// it and frees it when its last repetition ends, so every field is atomic and
// the data pointer publishes the rest (see HAudioMixerStreamingAudioSource).
#pragma once

#include <atomic>
#include <cstdint>

// A count both threads write: the main thread sets it (a fill, a stop, a
// rewind), the audio thread carries its advance over a chunk back. The word
// holds the value and, above it, a generation that every set bumps, so the
// audio thread's write-back is one compare-and-swap against the word it read
// at the start of the chunk and can never undo a set made since, even one
// that set the same value.
class HVoiceCounter {
public:
	int32_t  load(std::memory_order order = std::memory_order_seq_cst) const { return valueOf(m_uWord.load(order)); }
	uint64_t loadWord(std::memory_order order = std::memory_order_seq_cst) const { return m_uWord.load(order); }

	void set(int32_t value) {
		uint64_t seen = m_uWord.load(std::memory_order_relaxed);
		while (!m_uWord.compare_exchange_weak(seen, s_pack(generationOf(seen) + 1, value), std::memory_order_seq_cst)) {
		}
	}
	// value, if the word is still the one seen; false when a set came first.
	bool advance(uint64_t seen, int32_t value) {
		return m_uWord.compare_exchange_strong(seen, s_pack(generationOf(seen), value), std::memory_order_seq_cst);
	}

	static int32_t  valueOf(uint64_t word) { return static_cast<int32_t>(static_cast<uint32_t>(word)); }
	static uint32_t generationOf(uint64_t word) { return static_cast<uint32_t>(word >> 32); }

private:
	static uint64_t s_pack(uint32_t generation, int32_t value) {
		return static_cast<uint64_t>(generation) << 32 | static_cast<uint32_t>(value);
	}

	std::atomic<uint64_t> m_uWord{ 0 };
};

struct HAudioVoice {
	std::atomic<const uint8_t*> m_pData; // null while the voice is free (not owned)
	std::atomic<int32_t>        m_iChannels;
	std::atomic<int32_t>        m_iBits;
	std::atomic<int32_t>        m_iRate;
	std::atomic<int32_t>        m_iByteSize;
	std::atomic<uint8_t>        m_bPaused;      // 1 while free or paused
	HVoiceCounter               m_iPosition;    // next single sample; a stereo voice steps by 2
	std::atomic<uint8_t>        m_uVolume;      // 0 to 255
	std::atomic<uint8_t>        m_uFlag;        // the caller's, unused by the mixer
	HVoiceCounter               m_iLoops;       // restarts left; negative = forever
	std::atomic<int32_t>        m_iSampleCount; // byte size / bytes per sample
};
