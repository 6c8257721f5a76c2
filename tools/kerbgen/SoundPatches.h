// The instruments the theme and the jingles share, so that every bit of
// music in the game sounds like one band.
#pragma once

#include "tools/kerbgen/SoundInstrument.h"

SoundInstrument bellPatch(float ratio, float index, float decay); // FM bell or pluck
SoundInstrument leadPatch();                                      // soft square lead
SoundInstrument padPatch(float attack, float release);            // detuned saw chords
