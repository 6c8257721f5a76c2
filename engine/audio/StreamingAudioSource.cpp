// The format every pull source of sound output carries.
#include "engine/audio/StreamingAudioSource.h"

// Holds the channel, bit and rate format a pull source gets from init, with a mute flag kept
// atomic in relaxed order so both threads may touch it.
HStreamingAudioSource::HStreamingAudioSource() : m_iChannels(0), m_iRate(0), m_iBits(0), m_bMuted(0) {
}

HStreamingAudioSource::~HStreamingAudioSource() {
}

void HStreamingAudioSource::setMuted(bool muted) {
	m_bMuted.store(muted ? 1 : 0, std::memory_order_relaxed);
}

bool HStreamingAudioSource::isMuted() const {
	return m_bMuted.load(std::memory_order_relaxed) != 0;
}

// Bits come before rate here, unlike the field order.
void HStreamingAudioSource::init(int32_t channels, int32_t bits, int32_t rate) {
	m_iChannels = channels;
	m_iBits = bits;
	m_iRate = rate;
}
