/*
 * Composes each effect by replacing the caller's buffer with a fresh one of fixed length and
 * channel count, then layering notes into it. Some notes are placed directly with s_note; others
 * are played as patterns through a SoundSequencer built from a frame count. Layers that need an
 * echo are first rendered into a separate buffer, echoed there, and mixed in at gain 1, so the
 * layers added afterwards stay dry. Most effects end with s_finish, so the gains given to each
 * layer only set their balance, not the final level.
 */
#include "tools/kerbgen/SoundEffects.h"

#include "tools/kerbgen/SoundPatches.h"
#include "tools/kerbgen/SoundSequencer.h"

static const float s_peak = 0.708f; // -3 dBFS

// Rounds seconds to the nearest frame: 0.035 s is 771.75 frames, which becomes 772.
static int s_frames(float seconds) {
	return static_cast<int>(seconds * SoundBuffer::kRate + 0.5f);
}

static void s_note(SoundBuffer& out, const SoundInstrument& instrument, float startSeconds, float freq,
				   float gateSeconds, float gain, float pan) {
	const int start = s_frames(startSeconds);
	// Each note plays at velocity 1 and seeds its noise with its start frame. Notes at different
	// starts therefore get different noise, yet every run produces the same bytes.
	out.addMono(start, instrument.render(freq, s_frames(gateSeconds), 1.0f, static_cast<uint32_t>(start)), gain, pan);
}

// Ends a one-shot at silence and at the common level.
static void s_finish(SoundBuffer& out, float fadeSeconds) {
	out.fadeOut(s_frames(fadeSeconds));
	// Normalising after the fade measures the peak on the final shape. Every effect that ends here
	// therefore peaks at s_peak whatever its layer gains.
	out.normalise(s_peak);
}

bool composeSplash(SoundBuffer& out) {
	out = SoundBuffer(2, s_frames(2.8f));
	const SoundSequencer seq(s_frames(0.07f));
	SoundBuffer          bells(2, out.getFrames());
	// The && chain stops playing patterns after the first one that fails. The buffer is still
	// finished, and false is returned.
	bool                 ok = seq.play(bells, bellPatch(3.0f, 1.8f, 0.35f), "C5 G5 C6 E6 G6 C7!", 1, 0.5f, -0.3f, 0) &&
			seq.play(bells, bellPatch(2.0f, 1.0f, 0.5f), ". G4 C5 E5 G5 C6", 1, 0.3f, 0.35f, 0);
	// The echo reaches only the bells; the whoosh, pad and lead are added to out afterwards and
	// stay dry.
	bells.applyEcho(s_frames(0.15f), 0.35f, 0.4f);
	out.mix(bells, 1.0f);

	// A rising breath of noise under the sweep.
	SoundInstrument whoosh(SW_NOISE, SoundEnvelope(0.35f, 0.0f, 1.0f, 0.25f));
	whoosh.m_eFilter = SF_BANDPASS;
	whoosh.m_fCutoff = 600.0f;
	whoosh.m_fResonance = 1.5f;
	// This copy keeps every setting of the whoosh except its higher band, so the two noise notes
	// differ only in colour.
	SoundInstrument rising = whoosh;
	rising.m_fCutoff = 2500.0f;
	// Noise ignores pitch, so these notes are given a frequency of 0.
	s_note(out, whoosh, 0.0f, 0.0f, 0.4f, 0.25f, -0.2f);
	s_note(out, rising, 0.05f, 0.0f, 0.35f, 0.15f, 0.2f);

	ok = ok &&
			seq.play(out, padPatch(0.25f, 0.7f), ". . . . . C4+E4+G4+C5 - - - - - - - - - - - - - - - - - - - -", 1,
					 0.16f, 0.0f, 0);
	ok = ok && seq.play(out, leadPatch(), ". . . . . C6 - - - - - - - - - - G6~ - - - - - - -", 1, 0.18f, 0.1f, 0);
	s_finish(out, 0.3f);
	return ok;
}

