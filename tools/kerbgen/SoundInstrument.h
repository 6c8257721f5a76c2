// SoundInstrument: one synthesiser voice (oscillators, noise, a filter, pitch
// and loudness envelopes) that renders a single note into mono samples.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/kerbgen/SoundEnvelope.h"

enum SoundWave { SW_SINE, SW_TRIANGLE, SW_SQUARE, SW_SAW, SW_NOISE };
enum SoundFilter { SF_NONE, SF_LOWPASS, SF_BANDPASS, SF_HIGHPASS };

class SoundInstrument {
public:
	SoundInstrument(SoundWave wave, const SoundEnvelope& envelope);

	// gateFrames is how long the note is held; the result runs on
	// through the release. The seed fixes the noise of this note.
	std::vector<float> render(float freq, int gateFrames, float velocity, uint32_t seed) const;

	// The patch. Times are in seconds, pitches in semitones unless named.
	SoundWave     m_eWave;
	SoundEnvelope m_envelope;
	float         m_fGain = 1.0f;
	float         m_fPulseWidth = 0.5f;  // SW_SQUARE duty cycle
	float         m_fDetuneCents = 0.0f; // a second oscillator this far above; 0: none
	float         m_fFmRatio = 0.0f;     // sine modulator at this multiple of the pitch; 0: none
	float         m_fFmIndex = 0.0f;
	float         m_fFmDecay = 0.0f;   // time constant of the index; 0: constant
	float         m_fPitchDrop = 0.0f; // starts this far above and falls back
	float         m_fPitchTime = 0.02f;
	float         m_fGlide = 0.0f; // slides this far over m_fGlideTime
	float         m_fGlideTime = 0.1f;
	float         m_fVibratoRate = 0.0f; // Hz
	float         m_fVibratoCents = 0.0f;
	float         m_fVibratoDelay = 0.0f;
	float         m_fNoise = 0.0f; // share of white noise in the source, 0..1
	SoundFilter   m_eFilter = SF_NONE;
	float         m_fCutoff = 2000.0f; // Hz
	float         m_fCutoffEnv = 0.0f; // Hz added at the onset, decaying
	float         m_fCutoffTime = 0.1f;
	float         m_fResonance = 0.707f; // filter Q
	float         m_fGate = 1.0f;        // share of a sequenced note's length it is held
	float         m_fFreq = 440.0f;      // pitch of an unpitched hit in a pattern
};
