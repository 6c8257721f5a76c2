// Sound file writers: RIFF/WAVE with the canonical 44-byte header and Ogg
// Vorbis through libvorbisenc, both at the buffer's channels and 16 bits.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/kerbgen/SoundBuffer.h"

std::vector<uint8_t> encodeWav(const SoundBuffer& sound);
// quality -0.1..1 as libvorbisenc takes it; the fixed serial keeps
// the bytes the same from run to run. False when libvorbisenc refuses.
bool encodeOgg(const SoundBuffer& sound, float quality, int serial, std::vector<uint8_t>& out);
