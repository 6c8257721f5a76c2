// The mixing canvas: placing samples, loop wrap-around, panning, the echo
// and the level controls.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/kerbgen/SoundBuffer.h"

TEST(SoundBuffer, SamplesPastTheEndWrapToTheLoopStartOrAreDropped) {
	SoundBuffer open(1, 10);
	open.addSample(-1, 0, 1.0f);
	open.addSample(10, 0, 1.0f);
	EXPECT_EQ(open.getPeak(), 0.0f);

	SoundBuffer looped(1, 10);
	looped.setLoopStart(4);
	looped.addSample(10, 0, 1.0f); // one past the end: the loop start
	looped.addSample(15, 0, 2.0f); // the loop is 6 frames long
	looped.addSample(22, 0, 3.0f); // twice round
	EXPECT_EQ(looped.getSample(4, 0), 1.0f + 3.0f);
	EXPECT_EQ(looped.getSample(9, 0), 2.0f);
	EXPECT_EQ(looped.getSample(3, 0), 0.0f);
}

TEST(SoundBuffer, PanKeepsLoudnessAcrossTheField) {
	const std::vector<float> one = { 1.0f };
	const struct {
		float pan, left, right;
	} cases[] = {
		{ -1.0f, 1.41421f, 0.0f }, { 0.0f, 1.0f, 1.0f }, { 1.0f, 0.0f, 1.41421f }, { 0.5f, 0.541196f, 1.306563f }
	};
	for (const auto& c : cases) {
		SoundBuffer s(2, 1);
		s.addMono(0, one, 1.0f, c.pan);
		EXPECT_NEAR(s.getSample(0, 0), c.left, 1e-4) << c.pan;
		EXPECT_NEAR(s.getSample(0, 1), c.right, 1e-4) << c.pan;
	}
	SoundBuffer mono(1, 2);
	mono.addMono(1, one, 0.5f, -1.0f);
	EXPECT_EQ(mono.getSample(1, 0), 0.5f);
}

TEST(SoundBuffer, EchoRepeatsFadeAndAlternateSides) {
	SoundBuffer s(2, 40);
	s.addSample(0, 0, 1.0f);
	s.applyEcho(10, 0.5f, 0.25f);
	EXPECT_FLOAT_EQ(s.getSample(0, 0), 1.0f);
	EXPECT_FLOAT_EQ(s.getSample(10, 0), 0.25f);        // first repeat on its own side
	EXPECT_FLOAT_EQ(s.getSample(20, 1), 0.25f * 0.5f); // then across
	EXPECT_FLOAT_EQ(s.getSample(30, 0), 0.25f * 0.25f);
	EXPECT_FLOAT_EQ(s.getSample(20, 0), 0.0f);
	EXPECT_FLOAT_EQ(s.getSample(10, 1), 0.0f);
}

TEST(SoundBuffer, NormaliseAndFade) {
	SoundBuffer s(2, 4);
	s.addSample(1, 1, -0.2f);
	s.addSample(2, 0, 0.1f);
	s.normalise(0.708f);
	EXPECT_FLOAT_EQ(s.getPeak(), 0.708f);
	EXPECT_FLOAT_EQ(s.getSample(2, 0), 0.354f);

	SoundBuffer silent(1, 8);
	silent.normalise(0.708f); // nothing to scale: stays silent, no division by zero
	EXPECT_EQ(silent.getPeak(), 0.0f);

	SoundBuffer tone(1, 8);
	for (int f = 0; f < 8; ++f) {
		tone.addSample(f, 0, 1.0f);
	}
	tone.fadeOut(4);
	EXPECT_EQ(tone.getSample(3, 0), 1.0f);
	EXPECT_EQ(tone.getSample(7, 0), 0.0f);
	EXPECT_LT(tone.getSample(6, 0), tone.getSample(5, 0));
}
