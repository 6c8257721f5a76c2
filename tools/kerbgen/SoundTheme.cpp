/*
 * Writes the whole theme into one stereo buffer. Each voice's pattern is built bar by bar from the
 * harmony, melody and drum tables, then played on its own patch through one SoundSequencer on a
 * shared grid of 2063-frame steps. The melody is rendered into a separate buffer so that only it
 * gets the echo before being mixed in, and the finished mix is normalised. s_harmony and s_melody
 * must each hold exactly s_bars rows, because every builder indexes them by bar.
 */
#include "tools/kerbgen/SoundTheme.h"

#include <string>

#include "tools/kerbgen/SoundPatches.h"
#include "tools/kerbgen/SoundSequencer.h"

// 160 BPM in 4/4 on a sixteenth-note grid: 2063 frames a step, so the two
// intro bars are exactly the loop start long.
static const int s_stepFrames = 2063;
static const int s_barSteps = 16;
static const int s_introBars = 2;
static const int s_bodyBars = 16;
static const int s_bars = s_introBars + s_bodyBars;
// Changing the tempo, the bar length or the intro length breaks the build here until
// kThemeLoopStart is changed to match: 2 × 16 × 2063 = 66016.
static_assert(s_introBars * s_barSteps * s_stepFrames == kThemeLoopStart, "the intro must end at the loop start");

// The intro is the last two bars of the body, the first of them without
// bass and with lighter drums. So the jump from the end back to the loop
// start lands where the intro would have led, with the same notes still
// ringing and the same echoes still sounding.
namespace {
struct Chord {
	int bass; // MIDI note
	int pad[3];
	int arp[4];
};
} // namespace

// The notes are MIDI numbers, printed by s_noteName: 60 gives 60 % 12 = 0, "C", and octave 60 / 12
// − 1 = 4, so "C4".
static const Chord s_C = { 48, { 60, 64, 67 }, { 72, 76, 79, 84 } };
static const Chord s_Am = { 45, { 60, 64, 69 }, { 69, 72, 76, 81 } };
static const Chord s_F = { 41, { 60, 65, 69 }, { 69, 72, 77, 81 } };
static const Chord s_G = { 43, { 59, 62, 67 }, { 67, 71, 74, 79 } };
static const Chord s_Em = { 40, { 59, 64, 67 }, { 67, 71, 76, 79 } };
static const Chord s_Dm = { 50, { 62, 65, 69 }, { 69, 74, 77, 81 } };

// Two chords a bar, one for each half.
static const Chord* const s_harmony[s_bars][2] = {
	{ &s_F, &s_F },   { &s_G, &s_G },                                     // intro
	{ &s_C, &s_C },   { &s_Am, &s_Am }, { &s_F, &s_F },   { &s_G, &s_G }, // A
	{ &s_C, &s_C },   { &s_Am, &s_Am }, { &s_F, &s_G },   { &s_C, &s_C },
	{ &s_F, &s_F },   { &s_G, &s_G },   { &s_Em, &s_Em }, { &s_Am, &s_Am }, // B
	{ &s_Dm, &s_Dm }, { &s_G, &s_G },   { &s_F, &s_F },   { &s_G, &s_G },
};

// The tune, eighth notes.
static const char* const s_melody[s_bars] = {
	"C6 - A5 - F5 - A5 -", "G5 - D5 - B4 - D5 -", "C5 - E5 - G5 - E5 G5", "A5 - - - G5 - E5 -",  "F5 - A5 - C6 - A5 -",
	"G5 - - - B4 - D5 -",  "C5 - E5 - G5 - C6 -", "B5 - A5 - E5 - C5 -",  "A5 - F5 - G5 - D5 -", "C5 - - - - - . .",
	"A4 - C5 - F5 - - A5", "- - G5 - D5 - B4 -",  "E5 - G5 - B5 - G5 -",  "A5 - - - E5 - C5 -",  "D5 - F5 - A5 - F5 -",
	"G5 - B5 - D6 - B5 -", "C6 - A5 - F5 - A5 -", "G5 - D5 - B4 - D5 -",
};

