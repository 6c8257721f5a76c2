/*
 * Unit tests that drive the mixer directly, with no device. Each test builds a mixer with newMixer
 * and starts voices with playSample over Sample or Sample8 templates that outlive the mixer. It
 * then pulls chunks with pull16 or pullBytes and checks every mixed value against the same
 * arithmetic done here, mostly (sample * volume) >> 8 followed by clamping. Output buffers are
 * prefilled with 0x55 so any byte the mixer leaves unwritten shows up. voiceFree checks the reset
 * state that an ended or refused voice must be in. MusicStub stands in for the music stream: it
 * records every requested length and writes a counting pattern starting at 1000.
 */
#include "engine/audio/AudioMixerStreamingAudioSource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A 16-bit sample template over a vector the test keeps alive.
struct Sample {
	std::vector<int16_t> pcm;
	HAudioSampleTemplate tmpl;
	// The byte size is pcm.size() * 2 because each sample is two bytes. tmpl points into this
	// object's own vector, so the template is valid only while that vector's buffer is unchanged.
	Sample(std::vector<int16_t> samples, int channels, int rate = 22050) : pcm(std::move(samples)) {
		tmpl = { reinterpret_cast<uint8_t*>(pcm.data()), channels, 16, rate, static_cast<int32_t>(pcm.size() * 2) };
	}
};

struct Sample8 {
	std::vector<uint8_t> pcm;
	HAudioSampleTemplate tmpl;
	// For 8-bit data the byte size equals the element count.
	Sample8(std::vector<uint8_t> samples, int channels) : pcm(std::move(samples)) {
		tmpl = { pcm.data(), channels, 8, 22050, static_cast<int32_t>(pcm.size()) };
	}
};

// The caller owns the returned mixer; every test wraps it in a unique_ptr.
HAudioMixerStreamingAudioSource* newMixer(int channels = 2, int bits = 16, int rate = 22050) {
	HAudioMixerStreamingAudioSource* m = new HAudioMixerStreamingAudioSource();
	m->init(channels, bits, rate);
	return m;
}

// Asks for frames * channels * 2 bytes, for example 8 bytes for pull16(m, 2). It also expects
// readNextChunk to report the whole length as written. The 0x5555 fill shows any sample the mixer
// skipped.
std::vector<int16_t> pull16(HAudioMixerStreamingAudioSource& m, int frames, int channels = 2) {
	std::vector<int16_t> out(static_cast<size_t>(frames) * channels, 0x5555);
	EXPECT_EQ(static_cast<int32_t>(out.size() * 2),
			  m.readNextChunk(reinterpret_cast<uint8_t*>(out.data()), static_cast<int32_t>(out.size() * 2)));
	return out;
}

std::vector<uint8_t> pullBytes(HAudioMixerStreamingAudioSource& m, int bytes) {
	std::vector<uint8_t> out(static_cast<size_t>(bytes), 0x55);
	EXPECT_EQ(bytes, m.readNextChunk(out.data(), bytes));
	return out;
}

// The state a voice is reset to once it ends, or once it is freed: null data, paused 1, no
// samples, volume 255 and loops 0. A voice that only stopped sounding would fail this check.
bool voiceFree(const HAudioMixerStreamingAudioSource& m, int i) {
	const HAudioVoice& v = m.getVoice(i);
	return v.m_pData.load() == nullptr && v.m_bPaused.load() == 1 && v.m_iSampleCount.load() == 0 &&
			v.m_uVolume.load() == 255 && v.m_iLoops.load() == 0;
}

