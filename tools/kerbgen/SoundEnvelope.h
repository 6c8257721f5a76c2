// SoundEnvelope: attack, decay, sustain and release of a note's loudness,
// shaped so that every note starts and ends at silence.
#pragma once

class SoundEnvelope {
public:
	SoundEnvelope(float attack, float decay, float sustain, float release);

	int   getLength(int gateFrames) const; // frames until the release ends
	float getLevel(int frame, int gateFrames) const;

private:
	float m_level(float seconds) const; // while the gate is open

	float m_fAttack;  // seconds to full level
	float m_fDecay;   // time constant towards sustain
	float m_fSustain; // 0..1
	float m_fRelease; // seconds from gate end to silence
};
