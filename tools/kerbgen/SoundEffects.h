// The game's sound effects and jingles, each composed into a buffer of its
// own. Each returns false when one of its patterns does not parse.
#pragma once

#include "tools/kerbgen/SoundBuffer.h"

bool composeSplash(SoundBuffer& out); // logo sting while loading
bool composeKlaxon(SoundBuffer& out); // low-time alarm, loops whole
bool composeLevelUp(SoundBuffer& out);
bool composeGameOver(SoundBuffer& out);
bool composeOneMoreToGo(SoundBuffer& out);
bool composeBlocked(SoundBuffer& out);   // a move stopped by a jelly bean
bool composeBeanBurst(SoundBuffer& out); // a black jelly bean bursts
bool composeCandyCane(SoundBuffer& out); // a wildcard enters the board
bool composeClick(SoundBuffer& out);     // a tile slides
bool composeGuiClick(SoundBuffer& out);  // a button is pressed
bool composeBurst(SoundBuffer& out);     // a line of candy bursts