// A music stream that hands out a counting pattern, filling only a part of
// each request when told to.
class MusicStub : public HStreamingAudioSource {
public:
	explicit MusicStub(int channels) { init(channels, 16, 22050); }
	int32_t open() override { return 1; }
	void    close() override {}
	// Writes 1000 + counter into each 16-bit slot. With fillAll false it writes only the first
	// half of the request. The condition i + 1 < n leaves an odd last byte unwritten. A result of
	// 0 or more overrides the count returned, so a read can be made to report failure.
	int32_t readNextChunk(uint8_t* buffer, int32_t length) override {
		asked.push_back(length);
		int32_t n = fillAll ? length : length / 2;
		for (int32_t i = 0; i + 1 < n; i += 2) {
			const int16_t v = static_cast<int16_t>(1000 + counter++);
			memcpy(buffer + i, &v, 2);
		}
		return result < 0 ? n : result;
	}
	bool                 fillAll = true;
	int32_t              result = -1; // -1: the bytes written
	// This counter carries on across calls, so the music values keep counting from one chunk to
	// the next.
	int16_t              counter = 0;
	std::vector<int32_t> asked;
};

} // namespace

struct SilenceCase {
	const char* name;
	int         channels, bits;
	uint8_t     silence;
};

void PrintTo(const SilenceCase& c, std::ostream* os) {
	*os << c.name;
}

class MixerSilence : public ::testing::TestWithParam<SilenceCase> {};

// The lengths 1 and 4099 are not whole frames, and 32768 is larger than a single mixing block.
// Silence must still fill every byte: 0 for 16-bit output and 128 for the other formats, including
// the unsupported ones.
TEST_P(MixerSilence, EmptyMixerGivesSilenceOfTheFormat) {
	const SilenceCase                                c = GetParam();
	std::unique_ptr<HAudioMixerStreamingAudioSource> m(newMixer(c.channels, c.bits));
	for (int length : { 1, 4096, 4099, 32768 }) {
		std::vector<uint8_t> out = pullBytes(*m, length);
		EXPECT_EQ(std::vector<uint8_t>(static_cast<size_t>(length), c.silence), out) << length << " bytes";
	}
	// A zero length, a negative length and a null buffer all return 0. Because byte keeps 0x55,
	// none of them wrote anything.
	uint8_t byte = 0x55;
	EXPECT_EQ(0, m->readNextChunk(&byte, 0));
	EXPECT_EQ(0, m->readNextChunk(&byte, -4));
	EXPECT_EQ(0, m->readNextChunk(nullptr, 4096)) << "nothing written is not a chunk";
	EXPECT_EQ(0x55, byte);
}

INSTANTIATE_TEST_SUITE_P(Formats, MixerSilence,
						 ::testing::Values(SilenceCase{ "Stereo16", 2, 16, 0 }, SilenceCase{ "Stereo8", 2, 8, 128 },
										   SilenceCase{ "Mono8", 1, 8, 128 },
										   SilenceCase{ "UnsupportedMono16", 1, 16, 0 },
										   SilenceCase{ "UnsupportedStereo24", 2, 24, 128 }),
						 [](const ::testing::TestParamInfo<SilenceCase>& i) { return std::string(i.param.name); });

struct ScaleCase {
	const char* name;
	int16_t     sample;
	int         volume;
	int16_t     expected;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
	*os << c.name;
}

class MixerScale16 : public ::testing::TestWithParam<ScaleCase> {};

// The stereo voice plays c.sample on the left and -c.sample / 2 on the right. The mono voice goes
// to both channels, so the left gets the scaled value twice, clamped to 16 bits. For Half: 1000 *
// 128 >> 8 = 500, so the left is 1000 and the right is 500 + (-500 * 128 >> 8) = 250. Frame 1 is
// silent because both samples are one frame long.
TEST_P(MixerScale16, StereoAndMonoVoicesScaleByVolumeOver256) {
	const ScaleCase                                  c = GetParam();
	std::unique_ptr<HAudioMixerStreamingAudioSource> m(newMixer());
	Sample                                           stereo({ c.sample, static_cast<int16_t>(-c.sample / 2) }, 2);
	Sample                                           mono({ c.sample }, 1);
	ASSERT_EQ(0, m->playSample(nullptr, &stereo.tmpl, static_cast<uint8_t>(c.volume), 0, 0));
	ASSERT_EQ(0, m->playSample(nullptr, &mono.tmpl, static_cast<uint8_t>(c.volume), 0, 0));
	std::vector<int16_t> out = pull16(*m, 2);
	const int16_t        right = static_cast<int16_t>((static_cast<int16_t>(-c.sample / 2) * c.volume) >> 8);
	EXPECT_EQ(c.expected * 2 > 32767 ? 32767 : (c.expected * 2 < -32768 ? -32768 : c.expected * 2), out[0]);
	EXPECT_EQ(c.expected + right, out[1]);
	EXPECT_EQ(0, out[2]);
	EXPECT_EQ(0, out[3]);
}

