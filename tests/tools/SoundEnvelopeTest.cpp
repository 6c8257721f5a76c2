// Note envelopes: silent at both ends, the attack, decay to sustain and the
// release from wherever the level was when the gate closed.
#include <gtest/gtest.h>

#include "tools/kerbgen/SoundBuffer.h"
#include "tools/kerbgen/SoundEnvelope.h"

TEST(SoundEnvelope, RisesHoldsAndReleasesToSilence) {
	const SoundEnvelope env(0.01f, 0.0f, 0.5f, 0.01f); // 220.5-frame attack and release
	const int           gate = 1000;
	const struct {
		int   frame;
		float level;
	} cases[] = {
		{ -1, 0.0f },           { 0, 0.0f },    { 110, 0.5f * 0.5f }, { 221, 0.5f }, { 999, 0.5f }, { 1000, 0.5f },
		{ 1110, 0.5f * 0.25f }, { 1221, 0.0f }, { 5000, 0.0f },
	};
	for (const auto& c : cases) {
		EXPECT_NEAR(env.getLevel(c.frame, gate), c.level, 0.01f) << "frame " << c.frame;
	}
	EXPECT_EQ(env.getLength(gate), gate + 221);
}

TEST(SoundEnvelope, DecaysTowardsSustainAndReleasesFromTheLevelReached) {
	const SoundEnvelope env(0.001f, 0.05f, 0.2f, 0.1f);
	const int           shortGate = 100, longGate = 10000;
	EXPECT_GT(env.getLevel(shortGate - 1, shortGate), 0.9f);        // still near the top
	EXPECT_NEAR(env.getLevel(longGate - 1, longGate), 0.2f, 1e-3f); // settled at sustain
	// A short note's release starts high and falls without a jump.
	float last = env.getLevel(shortGate - 1, shortGate);
	for (int f = shortGate; f < env.getLength(shortGate); ++f) {
		const float now = env.getLevel(f, shortGate);
		EXPECT_LE(now, last + 1e-6f);
		EXPECT_LT(last - now, 0.01f);
		last = now;
	}
	EXPECT_EQ(env.getLevel(env.getLength(shortGate), shortGate), 0.0f);
}

TEST(SoundEnvelope, TooShortTimesAreLengthenedToAvoidClicks) {
	const SoundEnvelope env(0.0f, 0.0f, 1.0f, 0.0f);
	EXPECT_EQ(env.getLevel(0, 100), 0.0f);
	EXPECT_GT(env.getLength(100), 100 + SoundBuffer::kRate / 1000);
	EXPECT_LT(env.getLevel(100, 100) - env.getLevel(101, 100), 0.1f);
}