bool composeKlaxon(SoundBuffer& out) {
	// Two tones a fifth apart, 0.6 s for the pair. The loop wraps any tail
	// back to the start, so the sample repeats without a seam.
	out = SoundBuffer(1, s_frames(0.6f));
	// With a loop start of 0, release tails past 0.6 s land back at the start of the buffer.
	out.setLoopStart(0);
	SoundInstrument horn(SW_SQUARE, SoundEnvelope(0.008f, 0.0f, 1.0f, 0.03f));
	horn.m_fDetuneCents = 5.0f;
	horn.m_eFilter = SF_LOWPASS;
	horn.m_fCutoff = 2500.0f;
	horn.m_fResonance = 0.8f;
	float high = 0.0f, low = 0.0f;
	// Parses the note names into frequencies in Hz, which s_note then places at 0 s and 0.3 s.
	SoundSequencer::parseNote("B5", high);
	SoundSequencer::parseNote("E5", low);
	s_note(out, horn, 0.0f, high, 0.22f, 0.5f, 0.0f);
	s_note(out, horn, 0.3f, low, 0.22f, 0.5f, 0.0f);
	// There is no fade-out here, only normalise, so the wrapped tails carry across the loop point
	// unchanged.
	out.normalise(s_peak);
	return true;
}

bool composeLevelUp(SoundBuffer& out) {
	out = SoundBuffer(2, s_frames(2.0f));
	const SoundSequencer seq(s_frames(0.09f));
	SoundBuffer          tune(2, out.getFrames());
	bool                 ok = seq.play(tune, leadPatch(), "C5 E5 G5 C6! - - - - - - - -", 1, 0.4f, 0.15f, 0) &&
			seq.play(tune, bellPatch(3.0f, 1.5f, 0.3f), "C6 E6 G6 C7 . . . . E7~ . G7~ .", 1, 0.25f, -0.35f, 0);
	tune.applyEcho(s_frames(0.18f), 0.3f, 0.3f);
	out.mix(tune, 1.0f);

	SoundInstrument bass(SW_TRIANGLE, SoundEnvelope(0.004f, 0.3f, 0.5f, 0.3f));
	SoundInstrument snare(SW_NOISE, SoundEnvelope(0.001f, 0.06f, 0.0f, 0.05f));
	snare.m_eFilter = SF_BANDPASS;
	snare.m_fCutoff = 3000.0f;
	ok = ok && seq.play(out, padPatch(0.03f, 0.5f), ". . . C4+E4+G4+C5 - - - - - - - -", 1, 0.14f, 0.0f, 0);
	ok = ok && seq.play(out, bass, ". . . C3 - - - - - - - -", 1, 0.45f, 0.0f, 0);
	ok = ok && seq.play(out, snare, "o o x X", 1, 0.25f, 0.0f, 0);
	s_finish(out, 0.3f);
	return ok;
}

bool composeGameOver(SoundBuffer& out) {
	// A slow slide down by semitones, each note opening like a muted horn,
	// the last one held with a wobble: sorry, but not harsh.
	out = SoundBuffer(2, s_frames(2.6f));
	const SoundSequencer seq(s_frames(0.16f));
	SoundInstrument      horn(SW_SAW, SoundEnvelope(0.02f, 0.3f, 0.7f, 0.25f));
	horn.m_eFilter = SF_LOWPASS;
	horn.m_fCutoff = 700.0f;
	horn.m_fCutoffEnv = 1400.0f;
	horn.m_fCutoffTime = 0.12f;
	horn.m_fResonance = 2.0f;
	horn.m_fGate = 0.9f;
	// The last note is a copy of the horn. It adds a vibrato that starts after 0.15 s and a glide
	// of half a semitone down over one second.
	SoundInstrument last = horn;
	last.m_fVibratoRate = 6.0f;
	last.m_fVibratoCents = 35.0f;
	last.m_fVibratoDelay = 0.15f;
	last.m_fGlide = -0.5f;
	last.m_fGlideTime = 1.0f;
	SoundInstrument bass(SW_TRIANGLE, SoundEnvelope(0.02f, 0.4f, 0.6f, 0.3f));
	bass.m_fGate = 0.9f;

	SoundBuffer tune(2, out.getFrames());
	bool        ok = seq.play(tune, horn, "G4 - F#4 - F4 - . . . . . . . .", 1, 0.5f, 0.1f, 0) &&
			seq.play(tune, last, ". . . . . . E4 - - - - - - - -", 1, 0.5f, 0.1f, 0);
	tune.applyEcho(s_frames(0.22f), 0.25f, 0.25f);
	out.mix(tune, 1.0f);
	// The bass goes straight into out, so the echo applied to tune never reaches it.
	ok = ok && seq.play(out, bass, "G2 - F#2 - F2 - E2 - - - - - - - -", 1, 0.4f, -0.1f, 0);
	s_finish(out, 0.3f);
	return ok;
}

