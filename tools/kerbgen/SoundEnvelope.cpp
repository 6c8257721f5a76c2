#include "tools/kerbgen/SoundEnvelope.h"

#include <cmath>

#include "tools/kerbgen/SoundBuffer.h"

// An attack shorter than a millisecond would start a note with a click.
static const float s_minAttack = 0.001f;
static const float s_minRelease = 0.004f;

SoundEnvelope::SoundEnvelope(float attack, float decay, float sustain, float release)
	: m_fAttack(std::fmax(attack, s_minAttack)), m_fDecay(decay), m_fSustain(sustain),
	  m_fRelease(std::fmax(release, s_minRelease)) {
}

int SoundEnvelope::getLength(int gateFrames) const {
	return gateFrames + static_cast<int>(std::ceil(m_fRelease * SoundBuffer::kRate));
}

float SoundEnvelope::m_level(float t) const {
	// Without a decay the attack rises straight to the sustain level; rising
	// to full level first would drop to the sustain in one step.
	const float top = m_fDecay <= 0.0f ? m_fSustain : 1.0f;
	if (t < m_fAttack) {
		// A raised-sine rise: no corner at either end of the attack.
		return top * (0.5f - 0.5f * std::cos(3.14159265f * t / m_fAttack));
	}
	if (m_fDecay <= 0.0f) {
		return m_fSustain;
	}
	return m_fSustain + (1.0f - m_fSustain) * std::exp(-(t - m_fAttack) / m_fDecay);
}

float SoundEnvelope::getLevel(int frame, int gateFrames) const {
	const float rate = static_cast<float>(SoundBuffer::kRate);
	if (frame < 0) {
		return 0.0f;
	}
	if (frame < gateFrames) {
		return m_level(frame / rate);
	}
	const float r = (frame - gateFrames) / rate / m_fRelease;
	if (r >= 1.0f) {
		return 0.0f;
	}
	return m_level(gateFrames / rate) * (1.0f - r) * (1.0f - r);
}
