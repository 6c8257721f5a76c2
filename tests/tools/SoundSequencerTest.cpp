// The step sequencer: note names, where notes start and stop on the grid,
// chords and accents, and patterns it cannot read.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/kerbgen/SoundSequencer.h"

namespace {

SoundInstrument organ() {
	SoundInstrument i(SW_SINE, SoundEnvelope(0.001f, 0.0f, 1.0f, 0.004f)); // 89-frame release
	i.m_fFreq = 1000.0f;
	return i;
}

} // namespace

TEST(SoundSequencer, NoteNames) {
	const struct {
		const char* name;
		bool        ok;
		float       freq;
	} cases[] = {
		{ "A4", true, 440.0f },  { "C4", true, 261.626f }, { "F#4", true, 369.994f }, { "Bb3", true, 233.082f },
		{ "C0", true, 16.352f }, { "B8", true, 7902.13f }, { "Cb5", true, 493.883f }, { "H4", false, 0 },
		{ "C", false, 0 },       { "C#", false, 0 },       { "C44", false, 0 },       { "c4", false, 0 },
		{ "Cx4", false, 0 },     { "C9", false, 0 },       { "", false, 0 },
	};
	for (const auto& c : cases) {
		float freq = -1.0f;
		EXPECT_EQ(SoundSequencer::parseNote(c.name, freq), c.ok) << c.name;
		if (c.ok) {
			EXPECT_NEAR(freq, c.freq, c.freq * 1e-4f) << c.name;
		}
	}
}

TEST(SoundSequencer, NotesStartOnTheirStepAndHoldThroughDashes) {
	// Slots of two 100-frame steps, starting at step 3: the held hit sounds
	// from frame 500 for 400 frames plus its release, the second from 1100.
	const SoundSequencer seq(100);
	SoundBuffer          out(1, 2000);
	ASSERT_TRUE(seq.play(out, organ(), ". x - | . x .", 2, 1.0f, 0.0f, 3));
	auto sounding = [&](int from, int to) {
		float peak = 0.0f;
		for (int f = from; f < to; ++f) {
			peak = std::fmax(peak, std::fabs(out.getSample(f, 0)));
		}
		return peak > 1e-4f;
	};
	EXPECT_FALSE(sounding(0, 501));
	EXPECT_TRUE(sounding(501, 520));
	EXPECT_TRUE(sounding(880, 900));   // still held in its second slot
	EXPECT_FALSE(sounding(990, 1101)); // released, then the rest
	EXPECT_TRUE(sounding(1101, 1120));
	EXPECT_FALSE(sounding(1400, 2000));
}

TEST(SoundSequencer, ChordsSumTheirNotesAndAccentsScaleThem) {
	const SoundSequencer seq(50);
	auto                 play = [&](const char* pattern) {
        SoundBuffer out(1, 400);
        EXPECT_TRUE(seq.play(out, organ(), pattern, 1, 1.0f, 0.0f, 0)) << pattern;
        return out;
	};
	const SoundBuffer chord = play("C5+E5 -"), c = play("C5 -"), e = play("E5 -");
	for (int f = 0; f < 400; ++f) {
		EXPECT_NEAR(chord.getSample(f, 0), c.getSample(f, 0) + e.getSample(f, 0), 1e-6f) << f;
	}
	EXPECT_NEAR(play("C5! -").getPeak(), c.getPeak() * 1.25f, 1e-4f);
	EXPECT_NEAR(play("C5~ -").getPeak(), c.getPeak() * 0.625f, 1e-4f);
	EXPECT_NEAR(play("X").getPeak() / play("x").getPeak(), 1.0f / 0.7f, 1e-4f);
}

TEST(SoundSequencer, APatternWithAnUnreadableTokenPlaysNothing) {
	const SoundSequencer seq(50);
	for (const char* pattern : { "C4 H4", "C4+ -", "C4 y", "x . C#", "E4+G4!+C5" }) {
		SoundBuffer out(1, 1000);
		EXPECT_FALSE(seq.play(out, organ(), pattern, 1, 1.0f, 0.0f, 0)) << pattern;
		EXPECT_EQ(out.getPeak(), 0.0f) << pattern;
	}
}