bool composeOneMoreToGo(SoundBuffer& out) {
	out = SoundBuffer(1, s_frames(0.8f));
	const SoundSequencer seq(s_frames(0.14f));
	const bool           ok = seq.play(out, bellPatch(2.0f, 2.0f, 0.35f), "G5 C6!", 1, 0.5f, 0.0f, 0) &&
			seq.play(out, bellPatch(1.0f, 0.3f, 0.3f), "G6~ C7~", 1, 0.2f, 0.0f, 0);
	s_finish(out, 0.1f);
	return ok;
}

bool composeBlocked(SoundBuffer& out) {
	// "Uh-uh": two short muted buzzes, the second lower.
	out = SoundBuffer(1, s_frames(0.35f));
	SoundInstrument buzz(SW_SQUARE, SoundEnvelope(0.003f, 0.08f, 0.3f, 0.04f));
	buzz.m_eFilter = SF_LOWPASS;
	buzz.m_fCutoff = 700.0f;
	buzz.m_fCutoffEnv = 1200.0f;
	buzz.m_fCutoffTime = 0.05f;
	buzz.m_fResonance = 1.5f;
	buzz.m_fPitchDrop = 2.0f;
	const SoundSequencer seq(s_frames(0.12f));
	const bool           ok = seq.play(out, buzz, "D3 A2", 1, 0.6f, 0.0f, 0);
	s_finish(out, 0.05f);
	return ok;
}

bool composeBeanBurst(SoundBuffer& out) {
	// Heavier than a candy: a thump, a resonant squelch closing down and a
	// low bubble that sinks.
	out = SoundBuffer(1, s_frames(0.6f));
	SoundInstrument thump(SW_SINE, SoundEnvelope(0.001f, 0.15f, 0.0f, 0.1f));
	// The thump starts 12 semitones (an octave) above 90 Hz, at 180 Hz, and falls back with a 0.04
	// s time constant.
	thump.m_fPitchDrop = 12.0f;
	thump.m_fPitchTime = 0.04f;
	SoundInstrument squelch(SW_NOISE, SoundEnvelope(0.002f, 0.2f, 0.0f, 0.1f));
	squelch.m_eFilter = SF_LOWPASS;
	squelch.m_fCutoff = 300.0f;
	// At velocity 1 the squelch's cutoff starts at 300 + 3000 = 3300 Hz and closes towards 300 Hz
	// with a 0.08 s time constant.
	squelch.m_fCutoffEnv = 3000.0f;
	squelch.m_fCutoffTime = 0.08f;
	squelch.m_fResonance = 3.0f;
	SoundInstrument bubble = bellPatch(1.5f, 2.0f, 0.25f);
	// The bubble slides 5 semitones down over 0.3 s, from 220 Hz to about 165 Hz.
	bubble.m_fGlide = -5.0f;
	bubble.m_fGlideTime = 0.3f;
	s_note(out, thump, 0.0f, 90.0f, 0.1f, 0.8f, 0.0f);
	s_note(out, squelch, 0.0f, 0.0f, 0.15f, 0.35f, 0.0f);
	s_note(out, bubble, 0.02f, 220.0f, 0.2f, 0.45f, 0.0f);
	s_finish(out, 0.05f);
	return true;
}