// 32767 * 255 >> 8 = 32639. -32768 * 255 >> 8 = -32640. The shift rounds toward minus infinity, so
// -255 >> 8 = -1 and -1000 >> 8 = -4, where plain division would give 0 and -3.
INSTANTIATE_TEST_SUITE_P(Volumes, MixerScale16,
						 ::testing::Values(ScaleCase{ "FullScaleLosesItsLowestStep", 32767, 255, 32639 },
										   ScaleCase{ "NegativeFullScale", -32768, 255, -32640 },
										   ScaleCase{ "Half", 1000, 128, 500 },
										   ScaleCase{ "ArithmeticShift", -1, 255, -1 },
										   ScaleCase{ "VolumeOne", -1000, 1, -4 },
										   ScaleCase{ "VolumeZero", 12345, 0, 0 }),
						 [](const ::testing::TestParamInfo<ScaleCase>& i) { return std::string(i.param.name); });

// 600 samples are 300 frames, so the rest of the 1024-frame chunk must be zero. The voice, having
// ended inside the chunk, must already be free.
TEST(Mixer, OneVoiceArrivesByteExact) {
	std::unique_ptr<HAudioMixerStreamingAudioSource> m(newMixer());
	std::vector<int16_t>                             pcm;
	for (int i = 0; i < 600; ++i) {
		pcm.push_back(static_cast<int16_t>(i * 97 - 30000));
	}
	Sample s(pcm, 2);
	ASSERT_EQ(0, m->playSample(nullptr, &s.tmpl, 255, 0, 0));
	std::vector<int16_t> out = pull16(*m, 1024);
	for (size_t i = 0; i < out.size(); ++i) {
		const int expected = i < pcm.size() ? (pcm[i] * 255) >> 8 : 0;
		ASSERT_EQ(expected, out[i]) << "sample " << i;
	}
	EXPECT_TRUE(voiceFree(*m, 0));
}

// Both voices give 30000 * 255 >> 8 = 29882, and the sum of 59764 clamps to 32767. The -30000 side
// sums to -59766 and clamps to -32768, with no wraparound. Frame 1 stays below the limits, so it
// is the plain doubled value.
TEST(Mixer, TwoFullVoicesClampInsteadOfWrapping) {
	std::unique_ptr<HAudioMixerStreamingAudioSource> m(newMixer());
	Sample                                           a({ 30000, -30000, 10000, -10000 }, 2);
	ASSERT_EQ(0, m->playSample(nullptr, &a.tmpl, 255, 0, 0));
	ASSERT_EQ(0, m->playSample(nullptr, &a.tmpl, 255, 0, 0));
	std::vector<int16_t> out = pull16(*m, 2);
	EXPECT_EQ(32767, out[0]);
	EXPECT_EQ(-32768, out[1]);
	EXPECT_EQ(2 * ((10000 * 255) >> 8), out[2]);
	EXPECT_EQ(2 * ((-10000 * 255) >> 8), out[3]);
}

