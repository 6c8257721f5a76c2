/*
 * Renders one note of a configurable synthesiser voice into a float vector as long as the gate
 * plus the envelope's release. For each sample, render first sums pitch drop, glide and vibrato
 * into an offset in semitones, then runs an oscillator: a plain wave, sine FM, an optional detuned
 * twin, or noise. The result is passed through an optional state-variable filter whose cutoff may
 * sweep, then multiplied by the envelope, velocity and gain.
 */
#include "tools/kerbgen/SoundInstrument.h"

#include <cmath>

#include "tools/kerbgen/SoundBuffer.h"

static const double s_twoPi = 6.283185307179586;

// Band-limited step correction for the saw and square edges, so that high
// notes do not fold back as inharmonic whistles at this low sample rate.
static double s_polyBlep(double t, double dt) {
	if (t < dt) {
		t /= dt;
		// t is the phase and dt the phase step per sample. Within one sample of the jump the
		// correction bends the edge; everywhere else it is 0.
		return t + t - t * t - 1.0;
	}
	if (t > 1.0 - dt) {
		t = (t - 1.0) / dt;
		return t * t + t + t + 1.0;
	}
	return 0.0;
}

static double s_wave(SoundWave wave, double phase, double dt, double pulseWidth) {
	switch (wave) {
		case SW_SINE: return std::sin(s_twoPi * phase);
		case SW_TRIANGLE: return 4.0 * std::fabs(phase - 0.5) - 1.0;
		case SW_SAW: return 2.0 * phase - 1.0 - s_polyBlep(phase, dt);
		case SW_SQUARE: {
			double v = phase < pulseWidth ? 1.0 : -1.0;
			v += s_polyBlep(phase, dt);
			v -= s_polyBlep(std::fmod(phase + 1.0 - pulseWidth, 1.0), dt);
			// A pulse of width w averages 2w - 1, so with w = 0.25 a constant 0.5 is added back to
			// centre it on zero.
			return v - (2.0 * pulseWidth - 1.0); // a narrow pulse would otherwise carry an offset
		}
		case SW_NOISE: break;
	}
	return 0.0;
}

// State-variable filter in the trapezoidal form, stable up to the Nyquist
// frequency however fast its cutoff moves.
namespace {
struct Svf {
	double a1 = 0, a2 = 0, a3 = 0, k = 1.414, ic1 = 0, ic2 = 0;
	void   setup(double cutoff, double q) {
		  // g = tan(π·fc/rate): at 2500 Hz that is about 0.37. The resonance is taken as q, so 0.8
		  // gives k = 1.25.
		  const double g = std::tan(3.141592653589793 * cutoff / SoundBuffer::kRate);
		  k = 1.0 / q;
		  a1 = 1.0 / (1.0 + g * (g + k));
		  a2 = g * a1;
		  a3 = g * a2;
	}
	double run(double v0, SoundFilter mode) {
		const double v3 = v0 - ic2;
		const double v1 = a1 * ic1 + a2 * v3;
		const double v2 = ic2 + a2 * ic1 + a3 * v3;
		ic1 = 2.0 * v1 - ic1;
		ic2 = 2.0 * v2 - ic2;
		switch (mode) {
			case SF_LOWPASS: return v2;
			case SF_BANDPASS: return v1;
			// The low-pass output is v2 and the band-pass output is v1, and the high-pass output
			// is whatever the input has left once both are removed. ic1 and ic2 carry the
			// integrator state from one sample to the next.
			case SF_HIGHPASS: return v0 - k * v1 - v2;
			case SF_NONE: break;
		}
		return v0;
	}
};
} // namespace

SoundInstrument::SoundInstrument(SoundWave wave, const SoundEnvelope& envelope) : m_eWave(wave), m_envelope(envelope) {
}

