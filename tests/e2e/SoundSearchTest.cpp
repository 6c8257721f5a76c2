// The search that finds the game's sounds in a recording of its output.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/SoundSearch.h"

namespace {

// Reproducible noise of the given peak.
std::vector<float> noise(size_t frames, float peak, uint32_t seed) {
	std::vector<float> out(frames);
	for (float& v : out) {
		seed = seed * 1664525u + 1013904223u;
		v = peak * (float(seed >> 8) / float(1u << 24) * 2 - 1);
	}
	return out;
}

TEST(SoundSearch, FindsAMixedInSoundAtItsFrameAndVolume) {
	std::vector<float>       recording = noise(3 * 22050, 2000, 1);
	const std::vector<float> sound = noise(4000, 8000, 2);
	const long               at = 12345;
	for (size_t i = 0; i < sound.size(); ++i) {
		recording[size_t(at) + i] += 0.5f * sound[i];
	}
	const SoundMatch match = SoundSearch(recording, sound.size()).find(sound);
	EXPECT_EQ(match.frame, at);
	EXPECT_NEAR(match.gain, 0.5, 0.05);
	EXPECT_GT(match.score, 0.8);
}

TEST(SoundSearch, ASoundThatIsNotThereScoresLow) {
	const std::vector<float> recording = noise(3 * 22050, 2000, 1);
	const std::vector<float> sound = noise(4000, 8000, 3);
	EXPECT_LT(SoundSearch(recording, sound.size()).find(sound).score, 0.2);
}

TEST(SoundSearch, SilenceMatchesNothing) {
	std::vector<float>       recording(22050, 0.0f);
	const std::vector<float> sound = noise(1000, 8000, 2);
	// A faint copy in the silence, below one step of a sample.
	for (size_t i = 0; i < sound.size(); ++i) {
		recording[5000 + i] = sound[i] * 1e-5f;
	}
	const SoundMatch match = SoundSearch(recording, sound.size()).find(sound);
	EXPECT_EQ(match.frame, -1);
	EXPECT_EQ(match.score, 0);
}

} // namespace
