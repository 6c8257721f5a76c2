// The generated sound files: the set the game plays, their formats, levels,
// loop points and that the generator repeats itself byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "tools/kerbgen/Assets.h"
#include "tests/support/SoundDecode.h"

namespace {

const int  kRate = 22050;
const long kLoopStart = 66016; // where the game restarts the theme

const std::map<std::string, std::vector<uint8_t>>& generated() {
	static const std::map<std::string, std::vector<uint8_t>> files = [] {
		std::vector<GenFile> list;
		genSounds(list);
		std::map<std::string, std::vector<uint8_t>> byName;
		for (const GenFile& f : list) {
			byName[f.name] = f.data;
		}
		return byName;
	}();
	return files;
}

struct Expected {
	const char* name;
	int         channels;
	double      minSeconds;
	double      maxSeconds;
};

// The lengths keep each sound to its moment in the game: the tile click
// repeats every 60 ms during the time-bonus count, the splash plays only
// while the assets load.
const Expected kSounds[] = {
	{ "theme.ogg", 2, 20.0, 40.0 }, { "splash.ogg", 2, 1.0, 4.0 },     { "klaxon.ogg", 1, 0.3, 2.0 },
	{ "levelup.ogg", 2, 0.8, 3.0 }, { "gameover.ogg", 2, 1.0, 3.5 },   { "onemoretogo.ogg", 1, 0.3, 1.5 },
	{ "blocked.ogg", 1, 0.1, 0.6 }, { "bjbburst.ogg", 1, 0.2, 1.0 },   { "candycane.ogg", 2, 0.4, 1.5 },
	{ "click.wav", 1, 0.01, 0.06 }, { "guiclick.wav", 1, 0.01, 0.15 }, { "burst.wav", 1, 0.1, 0.8 },
};

bool isWav(const std::string& name) {
	return name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0;
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
	return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Any file as the game would hold it: 16-bit samples with their format.
DecodedSound decodeAny(const std::string& name) {
	const std::vector<uint8_t>& bytes = generated().at(name);
	if (!isWav(name)) {
		return decodeOgg(bytes);
	}
	DecodedSound out;
	out.ok = bytes.size() >= 44;
	out.channels = bytes[22] | (bytes[23] << 8);
	out.rate = static_cast<int>(le32(bytes, 24));
	for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
		out.pcm.push_back(static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8)));
	}
	out.frames = out.decodedFrames();
	return out;
}

double dbfs(int value) {
	return 20.0 * std::log10(std::abs(value) / 32768.0);
}

// The largest step between neighbouring samples of one channel in [from, to).
int largestStep(const DecodedSound& s, long from, long to, int channel) {
	int step = 0;
	for (long f = from; f + 1 < to; ++f) {
		step = std::max(step, std::abs(s.at(f + 1, channel) - s.at(f, channel)));
	}
	return step;
}

} // namespace

TEST(Sounds, TheGeneratorMakesExactlyTheFilesTheGamePlays) {
	std::vector<std::string> expected, made;
	for (const Expected& e : kSounds) {
		expected.push_back(e.name);
	}
	for (const auto& f : generated()) {
		made.push_back(f.first);
	}
	std::sort(expected.begin(), expected.end());
	EXPECT_EQ(made, expected);
}

TEST(Sounds, EveryFileDecodesAt22050HzWithItsChannelsAndLength) {
	for (const Expected& e : kSounds) {
		SCOPED_TRACE(e.name);
		ASSERT_EQ(generated().count(e.name), 1u);
		const DecodedSound s = decodeAny(e.name);
		ASSERT_TRUE(s.ok);
		EXPECT_EQ(s.rate, kRate);
		EXPECT_EQ(s.channels, e.channels);
		// The game sizes its buffer from the stream's stated length and reads
		// it in one go: the two must agree.
		EXPECT_EQ(s.frames, s.decodedFrames());
		const double seconds = static_cast<double>(s.frames) / kRate;
		EXPECT_GE(seconds, e.minSeconds);
		EXPECT_LE(seconds, e.maxSeconds);
	}
}

TEST(Sounds, EveryWavHasTheCanonicalHeader) {
	for (const Expected& e : kSounds) {
		if (!isWav(e.name)) {
			continue;
		}
		SCOPED_TRACE(e.name);
		const std::vector<uint8_t>& b = generated().at(e.name);
		ASSERT_GT(b.size(), 44u);
		const uint32_t data = static_cast<uint32_t>(b.size() - 44);
		const uint32_t ch = static_cast<uint32_t>(e.channels);
		const uint32_t expect[] = {
			'R' | 'I' << 8 | 'F' << 16 | 'F' << 24,
			36 + data,
			'W' | 'A' << 8 | 'V' << 16 | 'E' << 24,
			'f' | 'm' << 8 | 't' << 16 | ' ' << 24,
			16,
			1 | ch << 16,
			static_cast<uint32_t>(kRate),
			kRate * ch * 2,
			ch * 2 | 16 << 16,
			'd' | 'a' << 8 | 't' << 16 | 'a' << 24,
			data,
		};
		for (size_t i = 0; i < sizeof expect / sizeof expect[0]; ++i) {
			EXPECT_EQ(le32(b, i * 4), expect[i]) << "header word at offset " << i * 4;
		}
		EXPECT_EQ(data % (2 * ch), 0u) << "a partial frame at the end";
	}
}