bool composeCandyCane(SoundBuffer& out) {
	// A magic sparkle: a fast glissando of bells over a soft chord.
	out = SoundBuffer(2, s_frames(1.1f));
	const SoundSequencer seq(s_frames(0.05f));
	SoundBuffer          sparkle(2, out.getFrames());
	// The two bell lines alternate steps and sit hard left and hard right.
	bool ok = seq.play(sparkle, bellPatch(3.0f, 1.2f, 0.3f), "C6 . E6 . A6 . D7 . G7~", 1, 0.35f, -0.5f, 0) &&
			seq.play(sparkle, bellPatch(3.0f, 1.2f, 0.3f), ". D6 . G6 . C7 . E7 . A7~", 1, 0.35f, 0.5f, 0);
	sparkle.applyEcho(s_frames(0.12f), 0.35f, 0.4f);
	out.mix(sparkle, 1.0f);
	SoundInstrument shimmer(SW_SINE, SoundEnvelope(0.1f, 0.3f, 0.6f, 0.35f));
	shimmer.m_fVibratoRate = 7.0f;
	shimmer.m_fVibratoCents = 10.0f;
	// The chord goes in after the echo, so it stays dry under the echoed sparkle.
	ok = ok && seq.play(out, shimmer, "C5+G5+E6 - - - - - - - - -", 1, 0.08f, 0.0f, 0);
	s_finish(out, 0.1f);
	return ok;
}

bool composeClick(SoundBuffer& out) {
	// A dry wooden tick, short enough to repeat every 60 ms during the time
	// bonus count without overlapping itself.
	out = SoundBuffer(1, s_frames(0.035f));
	SoundInstrument wood(SW_SINE, SoundEnvelope(0.001f, 0.008f, 0.0f, 0.012f));
	// At 1750 Hz the FM index is scaled by 1500 / 1750, so 1.2 becomes about 1.03. It then decays
	// with a 5 ms time constant.
	wood.m_fFmRatio = 1.48f;
	wood.m_fFmIndex = 1.2f;
	wood.m_fFmDecay = 0.005f;
	wood.m_fPitchDrop = 7.0f;
	wood.m_fPitchTime = 0.004f;
	// The tick starts 7 semitones up, near 2620 Hz, and drops to 1750 Hz within a few
	// milliseconds.
	s_note(out, wood, 0.0f, 1750.0f, 0.012f, 0.8f, 0.0f);
	s_finish(out, 0.004f);
	return true;
}

bool composeGuiClick(SoundBuffer& out) {
	// A soft rising bubble pop, rounder than the tile tick.
	out = SoundBuffer(1, s_frames(0.06f));
	SoundInstrument pop(SW_SINE, SoundEnvelope(0.001f, 0.02f, 0.0f, 0.02f));
	// The pop slides up 5 semitones in 30 ms, from 900 Hz to about 1200 Hz.
	pop.m_fGlide = 5.0f;
	pop.m_fGlideTime = 0.03f;
	SoundInstrument tick = pop;
	tick.m_fFmRatio = 2.0f;
	tick.m_fFmIndex = 1.0f;
	tick.m_fFmDecay = 0.003f;
	s_note(out, pop, 0.0f, 900.0f, 0.02f, 0.8f, 0.0f);
	// The tick is only 4 ms of gate at low gain, so it adds an edge to the start of the pop.
	s_note(out, tick, 0.0f, 2400.0f, 0.004f, 0.15f, 0.0f);
	s_finish(out, 0.005f);
	return true;
}

bool composeBurst(SoundBuffer& out) {
	// A candy pop followed by a rising spray of sparkles.
	out = SoundBuffer(1, s_frames(0.45f));
	SoundInstrument pop(SW_SINE, SoundEnvelope(0.001f, 0.05f, 0.0f, 0.05f));
	// The pop rises a full octave, from 420 Hz to 840 Hz, in 60 ms.
	pop.m_fGlide = 12.0f;
	pop.m_fGlideTime = 0.06f;
	SoundInstrument crunch(SW_NOISE, SoundEnvelope(0.001f, 0.06f, 0.0f, 0.05f));
	crunch.m_eFilter = SF_BANDPASS;
	crunch.m_fCutoff = 3000.0f;
	s_note(out, pop, 0.0f, 420.0f, 0.05f, 0.7f, 0.0f);
	s_note(out, crunch, 0.0f, 0.0f, 0.04f, 0.3f, 0.0f);
	const SoundSequencer seq(s_frames(0.04f));
	const bool           ok = seq.play(out, bellPatch(3.0f, 1.0f, 0.15f), ". G6 C7 E7 G7~", 1, 0.3f, 0.0f, 0);
	// A 10 ms fade is enough here because the sparkles already ring out within the 0.45 s buffer.
	s_finish(out, 0.01f);
	return ok;
}