// Drums, sixteenth notes: the first intro bar, an ordinary bar, and the
// fill that ends the intro and the body.
enum { DRUM_INTRO, DRUM_GROOVE, DRUM_FILL };
// Each drum table is indexed by DRUM_INTRO, DRUM_GROOVE or DRUM_FILL, and each row has 16 tokens,
// one bar at one step per slot.
static const char* const s_kick[3] = {
	"X . . . . . . . x . . . . . . .",
	"X . . . . . . . x . . x . . . .",
	"X . . . . . . . x . . . . . . .",
};
static const char* const s_snare[3] = {
	". . . . . . . . . . . . . . . .",
	". . . . x . . . . . . . x . . .",
	". . . . x . . . x . o x x o X X",
};
static const char* const s_hat[3] = {
	"o . o . o . o . o . o . o . o .",
	"x . o . x . o . x . o . x . o o",
	"x . o . x . o . x . . . . . . .",
};

// Only MIDI 12 to 119 gives the single octave digit 0 to 8 that parseNote accepts; 69 gives "A4",
// which is 440 Hz.
static std::string s_noteName(int midi) {
	static const char* const s_names[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
	return std::string(s_names[midi % 12]) + static_cast<char>('0' + midi / 12 - 1);
}

static std::string s_chordName(const int (&notes)[3]) {
	return s_noteName(notes[0]) + "+" + s_noteName(notes[1]) + "+" + s_noteName(notes[2]);
}

// Bar 1, the end of the intro, and the last bar share the fill, so the drums around the loop point
// match.
static int s_drumKind(int bar) {
	if (bar == 0) {
		return DRUM_INTRO;
	}
	return bar == 1 || bar == s_bars - 1 ? DRUM_FILL : DRUM_GROOVE;
}

// Eight tokens at two steps each fill one bar. For C (48) in both halves this gives "C3 - C4 C3 .
// C3 G3 C4".
static std::string s_bassBar(int bar) {
	const int a = s_harmony[bar][0]->bass;
	const int b = s_harmony[bar][1]->bass;
	return s_noteName(a) + " - " + s_noteName(a + 12) + " " + s_noteName(a) + " . " + s_noteName(b) + " " +
			s_noteName(b + 7) + " " + s_noteName(b + 12) + " ";
}

static std::string s_padBar(int bar) {
	const Chord* a = s_harmony[bar][0];
	const Chord* b = s_harmony[bar][1];
	// This compares pointers, so a chord is held for all eight slots only when both halves name
	// the same table entry.
	if (a == b) {
		return s_chordName(a->pad) + " - - - - - - - ";
	}
	return s_chordName(a->pad) + " - - - " + s_chordName(b->pad) + " - - - ";
}

static std::string s_arpBar(int bar) {
	// i / 4 picks the chord of the half, and the order climbs 0 1 2 3 and then turns back. The
	// eighth note gets "~" so it is played soft.
	static const int s_order[8] = { 0, 1, 2, 3, 2, 1, 2, 3 };
	std::string      out;
	for (int i = 0; i < 8; ++i) {
		out += s_noteName(s_harmony[bar][i / 4]->arp[s_order[i]]) + (i == 7 ? "~ " : " ");
	}
	return out;
}

static SoundInstrument s_lead() {
	SoundInstrument i = leadPatch();
	i.m_fVibratoRate = 5.5f;
	i.m_fVibratoCents = 15.0f;
	i.m_fVibratoDelay = 0.2f;
	return i;
}

static SoundInstrument s_bass() {
	SoundInstrument i(SW_SAW, SoundEnvelope(0.003f, 0.18f, 0.45f, 0.05f));
	i.m_eFilter = SF_LOWPASS;
	i.m_fCutoff = 450.0f;
	i.m_fCutoffEnv = 1300.0f;
	i.m_fCutoffTime = 0.07f;
	i.m_fResonance = 1.1f;
	i.m_fGate = 0.85f;
	return i;
}

static SoundInstrument s_kickDrum() {
	SoundInstrument i(SW_SINE, SoundEnvelope(0.001f, 0.16f, 0.0f, 0.05f));
	i.m_fFreq = 52.0f;
	i.m_fPitchDrop = 26.0f;
	i.m_fPitchTime = 0.025f;
	// With one-step slots, the gate holds each hit for 2 × 2063 = 4126 frames, past the next
	// sixteenth.
	i.m_fGate = 2.0f;
	return i;
}

static SoundInstrument s_snareDrum() {
	SoundInstrument i(SW_TRIANGLE, SoundEnvelope(0.001f, 0.09f, 0.0f, 0.06f));
	i.m_fFreq = 185.0f;
	i.m_fPitchDrop = 5.0f;
	i.m_fPitchTime = 0.03f;
	i.m_fNoise = 0.65f;
	i.m_eFilter = SF_LOWPASS;
	i.m_fCutoff = 7000.0f;
	i.m_fGate = 1.5f;
	return i;
}

static SoundInstrument s_hiHat() {
	SoundInstrument i(SW_NOISE, SoundEnvelope(0.001f, 0.025f, 0.0f, 0.02f));
	i.m_eFilter = SF_HIGHPASS;
	i.m_fCutoff = 7000.0f;
	i.m_fResonance = 0.8f;
	i.m_fGate = 0.6f;
	return i;
}

static SoundInstrument s_crash() {
	SoundInstrument i(SW_NOISE, SoundEnvelope(0.002f, 0.5f, 0.0f, 0.4f));
	i.m_eFilter = SF_HIGHPASS;
	i.m_fCutoff = 4500.0f;
	// Holds the single crash for 10 × 2063 = 20630 frames.
	i.m_fGate = 10.0f;
	return i;
}

bool composeTheme(SoundBuffer& out) {
	// 18 × 16 × 2063 = 594144 frames.
	const int frames = s_bars * s_barSteps * s_stepFrames;
	out = SoundBuffer(2, frames);
	SoundBuffer          lead(2, frames);
	const SoundSequencer seq(s_stepFrames);

	std::string melody, bass, pad, arp, kick, snare, hat;
	for (int bar = 0; bar < s_bars; ++bar) {
		// The " | " bar lines are skipped by the sequencer. Each melody row is eight tokens at two
		// steps, one bar.
		melody += std::string(s_melody[bar]) + " | ";
		// Bar 0 has eight rests, so the first intro bar has no bass.
		bass += bar == 0 ? ". . . . . . . . " : s_bassBar(bar);
		pad += s_padBar(bar);
		arp += s_arpBar(bar);
		kick += std::string(s_kick[s_drumKind(bar)]) + " ";
		snare += std::string(s_snare[s_drumKind(bar)]) + " ";
		hat += std::string(s_hat[s_drumKind(bar)]) + " ";
	}
	const std::string crash = "X";
	const int         body = s_introBars * s_barSteps;

	// Once one pattern fails, the && skips every later play, but the buffer is still normalised
	// and false is returned.
	bool ok = true;
	ok = ok && seq.play(lead, s_lead(), melody, 2, 0.45f, 0.15f, 0);
	// The echo delay is 6 × 2063 = 12378 frames, three eighth notes.
	lead.applyEcho(6 * s_stepFrames, 0.3f, 0.35f);
	out.mix(lead, 1.0f);
	ok = ok && seq.play(out, s_bass(), bass, 2, 0.55f, 0.0f, 0);
	ok = ok && seq.play(out, padPatch(0.12f, 0.3f), pad, 2, 0.16f, 0.0f, 0);
	ok = ok && seq.play(out, bellPatch(3.0f, 1.5f, 0.18f), arp, 2, 0.20f, -0.45f, 0);
	ok = ok && seq.play(out, s_kickDrum(), kick, 1, 0.9f, 0.0f, 0);
	ok = ok && seq.play(out, s_snareDrum(), snare, 1, 0.45f, -0.05f, 0);
	ok = ok && seq.play(out, s_hiHat(), hat, 1, 0.16f, 0.35f, 0);
	// One crash at the loop start, step 32, and a second 128 steps later, at the start of bar 10,
	// halfway through the body.
	ok = ok && seq.play(out, s_crash(), crash, 1, 0.14f, -0.25f, body);
	ok = ok && seq.play(out, s_crash(), crash, 1, 0.11f, 0.25f, body + 8 * s_barSteps);
	out.normalise(0.708f); // -3 dBFS
	return ok;
}
