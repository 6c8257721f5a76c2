// The synthesiser voice: every patch starts and ends at silence without an
// offset, plays the pitch it is given, and filters and seeds its noise.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/kerbgen/SoundInstrument.h"

namespace {

// Every test voice uses this patch: a short attack and release, no decay and full sustain, so
// between the ramps the output is the bare waveform at full level.
SoundInstrument held(SoundWave wave) {
	return SoundInstrument(wave, SoundEnvelope(0.005f, 0.0f, 1.0f, 0.02f));
}

// The average of the samples in [from, to); from must be less than to, or the division is by zero.
double mean(const std::vector<float>& v, size_t from, size_t to) {
	double sum = 0.0;
	for (size_t i = from; i < to; ++i) {
		sum += v[i];
	}
	return sum / static_cast<double>(to - from);
}

// Root mean square of the whole vector; an empty vector divides by zero.
double rms(const std::vector<float>& v) {
	double sum = 0.0;
	for (float s : v) {
		sum += static_cast<double>(s) * s;
	}
	return std::sqrt(sum / static_cast<double>(v.size()));
}

} // namespace

// Each case changes one part of the voice, so an offset or click is traced to pulse width, FM, the
// resonant filter or noise with pitch drop.
TEST(SoundInstrument, EveryPatchStartsAndEndsSilentWithoutOffset) {
	SoundInstrument pulse = held(SW_SQUARE);
	pulse.m_fPulseWidth = 0.25f;
	SoundInstrument fm = held(SW_SINE);
	fm.m_fFmRatio = 3.0f;
	fm.m_fFmIndex = 2.0f;
	SoundInstrument resonant = held(SW_SAW);
	resonant.m_eFilter = SF_LOWPASS;
	resonant.m_fCutoff = 400.0f;
	resonant.m_fCutoffEnv = 3000.0f;
	resonant.m_fResonance = 3.0f;
	SoundInstrument snare = held(SW_TRIANGLE);
	snare.m_fNoise = 0.6f;
	snare.m_fPitchDrop = 12.0f;
	const struct {
		const char*     name;
		SoundInstrument instrument;
	} cases[] = {
		{ "sine", held(SW_SINE) },
		{ "triangle", held(SW_TRIANGLE) },
		{ "square", held(SW_SQUARE) },
		{ "narrow pulse", pulse },
		{ "saw", held(SW_SAW) },
		{ "noise", held(SW_NOISE) },
		{ "fm", fm },
		{ "resonant saw", resonant },
		{ "noisy triangle", snare },
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		// Renders a 22050-frame gate at full level with seed 3; the release follows the gate,
		// which is why the vector must be longer than 22050.
		const std::vector<float> v = c.instrument.render(220.5f, 22050, 1.0f, 3);
		ASSERT_GT(v.size(), 22050u);
		EXPECT_EQ(v.front(), 0.0f);
		// The release must end within 1e-3 of zero, so a sound cut off here does not click.
		EXPECT_LT(std::fabs(v.back()), 1e-3f);
		// A whole number of cycles of the 220.5 Hz note: any offset shows.
		EXPECT_LT(std::fabs(mean(v, 200, 200 + 20000)), 0.02 * rms(v));
		// Even the resonant, noisy and FM cases must stay below full scale on average.
		EXPECT_LT(rms(v), 1.0);
	}
}

TEST(SoundInstrument, PlaysThePitchItIsGiven) {
	const struct {
		SoundWave wave;
		float     freq;
	} cases[] = { { SW_SINE, 441.0f }, { SW_SAW, 110.0f }, { SW_SQUARE, 1760.0f }, { SW_TRIANGLE, 3000.0f } };
	for (const auto& c : cases) {
		SCOPED_TRACE(c.freq);
		// Seed 0 and a one-second gate at 22050 frames per second, so the number of cycles in the
		// first 22050 frames should equal the frequency in Hz.
		const std::vector<float> v = held(c.wave).render(c.freq, 22050, 1.0f, 0);
		int                      rising = 0;
		for (size_t i = 1; i < 22050; ++i) {
			// One negative-to-non-negative crossing per cycle; a count within 2 of freq also
			// catches octave errors in any of the four shapes.
			rising += v[i - 1] < 0.0f && v[i] >= 0.0f;
		}
		EXPECT_NEAR(rising, c.freq, 2.0);
	}
}

TEST(SoundInstrument, FiltersShapeTheNoise) {
	// The energy of the sample-to-sample steps against the signal's: about 2
	// for white noise, far less once the highs are gone, more without the lows.
	const struct {
		SoundFilter filter;
		float       cutoff;
		double      minRatio, maxRatio;
	} cases[] = {
		{ SF_NONE, 0.0f, 1.8, 2.2 },
		{ SF_LOWPASS, 500.0f, 0.0, 0.1 },
		{ SF_BANDPASS, 5000.0f, 0.8, 2.0 },
		{ SF_HIGHPASS, 7000.0f, 2.5, 4.0 },
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.filter);
		SoundInstrument noise = held(SW_NOISE);
		noise.m_eFilter = c.filter;
		noise.m_fCutoff = c.cutoff;
		// Noise ignores the pitch, so 0 Hz is passed; seed 11 keeps the ratio the same on every
		// run.
		const std::vector<float> v = noise.render(0.0f, 22050, 1.0f, 11);
		double                   steps = 0.0, energy = 0.0;
		for (size_t i = 1; i < v.size(); ++i) {
			// For uncorrelated samples the mean squared step is twice the variance, hence about 2;
			// smoothing makes neighbours alike and drives it to 0, and removing lows makes them
			// alternate and pushes it toward 4.
			steps += (v[i] - v[i - 1]) * (v[i] - v[i - 1]);
			energy += v[i] * v[i];
		}
		EXPECT_GT(steps / energy, c.minRatio);
		EXPECT_LT(steps / energy, c.maxRatio);
	}
}

TEST(SoundInstrument, NoiseFollowsItsSeed) {
	const SoundInstrument noise = held(SW_NOISE);
	// The same seed must give the same samples, and another seed other samples.
	EXPECT_EQ(noise.render(0.0f, 500, 1.0f, 5), noise.render(0.0f, 500, 1.0f, 5));
	EXPECT_NE(noise.render(0.0f, 500, 1.0f, 5), noise.render(0.0f, 500, 1.0f, 6));
	// Seed 0 must still produce noise rather than a silent vector of the same length.
	EXPECT_NE(noise.render(0.0f, 500, 1.0f, 0), std::vector<float>(noise.render(0.0f, 500, 1.0f, 0).size(), 0.0f));
}
