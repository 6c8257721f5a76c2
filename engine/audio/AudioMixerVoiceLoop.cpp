// The mixer's per-voice loop: one voice's frames added into a block's sums.
#include "engine/audio/AudioMixerStreamingAudioSource.h"

#include <cstring>

static inline int32_t s_load16(const uint8_t* bytes) {
	int16_t value;
	memcpy(&value, bytes, sizeof(value));
	return value;
}

// The end of one repetition: restart or end. A sample without one whole
// frame ends whatever its loop count, so it cannot spin the audio thread.
static inline bool s_restart(int32_t& position, int32_t& loops, int32_t sampleCount, int32_t channels) {
	if (loops == 0 || sampleCount < channels) {
		return false;
	}
	position = 0;
	if (loops > 0) {
		--loops;
	}
	return true;
}

// Adds frames of one voice into the block's sums; returns with the voice
// advanced, restarted or ended.
template <int OUT_CHANNELS, int BITS>
static void s_mixVoice(int32_t* sums, int32_t frames, int32_t& position, int32_t& loops, bool& ended,
					   const uint8_t* data, int32_t channels, int32_t sampleCount, int32_t volume) {
	int32_t f = 0;
	while (f < frames) {
		int32_t available = (sampleCount - position) / channels;
		if (available <= 0) {
			if (!s_restart(position, loops, sampleCount, channels)) {
				ended = true;
				return;
			}
			continue;
		}
		const int32_t take = available < frames - f ? available : frames - f;
		int32_t*      out = sums + f * OUT_CHANNELS;
		if (BITS == 16) {
			const uint8_t* in = data + static_cast<size_t>(position) * 2;
			if (channels == OUT_CHANNELS) {
				for (int32_t i = 0; i < take * OUT_CHANNELS; ++i) {
					out[i] += (s_load16(in + 2 * i) * volume) >> 8;
				}
			} else {
				for (int32_t i = 0; i < take; ++i) {
					const int32_t v = (s_load16(in + 2 * i) * volume) >> 8;
					out[2 * i] += v;
					out[2 * i + 1] += v;
				}
			}
		} else {
			const uint8_t* in = data + position;
			if (channels == OUT_CHANNELS) {
				for (int32_t i = 0; i < take * OUT_CHANNELS; ++i) {
					out[i] += ((in[i] - 128) * volume) >> 8;
				}
			} else {
				for (int32_t i = 0; i < take; ++i) {
					const int32_t v = ((in[i] - 128) * volume) >> 8;
					out[2 * i] += v;
					out[2 * i + 1] += v;
				}
			}
		}
		f += take;
		position += take * channels;
		if (sampleCount - position < channels && !s_restart(position, loops, sampleCount, channels)) {
			ended = true;
			return;
		}
	}
}

void HAudioMixerStreamingAudioSource::sm_mixRun(VoiceRun& run, int32_t* sums, int32_t frames, int32_t outChannels,
												int32_t bits) {
	if (outChannels == 2 && bits == 16) {
		s_mixVoice<2, 16>(sums, frames, run.position, run.loops, run.ended, run.data, run.channels, run.sampleCount,
						  run.volume);
	} else if (outChannels == 2) {
		s_mixVoice<2, 8>(sums, frames, run.position, run.loops, run.ended, run.data, run.channels, run.sampleCount,
						 run.volume);
	} else {
		s_mixVoice<1, 8>(sums, frames, run.position, run.loops, run.ended, run.data, run.channels, run.sampleCount,
						 run.volume);
	}
}
