// SoundSequencer: a step sequencer that plays text patterns of notes and
// drum hits on an instrument, on a grid of fixed-length steps.
#pragma once

#include <string>

#include "tools/kerbgen/SoundBuffer.h"
#include "tools/kerbgen/SoundInstrument.h"

// A pattern is a list of tokens separated by spaces, one token a grid slot:
//   C5  F#4  Bb3     a note (A4 is 440 Hz); "C4+E4+G4" sounds a chord
//   x  X  o          a hit at the instrument's own pitch: normal, accent, ghost
//   -                the previous note is held through this slot
//   .                silence
//   |                a bar line, for the reader only
// A note may end in "!" (accent) or "~" (soft).
class SoundSequencer {
public:
	explicit SoundSequencer(int stepFrames);

	int getStepFrames() const { return m_iStepFrames; }

	// Each token lasts slotSteps steps; the pattern begins at startStep.
	// False, with nothing played, when a token is not understood.
	bool play(SoundBuffer& out, const SoundInstrument& instrument, const std::string& pattern, int slotSteps,
			  float gain, float pan, int startStep) const;

	static bool parseNote(const std::string& name, float& freq);

private:
	int m_iStepFrames;
};
