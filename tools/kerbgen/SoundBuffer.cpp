/*
 * Keeps audio as one flat float vector, frame after frame with each frame's channels side by side,
 * so sample (frame, channel) sits at frame * channels + channel. Sound is written in with
 * addSample, addMono or mix, shaped with applyEcho and fadeOut, levelled with normalise, and read
 * out as floats or 16-bit PCM. The loop start decides whether writes past the end are dropped or
 * wrapped, so it has to be set before anything is added.
 */
#include "tools/kerbgen/SoundBuffer.h"

#include <cmath>

SoundBuffer::SoundBuffer(int channels, int frames)
	: m_iChannels(channels), m_iFrames(frames), m_iLoopStart(-1),
	  m_samples(static_cast<size_t>(channels) * static_cast<size_t>(frames), 0.0f) {
}

float SoundBuffer::getSample(int frame, int channel) const {
	return m_samples[static_cast<size_t>(frame) * m_iChannels + channel];
}

void SoundBuffer::addSample(int frame, int channel, float value) {
	if (frame < 0) {
		return;
	}
	if (frame >= m_iFrames) {
		if (m_iLoopStart < 0 || m_iLoopStart >= m_iFrames) {
			return;
		}
		// Frames past the end wrap into the looped part. With 100 frames and a loop start of 20,
		// frame 130 lands on 20 + 30 % 80 = 50.
		frame = m_iLoopStart + (frame - m_iFrames) % (m_iFrames - m_iLoopStart);
	}
	m_samples[static_cast<size_t>(frame) * m_iChannels + channel] += value;
}

void SoundBuffer::addMono(int frame, const std::vector<float>& mono, float gain, float pan) {
	if (m_iChannels == 1) {
		for (size_t i = 0; i < mono.size(); ++i) {
			addSample(frame + static_cast<int>(i), 0, mono[i] * gain);
		}
		return;
	}
	// Constant-power pan, so a sound keeps its loudness as it moves across.
	const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
	// Pan -1..1 maps to an angle of 0..π/2. At pan 0 both gains are cos(π/4)·√2 = 1, so a centred
	// sound keeps its gain in each channel; pan -1 puts gain·√2 on the left alone.
	const float left = gain * std::cos(angle) * 1.41421356f;
	const float right = gain * std::sin(angle) * 1.41421356f;
	for (size_t i = 0; i < mono.size(); ++i) {
		addSample(frame + static_cast<int>(i), 0, mono[i] * left);
		addSample(frame + static_cast<int>(i), 1, mono[i] * right);
	}
}

void SoundBuffer::mix(const SoundBuffer& other, float gain) {
	for (int f = 0; f < other.m_iFrames && f < m_iFrames; ++f) {
		for (int c = 0; c < m_iChannels; ++c) {
			// A mono source feeds every channel, and a stereo source mixed into a mono buffer
			// gives only its channel 0. Only the shorter of the two lengths is mixed.
			const int from = other.m_iChannels == 1 ? 0 : c % other.m_iChannels;
			m_samples[static_cast<size_t>(f) * m_iChannels + c] += gain * other.getSample(f, from);
		}
	}
}

void SoundBuffer::applyEcho(int delayFrames, float feedback, float wet) {
	if (delayFrames <= 0 || delayFrames >= m_iFrames) {
		return;
	}
	// On two channels the repeats alternate sides: each one is fed from the
	// other channel's line.
	std::vector<float> line(static_cast<size_t>(delayFrames) * m_iChannels, 0.0f);
	size_t             pos = 0;
	for (int f = 0; f < m_iFrames; ++f) {
		float out[2] = { 0.0f, 0.0f };
		for (int c = 0; c < m_iChannels; ++c) {
			out[c] = line[pos * m_iChannels + c];
		}
		for (int c = 0; c < m_iChannels; ++c) {
			float&      s = m_samples[static_cast<size_t>(f) * m_iChannels + c];
			const float delayed = out[m_iChannels == 2 ? 1 - c : 0];
			// The ring stores this frame's dry sample plus the crossed repeat times feedback, and
			// reads it back delayFrames later. Repeats that would fall past the buffer's end are
			// cut.
			line[pos * m_iChannels + c] = s + delayed * feedback;
			s += out[c] * wet;
		}
		pos = (pos + 1) % static_cast<size_t>(delayFrames);
	}
}

void SoundBuffer::fadeOut(int frames) {
	if (frames > m_iFrames) {
		frames = m_iFrames;
	}
	for (int i = 0; i < frames; ++i) {
		const int   f = m_iFrames - frames + i;
		// The gain falls to exactly 0 on the last frame: over 4 frames it runs 0.75, 0.5, 0.25, 0.
		// A count of zero or less changes nothing.
		const float g = static_cast<float>(frames - 1 - i) / static_cast<float>(frames);
		for (int c = 0; c < m_iChannels; ++c) {
			m_samples[static_cast<size_t>(f) * m_iChannels + c] *= g;
		}
	}
}

float SoundBuffer::getPeak() const {
	float peak = 0.0f;
	for (float s : m_samples) {
		peak = std::fmax(peak, std::fabs(s));
	}
	return peak;
}

void SoundBuffer::normalise(float peak) {
	const float now = getPeak();
	// A silent buffer is left as it is instead of being divided by zero.
	if (now <= 0.0f) {
		return;
	}
	const float g = peak / now;
	for (float& s : m_samples) {
		s *= g;
	}
}

std::vector<int16_t> SoundBuffer::toPcm16() const {
	std::vector<int16_t> pcm(m_samples.size());
	for (size_t i = 0; i < m_samples.size(); ++i) {
		// Full scale 1.0 becomes 32767, and anything beyond ±1 is clamped to the int16 range.
		const float v = std::nearbyint(m_samples[i] * 32767.0f);
		pcm[i] = static_cast<int16_t>(v > 32767.0f ? 32767.0f : (v < -32768.0f ? -32768.0f : v));
	}
	return pcm;
}