TEST(Mixer, EightBitOutputsMixSignedAroundTheCentre) {
	// Stereo 8-bit output: a stereo and a mono voice, then clamping at 255.
	std::unique_ptr<HAudioMixerStreamingAudioSource> m(newMixer(2, 8));
	Sample8                                          stereo({ 255, 0, 100, 128 }, 2);
	Sample8                                          mono({ 0, 255 }, 1);
	ASSERT_EQ(0, m->playSample(nullptr, &stereo.tmpl, 255, 0, 0));
	ASSERT_EQ(0, m->playSample(nullptr, &mono.tmpl, 64, 0, 0));
	// Frame 0: 128 + 126 - 32 and 128 - 128 - 32 (clamped); frame 1:
	// 128 - 28 + 31 and 128 + 0 + 31.
	EXPECT_EQ((std::vector<uint8_t>{ 222, 0, 131, 159, 128, 128 }), pullBytes(*m, 6));

	// On mono 8-bit output, 255 becomes 127 * 255 >> 8 = 126 per voice; with 128 added to the sum
	// of 252 it clamps to 255. 0 becomes -128 per voice, and 128 - 256 clamps to 0. 130 gives 1
	// per voice, so 130. The fourth byte is silence.
	std::unique_ptr<HAudioMixerStreamingAudioSource> mono8(newMixer(1, 8));
	Sample8                                          loud({ 255, 0, 130 }, 1);
	ASSERT_EQ(0, mono8->playSample(nullptr, &loud.tmpl, 255, 0, 0));
	ASSERT_EQ(0, mono8->playSample(nullptr, &loud.tmpl, 255, 0, 0));
	EXPECT_EQ((std::vector<uint8_t>{ 255, 0, static_cast<uint8_t>(128 + 2 * ((2 * 255) >> 8)), 128 }),
			  pullBytes(*mono8, 4));
}

struct MixerLoopCase {
	const char* name;
	int         loops;
	int         expectedRepeats; // -1: every frame of the chunk
};

void PrintTo(const MixerLoopCase& c, std::ostream* os) {
	*os << c.name;
}

class MixerLoops : public ::testing::TestWithParam<MixerLoopCase> {};

// The mono sample has 100 frames, each valued 256 * (i + 1), played on both output channels. Frame
// f must equal frame f % 100 for as long as repeats remain. Looping forever fills all 1024 frames
// and leaves the voice at position 1024 % 100 = 24.
TEST_P(MixerLoops, SampleRepeatsLoopsPlusOneTimes) {
	const MixerLoopCase                              c = GetParam();
	std::unique_ptr<HAudioMixerStreamingAudioSource> m(newMixer());
	std::vector<int16_t>                             pcm;
	for (int i = 0; i < 100; ++i) {
		pcm.push_back(static_cast<int16_t>(256 * (i + 1)));
	}
	Sample s(pcm, 1); // 100 frames, mono on stereo
	ASSERT_EQ(0, m->playSample(nullptr, &s.tmpl, 255, 0, c.loops));
	std::vector<int16_t> out = pull16(*m, 1024);
	for (int f = 0; f < 1024; ++f) {
		const bool sounding = c.expectedRepeats < 0 || f < 100 * c.expectedRepeats;
		const int  expected = sounding ? (pcm[f % 100] * 255) >> 8 : 0;
		ASSERT_EQ(expected, out[2 * f]) << "frame " << f;
		ASSERT_EQ(expected, out[2 * f + 1]) << "frame " << f;
	}
	if (c.expectedRepeats < 0) {
		EXPECT_EQ(s.tmpl.m_pData, m->getVoice(0).m_pData.load());
		EXPECT_EQ(-1, m->getVoice(0).m_iLoops.load());
		EXPECT_EQ(1024 % 100, m->getVoice(0).m_iPosition.load());
	} else {
		EXPECT_TRUE(voiceFree(*m, 0));
	}
}

INSTANTIATE_TEST_SUITE_P(Counts, MixerLoops,
						 ::testing::Values(MixerLoopCase{ "Once", 0, 1 }, MixerLoopCase{ "ThreeTimes", 2, 3 },
										   MixerLoopCase{ "Forever", -1, -1 }),
						 [](const ::testing::TestParamInfo<MixerLoopCase>& i) { return std::string(i.param.name); });

// 2048 stereo samples make exactly one 1024-frame chunk. After the first chunk, one loop has been
// spent and the position has wrapped to 0. The second chunk plays the last repeat, and the voice
// must be freed in that same chunk rather than in a third one.
TEST(Mixer, VoiceEndingOnTheChunkBoundaryIsFreedInThatChunk) {
	std::unique_ptr<HAudioMixerStreamingAudioSource> m(newMixer());
	Sample                                           s(std::vector<int16_t>(2048, 100), 2);
	ASSERT_EQ(0, m->playSample(nullptr, &s.tmpl, 255, 0, 1));
	pull16(*m, 1024);
	EXPECT_EQ(0, m->getVoice(0).m_iPosition.load()) << "restarted";
	EXPECT_EQ(0, m->getVoice(0).m_iLoops.load());
	pull16(*m, 1024);
	EXPECT_TRUE(voiceFree(*m, 0));
}

