// The archive's sounds as the game plays them: every sample through the
// engine's loader for its name, and the theme through the engine's music
// stream, which goes on from the loop start when the data ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/audio/AudioSampleTemplate.h"
#include "engine/audio/OGGLoader.h"
#include "engine/audio/OggVorbisAudioStream.h"
#include "engine/audio/WAVLoader.h"
#include "tests/tools/GeneratedArchive.h"

namespace {

const int32_t kRate = 22050;
// The loop start is a frame index at kRate, the rate every sound must load at.
const int32_t kLoopStart = 66016;

struct SoundCase {
	const char* name;
	int32_t     channels;
};

// Gives the channel count each member must load with; the loader is chosen by the name's
// extension.
const SoundCase kSounds[] = {
	{ "theme.ogg", 2 },     { "splash.ogg", 2 },      { "klaxon.ogg", 1 },   { "levelup.ogg", 2 },
	{ "gameover.ogg", 2 },  { "onemoretogo.ogg", 1 }, { "blocked.ogg", 1 },  { "bjbburst.ogg", 1 },
	{ "candycane.ogg", 2 }, { "click.wav", 1 },       { "guiclick.wav", 1 }, { "burst.wav", 1 },
};

// True when ".wav" appears anywhere in the name; every other name goes to the OGG loader.
bool isWav(const char* name) {
	return strstr(name, ".wav") != nullptr;
}

std::vector<int16_t> samples(const HAudioSampleTemplate& t) {
	// Halves the byte size, one int16 per 2 bytes; an odd last byte is dropped.
	std::vector<int16_t> out(static_cast<size_t>(t.m_iByteSize) / 2);
	memcpy(out.data(), t.m_pData, out.size() * 2);
	return out;
}

} // namespace

TEST(ArchiveSounds, EverySoundLoadsThroughTheGamesLoaderAs16BitAt22050Hz) {
	const GeneratedArchive& a = GeneratedArchive::get();
	ASSERT_TRUE(a.ok()) << a.error();
	for (const SoundCase& c : kSounds) {
		SCOPED_TRACE(c.name);
		HWAVLoader           wav;
		HOGGLoader           ogg;
		HAudioSampleLoader&  loader = isWav(c.name) ? static_cast<HAudioSampleLoader&>(wav) : ogg;
		// Zero-initialised so m_pData is null unless the loader fills it; the test releases it
		// with free.
		HAudioSampleTemplate t = {};
		ASSERT_TRUE(loader.loadAudioSample(a.fileSystem(), c.name, &t, 16, kRate));
		EXPECT_EQ(t.m_iRate, kRate);
		EXPECT_EQ(t.m_iBits, 16);
		EXPECT_EQ(t.m_iChannels, c.channels);
		EXPECT_GT(t.m_iByteSize, 0);
		// Only whole frames are allowed, each 2 bytes times the channel count.
		EXPECT_EQ(t.m_iByteSize % (2 * c.channels), 0);
		free(t.m_pData);
	}
}

TEST(ArchiveSounds, ThemeStreamGoesOnFromItsLoopStartWhenItsDataEnds) {
	const GeneratedArchive& a = GeneratedArchive::get();
	ASSERT_TRUE(a.ok()) << a.error();
	const ArchiveMember* m = a.find("theme.ogg");
	ASSERT_NE(m, nullptr);
	HAudioSampleTemplate t = {};
	ASSERT_TRUE(HOGGLoader::decode(m->data.data(), int32_t(m->data.size()), &t, 16, kRate));
	const std::vector<int16_t> whole = samples(t);
	free(t.m_pData);
	const long frames = long(whole.size() / 2);
	// Requires kRate frames past the loop start, although the comparison below reads only extra =
	// 4096 of them.
	ASSERT_GT(frames, kLoopStart + kRate);

	HOggVorbisAudioStream stream;
	ASSERT_TRUE(stream.open());
	ASSERT_TRUE(stream.setStream(m->data.data(), int32_t(m->data.size()), 16, kRate, kLoopStart));
	const long           extra = 4096;
	std::vector<int16_t> played(size_t(frames + extra) * 2);
	size_t               at = 0;
	while (at < played.size()) {
		// Reads chunks of at most 8192 bytes, which is 4096 samples or 2048 stereo frames. The
		// last chunk is the remaining samples times 2 bytes.
		const int32_t want = int32_t(std::min<size_t>(8192, (played.size() - at) * 2));
		ASSERT_EQ(stream.readNextChunk(reinterpret_cast<uint8_t*>(&played[at]), want), want) << "at " << at;
		at += size_t(want) / 2;
	}
	stream.close();

	int seamStep = 0, nearStep = 0;
	for (long f = 0; f < extra; ++f) {
		for (int ch = 0; ch < 2; ++ch) {
			// past the end the stream plays what follows the loop start
			ASSERT_NEAR(played[size_t(frames + f) * 2 + ch], whole[size_t(kLoopStart + f) * 2 + ch], 1)
					<< "frame " << frames + f << " channel " << ch;
		}
	}
	// seamStep is the jump from the data's last frame into the replayed loop start. nearStep is
	// the largest step among the 512 frames around it, with the seam itself left out. The seam may
	// therefore be no rougher than the sound next to it.
	for (int ch = 0; ch < 2; ++ch) {
		auto s = [&](long f) { return int(played[size_t(f) * 2 + ch]); };
		seamStep = std::max(seamStep, abs(s(frames) - s(frames - 1)));
		for (long f = frames - 256; f < frames + 256; ++f) {
			if (f != frames - 1) {
				nearStep = std::max(nearStep, abs(s(f + 1) - s(f)));
			}
		}
	}
	EXPECT_LE(seamStep, nearStep) << "the jump back to the loop start clicks";
}
