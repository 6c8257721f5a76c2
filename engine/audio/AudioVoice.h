// HAudioVoice: one mixer voice playing a sample from memory. The main thread
// fills, pauses, re-volumes and stops it; the audio thread advances it and
// frees it when its last repetition ends, so every field is atomic and the
// data pointer publishes the rest (see HAudioMixerStreamingAudioSource).
#pragma once

#include <atomic>
#include <cstdint>

struct HAudioVoice {
	std::atomic<const uint8_t*> m_pData; // null while the voice is free (not owned)
	std::atomic<int32_t>        m_iChannels;
	std::atomic<int32_t>        m_iBits;
	std::atomic<int32_t>        m_iRate;
	std::atomic<int32_t>        m_iByteSize;
	std::atomic<uint8_t>        m_bPaused;      // 1 while free or paused
	std::atomic<int32_t>        m_iPosition;    // next single sample; a stereo voice steps by 2
	std::atomic<uint8_t>        m_uVolume;      // 0 to 255
	std::atomic<uint8_t>        m_uFlag;        // the caller's, unused by the mixer
	std::atomic<int32_t>        m_iLoops;       // restarts left; negative = forever
	std::atomic<int32_t>        m_iSampleCount; // byte size / bytes per sample
};