// Each of the eight voices gets its index as its volume, so the check below can tell they were
// left untouched. A ninth play returns -1 and does not write its voice out-parameter.
TEST(Mixer, NinthPlayIsRefusedAndChangesNoVoice) {
	std::unique_ptr<HAudioMixerStreamingAudioSource> m(newMixer());
	Sample                                           s(std::vector<int16_t>(64, 7), 2);
	Sample                                           other(std::vector<int16_t>(64, 9), 2);
	for (int i = 0; i < 8; ++i) {
		int32_t voice = -5;
		ASSERT_EQ(0, m->playSample(&voice, &s.tmpl, static_cast<uint8_t>(i), 0, 0));
		EXPECT_EQ(i, voice);
	}
	int32_t voice = -5;
	EXPECT_EQ(-1, m->playSample(&voice, &other.tmpl, 1, 0, 0));
	EXPECT_EQ(-5, voice);
	for (int i = 0; i < 8; ++i) {
		EXPECT_EQ(s.tmpl.m_pData, m->getVoice(i).m_pData.load());
		EXPECT_EQ(i, m->getVoice(i).m_uVolume.load());
	}
	m->stopVoice(3);
	EXPECT_EQ(0, m->playSample(&voice, &other.tmpl, 1, 0, 0));
	EXPECT_EQ(3, voice) << "the lowest free voice";
}

// A template that does not fit returns -2, which differs from the -1 given when no voice is free.
// The checks cover a null template, loops below -1, mismatched bits or rate, zero channels or more
// channels than the mixer has, and null data. None of these uses up a voice.
TEST(Mixer, PlaySampleRefusesTemplatesThatDoNotFit) {
	std::unique_ptr<HAudioMixerStreamingAudioSource> m(newMixer());
	std::vector<int16_t>                             pcm(16, 1);
	uint8_t*                                         d = reinterpret_cast<uint8_t*>(pcm.data());
	const struct {
		HAudioSampleTemplate t;
		int                  loops;
		const char*          what;
	} cases[] = {
		{ { d, 2, 16, 22050, 32 }, -2, "loops below -1" },
		{ { d, 2, 8, 22050, 32 }, 0, "other bits" },
		{ { d, 3, 16, 22050, 32 }, 0, "more channels than the mixer" },
		{ { d, 2, 16, 44100, 32 }, 0, "other rate" },
		{ { d, 0, 16, 22050, 32 }, 0, "no channels" },
		{ { nullptr, 2, 16, 22050, 32 }, 0, "no data" },
	};
	EXPECT_EQ(-2, m->playSample(nullptr, nullptr, 255, 0, 0));
	for (const auto& c : cases) {
		EXPECT_EQ(-2, m->playSample(nullptr, &c.t, 255, 0, c.loops)) << c.what;
	}
	std::unique_ptr<HAudioMixerStreamingAudioSource> four(newMixer(2, 4));
	HAudioSampleTemplate                             nibbles = { d, 2, 4, 22050, 32 };
	// The bits match this 4-bit mixer, but anything under 8 bits is still refused.
	EXPECT_EQ(-2, four->playSample(nullptr, &nibbles, 255, 0, 0)) << "fewer than 8 bits";
	for (int i = 0; i < 8; ++i) {
		EXPECT_TRUE(voiceFree(*m, i));
	}
}

