#include "tools/kerbgen/Assets.h"

#include <cstdio>

#include "tools/kerbgen/SoundEffects.h"
#include "tools/kerbgen/SoundEncoder.h"
#include "tools/kerbgen/SoundTheme.h"

namespace {
struct SoundFile {
	const char* name;
	bool (*compose)(SoundBuffer& out);
	float quality; // Ogg Vorbis quality; ignored for a WAV
};
} // namespace

static const SoundFile s_sounds[] = {
	{ "theme.ogg", composeTheme, 0.4f },         { "splash.ogg", composeSplash, 0.4f },
	{ "klaxon.ogg", composeKlaxon, 0.4f },       { "levelup.ogg", composeLevelUp, 0.4f },
	{ "gameover.ogg", composeGameOver, 0.4f },   { "onemoretogo.ogg", composeOneMoreToGo, 0.4f },
	{ "blocked.ogg", composeBlocked, 0.4f },     { "bjbburst.ogg", composeBeanBurst, 0.4f },
	{ "candycane.ogg", composeCandyCane, 0.4f }, { "click.wav", composeClick, 0.0f },
	{ "guiclick.wav", composeGuiClick, 0.0f },   { "burst.wav", composeBurst, 0.0f },
};

void genSounds(std::vector<GenFile>& out) {
	int serial = 0x54580000; // any fixed value; one per stream keeps them apart
	for (const SoundFile& s : s_sounds) {
		SoundBuffer sound(1, 0);
		if (!s.compose(sound)) {
			// A fault in a composition: leave the file out, so the archive check fails.
			fprintf(stderr, "kerbgen: '%s' has a pattern that does not parse\n", s.name);
			continue;
		}
		GenFile file;
		file.name = s.name;
		const std::string name(s.name);
		if (name.compare(name.size() - 4, 4, ".wav") == 0) {
			file.data = encodeWav(sound);
		} else if (!encodeOgg(sound, s.quality, ++serial, file.data)) {
			fprintf(stderr, "kerbgen: libvorbisenc refused '%s'\n", s.name);
			continue;
		}
		out.push_back(file);
	}
}