std::vector<float> SoundInstrument::render(float freq, int gateFrames, float velocity, uint32_t seed) const {
	const int          length = m_envelope.getLength(gateFrames);
	const double       rate = SoundBuffer::kRate;
	const double       nyquistGuard = 0.45 * rate;
	std::vector<float> out(static_cast<size_t>(length));

	uint32_t noise = seed * 2654435761u + 0x9e3779b9u;
	// Xorshift stays at zero forever once it gets there, so a zero state is replaced by 1.
	if (noise == 0) {
		noise = 1;
	}
	double     phase = 0.0, phase2 = 0.0, modPhase = 0.0;
	Svf        filter;
	const bool sweeping = m_fCutoffEnv != 0.0f;
	if (m_eFilter != SF_NONE) {
		filter.setup(std::fmin(m_fCutoff, nyquistGuard), m_fResonance);
	}
	const double detune = std::pow(2.0, m_fDetuneCents / 1200.0);
	// High notes get a gentler modulation: their upper sidebands would pass
	// the Nyquist frequency and fold back as off-key whistles.
	const double fmIndex = m_fFmIndex * std::fmin(1.0, 1500.0 / std::fmax(freq, 1.0f));

	for (int i = 0; i < length; ++i) {
		const double t = i / rate;
		double       semis = 0.0;
		if (m_fPitchDrop != 0.0f) {
			semis += m_fPitchDrop * std::exp(-t / m_fPitchTime);
		}
		if (m_fGlide != 0.0f) {
			// The glide ramps linearly to its full offset over the glide time and is then held.
			semis += m_fGlide * std::fmin(t / m_fGlideTime, 1.0);
		}
		if (m_fVibratoCents != 0.0f && t > m_fVibratoDelay) {
			// The vibrato depth fades in over 0.15 s after its delay, so the note first sounds
			// steady.
			const double fadeIn = std::fmin((t - m_fVibratoDelay) / 0.15, 1.0);
			semis += fadeIn * m_fVibratoCents / 100.0 * std::sin(s_twoPi * m_fVibratoRate * t);
		}
		const double f = freq * std::pow(2.0, semis / 12.0);
		// Capping the step below half a cycle keeps the two correction windows of the phase from
		// overlapping.
		const double dt = std::fmin(f / rate, 0.49);

		double source;
		if (m_eWave == SW_SINE && m_fFmRatio > 0.0f) {
			// The FM index decays exponentially when an FM decay is set; otherwise it stays fixed
			// for the whole note.
			const double index = m_fFmDecay > 0.0f ? fmIndex * std::exp(-t / m_fFmDecay) : fmIndex;
			source = std::sin(s_twoPi * phase + index * std::sin(s_twoPi * modPhase));
			modPhase = std::fmod(modPhase + dt * m_fFmRatio, 1.0);
		} else {
			source = s_wave(m_eWave, phase, dt, m_fPulseWidth);
		}
		if (m_fDetuneCents != 0.0f) {
			// With a detune of 5 cents the twin runs about 0.29 % faster. The two are averaged so
			// the level stays the same.
			source = 0.5 * (source + s_wave(m_eWave, phase2, std::fmin(dt * detune, 0.49), m_fPulseWidth));
			phase2 = std::fmod(phase2 + dt * detune, 1.0);
		}
		phase = std::fmod(phase + dt, 1.0);

		if (m_eWave == SW_NOISE || m_fNoise > 0.0f) {
			noise ^= noise << 13;
			noise ^= noise >> 17;
			noise ^= noise << 5;
			// Maps the 32-bit state to [-1, 1): 0 gives -1 and 2^31 gives 0.
			const double white = static_cast<double>(noise) / 2147483648.0 - 1.0;
			source = m_eWave == SW_NOISE ? white : source * (1.0 - m_fNoise) + white * m_fNoise;
		}

		if (m_eFilter != SF_NONE) {
			// The sweeping cutoff is recomputed only every 8th sample, which saves a tan per
			// sample.
			if (sweeping && (i & 7) == 0) {
				// Velocity also scales the sweep depth. With a cutoff of 700 and a depth of 1400,
				// the filter starts at 2100 Hz and is near 1215 Hz one time constant later, always
				// held between 20 Hz and 9922.5 Hz.
				const double cutoff = m_fCutoff + velocity * m_fCutoffEnv * std::exp(-t / m_fCutoffTime);
				filter.setup(std::fmax(20.0, std::fmin(cutoff, nyquistGuard)), m_fResonance);
			}
			source = filter.run(source, m_eFilter);
		}
		// Samples past the gate still sound, through the envelope's release.
		out[static_cast<size_t>(i)] =
				static_cast<float>(source * m_envelope.getLevel(i, gateFrames) * velocity * m_fGain);
	}
	return out;
}