// Both samples are shorter than one stereo 16-bit frame of 4 bytes, so looping forever would never
// advance. The mixer must end them at once: the output is silent and both voices are free.
TEST(Mixer, ZeroLengthLoopingSampleEndsAtOnce) {
	std::unique_ptr<HAudioMixerStreamingAudioSource> m(newMixer());
	std::vector<int16_t>                             pcm(4, 1000);
	HAudioSampleTemplate empty = { reinterpret_cast<uint8_t*>(pcm.data()), 2, 16, 22050, 0 };
	HAudioSampleTemplate half = { reinterpret_cast<uint8_t*>(pcm.data()), 2, 16, 22050, 2 }; // one sample of a frame
	ASSERT_EQ(0, m->playSample(nullptr, &empty, 255, 0, -1));
	ASSERT_EQ(0, m->playSample(nullptr, &half, 255, 0, -1));
	EXPECT_EQ(std::vector<int16_t>(2048, 0), pull16(*m, 1024));
	EXPECT_TRUE(voiceFree(*m, 0));
	EXPECT_TRUE(voiceFree(*m, 1));
}

// The sample is 1500 frames long. Volume 0 and mute silence the output, but each voice still
// reaches position 2048 after 1024 frames. All three end in the second chunk, so muting does not
// change timing.
TEST(Mixer, VolumeZeroAndMuteStaySilentButAdvanceAsAudible) {
	Sample                                           s(std::vector<int16_t>(3000, 20000), 2); // 1500 frames
	std::unique_ptr<HAudioMixerStreamingAudioSource> audible(newMixer()), quiet(newMixer()), muted(newMixer());
	muted->setMuted(true);
	EXPECT_TRUE(muted->isMuted());
	ASSERT_EQ(0, audible->playSample(nullptr, &s.tmpl, 255, 0, 0));
	ASSERT_EQ(0, quiet->playSample(nullptr, &s.tmpl, 0, 0, 0));
	ASSERT_EQ(0, muted->playSample(nullptr, &s.tmpl, 255, 0, 0));
	EXPECT_NE(std::vector<int16_t>(2048, 0), pull16(*audible, 1024));
	EXPECT_EQ(std::vector<int16_t>(2048, 0), pull16(*quiet, 1024));
	EXPECT_EQ(std::vector<int16_t>(2048, 0), pull16(*muted, 1024));
	for (auto* m : { audible.get(), quiet.get(), muted.get() }) {
		EXPECT_EQ(2048, m->getVoice(0).m_iPosition.load());
		pull16(*m, 1024);
		EXPECT_TRUE(voiceFree(*m, 0)) << "all end in the same chunk";
	}
}

// The 40 samples make 20 frames. After 5 frames the position is 10 samples. A paused pull outputs
// silence and keeps that position, and after unpausing the next left sample is pcm[10]. The flag
// argument 7 is stored as m_uFlag.
TEST(Mixer, PausedVoiceHoldsItsPlaceAndRewindRestartsIt) {
	std::unique_ptr<HAudioMixerStreamingAudioSource> m(newMixer());
	std::vector<int16_t>                             pcm;
	for (int i = 0; i < 40; ++i) {
		pcm.push_back(static_cast<int16_t>(256 * i));
	}
	Sample  s(pcm, 2);
	int32_t v = -1;
	ASSERT_EQ(0, m->playSample(&v, &s.tmpl, 255, 7, -1));
	EXPECT_EQ(7, m->getVoice(v).m_uFlag.load());
	pull16(*m, 5);
	m->setVoicePaused(v, true);
	EXPECT_EQ(std::vector<int16_t>(20, 0), pull16(*m, 10));
	EXPECT_EQ(10, m->getVoice(v).m_iPosition.load());
	EXPECT_EQ(1, m->isDataPlaying(s.tmpl.m_pData)) << "a paused voice still plays its data";
	m->setVoicePaused(v, false);
	EXPECT_EQ((pcm[10] * 255) >> 8, pull16(*m, 1)[0]);
	m->rewindVoice(v);
	// After the rewind, two frames are pulled, and index 2 is frame 1's left sample, pcm[2],
	// scaled by 128.
	m->setVoiceVolume(v, 0x180); // low 8 bits: 128
	EXPECT_EQ(0, pull16(*m, 2)[2] - ((pcm[2] * 128) >> 8));
	// Out-of-range indices are ignored.
	m->setVoicePaused(-1, true);
	m->setVoicePaused(8, true);
	m->stopVoice(99);
	m->rewindVoice(-3);
	m->setVoiceVolume(8, 1);
	EXPECT_EQ(0, m->getVoice(v).m_bPaused.load());
}