TEST(Sounds, PeaksSitNearMinus3dBFSWithoutClipping) {
	for (const Expected& e : kSounds) {
		SCOPED_TRACE(e.name);
		const DecodedSound s = decodeAny(e.name);
		ASSERT_TRUE(s.ok);
		int peak = 0, fullScale = 0;
		for (int16_t v : s.pcm) {
			peak = std::max(peak, std::abs(static_cast<int>(v)));
			fullScale += v == 32767 || v == -32768;
		}
		EXPECT_EQ(fullScale, 0);
		EXPECT_GT(dbfs(peak), -4.5);
		EXPECT_LT(dbfs(peak), -1.5);
	}
}

TEST(Sounds, OneShotsStartAndEndAtSilence) {
	// A sound that begins or stops at a high level clicks when played. The
	// encoder's own error leaves a little at the very start; -30 dBFS is
	// well below anything a cut-off note would leave.
	for (const Expected& e : kSounds) {
		const std::string name = e.name;
		if (name == "theme.ogg" || name == "klaxon.ogg") {
			continue;
		}
		SCOPED_TRACE(name);
		const DecodedSound s = decodeAny(name);
		ASSERT_TRUE(s.ok);
		ASSERT_GT(s.frames, 64);
		for (int c = 0; c < s.channels; ++c) {
			EXPECT_LT(std::abs(s.at(0, c)), 1036);
			for (long f = s.frames - 16; f < s.frames; ++f) {
				EXPECT_LT(std::abs(s.at(f, c)), 1036) << "frame " << f;
			}
		}
	}
}

TEST(Sounds, KlaxonRepeatsWithoutASeam) {
	// The mixer restarts the alarm at its first frame the moment it ends.
	const DecodedSound s = decodeAny("klaxon.ogg");
	ASSERT_TRUE(s.ok);
	ASSERT_GT(s.frames, 1024);
	const int seam = std::abs(s.at(0, 0) - s.at(s.frames - 1, 0));
	const int inside = std::max(largestStep(s, 0, 512, 0), largestStep(s, s.frames - 512, s.frames, 0));
	EXPECT_LE(seam, std::max(inside, 64));
}

TEST(Sounds, ThemeLoopsFromItsEndBackToTheLoopStartSmoothly) {
	const DecodedSound s = decodeAny("theme.ogg");
	ASSERT_TRUE(s.ok);
	// The body after the intro must be long enough to be worth looping.
	ASSERT_GT(s.frames, kLoopStart + 10 * kRate);
	const long end = s.frames;
	for (int c = 0; c < 2; ++c) {
		SCOPED_TRACE(c);
		// The jump from the last frame to the loop start is no larger than the
		// steps the music takes on either side of it.
		const int seam = std::abs(s.at(kLoopStart, c) - s.at(end - 1, c));
		const int local = std::min(largestStep(s, end - 256, end, c), largestStep(s, kLoopStart, kLoopStart + 256, c));
		EXPECT_LE(seam, local);

		// The frames leading into the loop start sound like those leading into
		// the end, so the music after the jump carries on what was playing.
		// A loop start a few frames off breaks this at once.
		double diff = 0.0, energy = 0.0;
		for (long k = 1; k <= 512; ++k) {
			const double a = s.at(end - k, c), b = s.at(kLoopStart - k, c);
			diff += (a - b) * (a - b);
			energy += a * a;
		}
		ASSERT_GT(energy, 0.0);
		EXPECT_LT(10.0 * std::log10(diff / energy), -15.0);
	}
}

TEST(Sounds, ThemeSeeksToTheLoopStartExactly) {
	// At the end of the data the game seeks back to the loop start; what it
	// decodes there must be what playing straight through gives.
	const DecodedSound whole = decodeAny("theme.ogg");
	const DecodedSound after = decodeOgg(generated().at("theme.ogg"), kLoopStart, 1024);
	ASSERT_TRUE(whole.ok);
	ASSERT_TRUE(after.ok);
	ASSERT_GE(after.decodedFrames(), 1024);
	for (long f = 0; f < 1024; ++f) {
		for (int c = 0; c < 2; ++c) {
			ASSERT_NEAR(after.at(f, c), whole.at(kLoopStart + f, c), 1) << "frame " << kLoopStart + f;
		}
	}
}

TEST(Sounds, TwoRunsGiveIdenticalBytes) {
	std::vector<GenFile> again;
	genSounds(again);
	ASSERT_EQ(again.size(), generated().size());
	for (const GenFile& f : again) {
		SCOPED_TRACE(f.name);
		ASSERT_EQ(generated().count(f.name), 1u);
		EXPECT_TRUE(f.data == generated().at(f.name));
	}
}
