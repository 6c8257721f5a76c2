/*
 * Builds the patches shared by the theme and the jingles: each starts from a SoundInstrument made
 * with a wave and an envelope, overrides a few patch fields on top of the header defaults, and
 * returns the instrument by value, so a caller such as the theme can adjust its own copy.
 */
#include "tools/kerbgen/SoundPatches.h"

SoundInstrument bellPatch(float ratio, float index, float decay) {
	SoundInstrument i(SW_SINE, SoundEnvelope(0.002f, decay, 0.0f, decay * 0.5f));
	i.m_fFmRatio = ratio;
	i.m_fFmIndex = index;
	i.m_fFmDecay = decay * 0.4f; // the brightness goes first, as on a struck bar
	i.m_fGate = 0.9f;
	return i;
}

SoundInstrument leadPatch() {
	SoundInstrument i(SW_SQUARE, SoundEnvelope(0.006f, 0.25f, 0.55f, 0.12f));
	i.m_fPulseWidth = 0.3f;
	i.m_fDetuneCents = 7.0f;
	i.m_eFilter = SF_LOWPASS;
	i.m_fCutoff = 2300.0f;
	i.m_fCutoffEnv = 2300.0f;
	i.m_fCutoffTime = 0.11f;
	i.m_fResonance = 0.9f;
	i.m_fGate = 0.92f;
	return i;
}

SoundInstrument padPatch(float attack, float release) {
	SoundInstrument i(SW_SAW, SoundEnvelope(attack, 0.6f, 0.7f, release));
	i.m_fDetuneCents = 10.0f;
	i.m_eFilter = SF_LOWPASS;
	i.m_fCutoff = 1200.0f;
	i.m_fGate = 0.98f;
	return i;
}