// open returns 1. isDataPlaying(nullptr) returns 0 even though free voices hold null. close frees
// the looping voice but keeps the music stream. The calls after close must simply return.
TEST(Mixer, IsDataPlayingAndCloseFreeVoicesButKeepTheMusic) {
	std::unique_ptr<HAudioMixerStreamingAudioSource> m(newMixer());
	EXPECT_EQ(1, m->open());
	EXPECT_EQ(0, m->isDataPlaying(nullptr)) << "free voices hold null, which is no sample";
	Sample s(std::vector<int16_t>(64, 3), 2);
	ASSERT_EQ(0, m->playSample(nullptr, &s.tmpl, 255, 0, -1));
	EXPECT_EQ(1, m->isDataPlaying(s.tmpl.m_pData));
	MusicStub music(2);
	m->setMusicStream(nullptr, &music, 100);
	m->close();
	EXPECT_EQ(0, m->isDataPlaying(s.tmpl.m_pData));
	EXPECT_EQ(&music, m->getMusicStream());
	m->stopVoicesUsing(s.tmpl.m_pData);
	m->waitForChunkEnd(); // nothing pulls: returns at once
}

TEST(Mixer, MusicIsScaledUnderTheVoices) {
	std::unique_ptr<HAudioMixerStreamingAudioSource> m(newMixer());
	MusicStub                                        music(2);
	int32_t                                          handle = -1;
	// The first music stream gets handle 0, and a volume of 0x1FF reads back as 255.
	EXPECT_EQ(0, m->setMusicStream(&handle, &music, 0x1FF));
	EXPECT_EQ(0, handle);
	EXPECT_EQ(255, m->getMusicVolume());
	m->setMusicVolume(128);
	Sample s({ 100, -100 }, 2);
	ASSERT_EQ(0, m->playSample(nullptr, &s.tmpl, 255, 0, 0));
	// Each sample is music * 128 >> 8 plus the voice * 255 >> 8. The voice lasts one frame, so
	// out[7] is music only. Four stereo frames are requested from the music as a single 16-byte
	// read.
	std::vector<int16_t> out = pull16(*m, 4);
	EXPECT_EQ((1000 * 128 >> 8) + ((100 * 255) >> 8), out[0]);
	EXPECT_EQ((1001 * 128 >> 8) + ((-100 * 255) >> 8), out[1]);
	EXPECT_EQ(1007 * 128 >> 8, out[7]);
	EXPECT_EQ(std::vector<int32_t>{ 16 }, music.asked);

	// The same stream again changes nothing, not even the volume.
	handle = -1;
	m->setMusicStream(&handle, &music, 10);
	EXPECT_EQ(-1, handle);
	EXPECT_EQ(128, m->getMusicVolume());
	m->clearMusicStream();
	EXPECT_EQ(nullptr, m->getMusicStream());
	EXPECT_EQ(std::vector<int16_t>(8, 0), pull16(*m, 4));
}

// Mono music is asked for half the bytes, 6 for 3 frames. Each value is copied to both channels:
// 1000 * 255 >> 8 = 996, then 997 and 998.
TEST(Mixer, MonoMusicIsAskedForHalfAndFillsBothChannels) {
	std::unique_ptr<HAudioMixerStreamingAudioSource> m(newMixer());
	MusicStub                                        music(1);
	m->setMusicStream(nullptr, &music, 255);
	std::vector<int16_t> out = pull16(*m, 3);
	EXPECT_EQ(std::vector<int32_t>{ 6 }, music.asked);
	EXPECT_EQ((std::vector<int16_t>{ 996, 996, 997, 997, 998, 998 }), out);
}

