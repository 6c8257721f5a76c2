// What the main thread does to a voice while the audio thread mixes a chunk
// must survive that chunk's write-back: a stop and refill, a replay of the
// same sample while the old play ends, a pause and rewind. The music stream
// holds the mix inside the chunk, after the voices were taken and before
// their positions are written back. Every access is atomic, so a thread
// checker alone cannot see a lost change; these cases can.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/audio/AudioMixerStreamingAudioSource.h"
#include "tests/audio/AudioFixtures.h"

using audiofixture::GateStream;
using audiofixture::HeldChunk;

namespace {

// A stereo 16-bit sample whose every single sample is its index + base, so a
// mixed frame tells which sample and which frame it came from.
struct Ramp {
	std::vector<int16_t> pcm;
	HAudioSampleTemplate tmpl;
	Ramp(int frames, int base) {
		for (int i = 0; i < frames * 2; ++i) {
			pcm.push_back(static_cast<int16_t>(base + i));
		}
		tmpl = { reinterpret_cast<uint8_t*>(pcm.data()), 2, 16, 22050, static_cast<int32_t>(pcm.size() * 2) };
	}
};

const int kChunkFrames = 1024;

struct Voices {
	HAudioMixerStreamingAudioSource& mixer;
	int32_t                          voice;
	const Ramp&                      first;
	const Ramp&                      second;
};

struct RaceCase {
	const char*                  name;
	int                          firstFrames; // the sample playing when the chunk starts
	int32_t                      firstLoops;
	std::function<void(Voices&)> during;       // the main thread, while the chunk is held
	bool                         expectSecond; // the voice then plays the second sample, else the first
	int16_t                      expectFrame0; // first single sample of the next chunk (volume 256/256)
	bool                         paused;       // the voice is left paused; the case unpauses it
};

std::ostream& operator<<(std::ostream& out, const RaceCase& c) {
	return out << c.name;
}

class MixerRace : public ::testing::TestWithParam<RaceCase> {};

std::vector<int16_t> pullChunk(HAudioMixerStreamingAudioSource& mixer) {
	std::vector<int16_t> out(kChunkFrames * 2, 0x5555);
	mixer.readNextChunk(reinterpret_cast<uint8_t*>(out.data()), static_cast<int32_t>(out.size() * 2));
	return out;
}

TEST_P(MixerRace, ChangeMadeDuringAChunkSurvivesIt) {
	const RaceCase&                 c = GetParam();
	Ramp                            first(c.firstFrames, 1000);
	Ramp                            second(4 * kChunkFrames, 20000);
	HAudioMixerStreamingAudioSource mixer;
	mixer.init(2, 16, 22050);
	int32_t voice = -1;
	ASSERT_EQ(0, mixer.playSample(&voice, &first.tmpl, 255, 0, c.firstLoops));

	GateStream gate;
	mixer.setMusicStream(nullptr, &gate, 0);
	Voices voices{ mixer, voice, first, second };
	{
		HeldChunk chunk(mixer, gate, kChunkFrames * 4);
		ASSERT_TRUE(chunk.reachedTheGate()) << "the chunk never came to its music";
		c.during(voices);
	}
	mixer.clearMusicStream();

	const HAudioVoice& v = mixer.getVoice(voices.voice);
	const Ramp&        expected = c.expectSecond ? second : first;
	EXPECT_EQ(expected.tmpl.m_pData, v.m_pData.load()) << "the voice still plays the sample the main thread gave it";
	EXPECT_EQ(0, v.m_iPosition.load()) << "and from its start";
	EXPECT_EQ(1, mixer.isDataPlaying(expected.tmpl.m_pData));
	EXPECT_EQ(c.paused ? 1 : 0, v.m_bPaused.load());
	if (c.paused) {
		mixer.setVoicePaused(voices.voice, false);
	}
	const std::vector<int16_t> next = pullChunk(mixer);
	EXPECT_EQ(c.expectFrame0 * 255 >> 8, next[0]);
	EXPECT_EQ((c.expectFrame0 + 1) * 255 >> 8, next[1]);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerRace,
						 ::testing::Values(
								 // The first chunk of a long sample: its start position is 0, as
								 // is the new sample's.
								 RaceCase{ "StopThenPlayAnotherSampleOnTheVoice", 4 * kChunkFrames, 0,
										   [](Voices& s) {
											   s.mixer.stopVoice(s.voice);
											   int32_t again = -1;
											   ASSERT_EQ(0, s.mixer.playSample(&again, &s.second.tmpl, 255, 0, 0));
											   ASSERT_EQ(s.voice, again);
										   },
										   true, 20000, false },
								 // The old play ends inside the chunk; the new one of the same
								 // data must not be cleared with it.
								 RaceCase{ "StopThenReplayTheSameSampleAsTheOldPlayEnds", 100, 0,
										   [](Voices& s) {
											   s.mixer.stopVoice(s.voice);
											   int32_t again = -1;
											   ASSERT_EQ(0, s.mixer.playSample(&again, &s.first.tmpl, 255, 0, 0));
											   ASSERT_EQ(s.voice, again);
										   },
										   false, 1000, false },
								 // A looping alarm stopped by pause and rewind in its first
								 // chunk resumes from the start of its sample.
								 RaceCase{ "PauseAndRewindDuringTheFirstChunk", 4 * kChunkFrames, -1,
										   [](Voices& s) {
											   s.mixer.setVoicePaused(s.voice, true);
											   s.mixer.rewindVoice(s.voice);
										   },
										   false, 1000, true }),
						 [](const ::testing::TestParamInfo<RaceCase>& info) { return std::string(info.param.name); });

} // namespace
