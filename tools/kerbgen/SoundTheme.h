// The theme music: a short intro, then a body of sixteen bars that the game
// loops from the first frame after the intro.
#pragma once

#include "tools/kerbgen/SoundBuffer.h"

static const int kThemeLoopStart = 66016; // frames of intro; the loop restarts here

// False when one of its patterns does not parse.
bool composeTheme(SoundBuffer& out);