// The first pull leaves the counting pattern in the work buffer. After that the stub fills half of
// each request: 512 frames, valued 1000 + 2f for stereo and 1000 + f for mono. Frames from 512 on
// must be zero, not the bytes left from the earlier pull.
TEST(Mixer, MusicFillingHalfLeavesSilenceNotStaleBytes) {
	for (int channels : { 2, 1 }) {
		std::unique_ptr<HAudioMixerStreamingAudioSource> m(newMixer());
		MusicStub                                        music(channels);
		m->setMusicStream(nullptr, &music, 255);
		pull16(*m, 1024); // leaves a pattern in the work buffer
		music.fillAll = false;
		music.counter = 0;
		std::vector<int16_t> out = pull16(*m, 1024);
		for (int f = 0; f < 1024; ++f) {
			const int expected = f < 512 ? ((1000 + (channels == 2 ? 2 * f : f)) * 255) >> 8 : 0;
			ASSERT_EQ(expected, out[2 * f]) << channels << " channels, frame " << f;
		}
		// A failed read is silence for the music, and the voices still play.
		music.result = 0;
		Sample s({ 500, 500 }, 2);
		ASSERT_EQ(0, m->playSample(nullptr, &s.tmpl, 255, 0, 0));
		// With music reads returning 0, only the voice sounds: 500 * 255 >> 8 = 498 in frame 0,
		// then silence.
		out = pull16(*m, 2);
		EXPECT_EQ((std::vector<int16_t>{ 498, 498, 0, 0 }), out);
	}
}

// The music is never read for 8-bit output, and the output is silence at 128.
TEST(Mixer, MusicPlaysOnlyIntoSixteenBitStereo) {
	std::unique_ptr<HAudioMixerStreamingAudioSource> m(newMixer(2, 8));
	MusicStub                                        music(2);
	m->setMusicStream(nullptr, &music, 255);
	EXPECT_EQ(std::vector<uint8_t>(64, 128), pullBytes(*m, 64));
	EXPECT_TRUE(music.asked.empty());
}

TEST(Mixer, AnyRequestLengthIsMixedInBlocks) {
	// 32768 bytes is twice the largest request of the device; odd lengths
	// leave their partial last frame silent.
	std::vector<int16_t> pcm;
	for (int i = 0; i < 30000; ++i) {
		pcm.push_back(static_cast<int16_t>((i * 7919) % 60000 - 30000));
	}
	for (int length : { 32768, 32770, 4097, 4099, 3 }) {
		std::unique_ptr<HAudioMixerStreamingAudioSource> m(newMixer());
		MusicStub                                        music(2);
		m->setMusicStream(nullptr, &music, 64);
		Sample s(pcm, 2);
		ASSERT_EQ(0, m->playSample(nullptr, &s.tmpl, 200, 0, -1));
		std::vector<uint8_t> out = pullBytes(*m, length);
		// Only whole stereo frames are mixed. 4099 bytes give 1024 frames, or 2048 samples, plus 3
		// zero tail bytes. 3 bytes give no samples at all.
		const int            samples = length / 4 * 2;
		int16_t              musicValue = 1000;
		for (int i = 0; i < samples; ++i) {
			int16_t got;
			memcpy(&got, out.data() + 2 * i, 2);
			// The voice loops forever over 30000 samples, so sample i comes from index i % 30000.
			// The music value counts up with every 16-bit sample, exactly as in the stub.
			int expected = ((musicValue++ * 64) >> 8) + ((pcm[static_cast<size_t>(i) % pcm.size()] * 200) >> 8);
			ASSERT_EQ(expected, got) << length << " bytes, sample " << i;
		}
		for (int i = samples * 2; i < length; ++i) {
			ASSERT_EQ(0, out[static_cast<size_t>(i)]) << length << " bytes, tail byte " << i;
		}
		// No single music read may exceed the work buffer, and together the reads must cover
		// exactly the whole-frame bytes, for example 32768 for a request of 32770.
		int32_t asked = 0;
		for (int32_t a : music.asked) {
			EXPECT_LE(a, HAudioMixerStreamingAudioSource::WORK_BUFFER_BYTES);
			asked += a;
		}
		EXPECT_EQ(samples * 2, asked);
	}
}
