// The loading screen's splash sound as the game plays and drops it: started
// through the sound manager, then its voice stopped and the sample unloaded
// at once, while SDL's own audio thread (the dummy driver) pulls the mixer.
// The unload must wait for a mix under way, so nothing frees the sample's
// memory while the audio thread may still read it; the test command runs
// this under ThreadSanitizer, which reports any free the mix does not
// happen before.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixerStreamingAudioSource.h"
#include "engine/audio/SoundManager.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/support/ScopedEnv.h"

using namespace audiofixture;

namespace {

const char* const kSplash = "splash.ogg";

// How one round lets the unload meet the audio thread.
enum RoundKind {
	HELD_MIX,       // the first mix of the voice is under way, past its music, when the voice is stopped
	AT_ONCE,        // stopped and unloaded right after the start, as the game does with no assets
	SHORT_AT_ONCE,  // the same with a sample shorter than one chunk, which the audio thread may end itself
	ENDED_ON_AUDIO, // that short sample, stopped after the audio thread has ended it
	ROUND_KINDS
};

} // namespace

TEST(SplashSample, StopAndUnloadRaceTheMixOnSdlsAudioThread) {
	DummySDLDrivers  drivers;
	MemoryFileSystem fs;
	const Bytes      longSplash = encodeOgg(tone(22050, 2), 2);
	const Bytes      shortSplash = encodeOgg(tone(300, 2, 3), 2);
	ASSERT_FALSE(longSplash.empty());
	ASSERT_FALSE(shortSplash.empty());

	HAudioMixerStreamingAudioSource mixer;
	mixer.init(2, 16, 22050);
	HSoundManager manager;
	manager.init(&fs, &mixer, 2, 16, 22050);
	// The gate lets every chunk through until a round steps the mixer itself.
	GateStream gate;
	gate.released.store(true);
	mixer.setMusicStream(nullptr, &gate, 255);
	HAudioDevice* device = HAudioDevice::create(nullptr, &mixer, 2, 16, 22050);
	ASSERT_NE(nullptr, device) << "SDL's dummy audio driver";

	int heldRounds = 0;
	for (int round = 0; round < 15 * ROUND_KINDS; ++round) {
		const RoundKind kind = static_cast<RoundKind>(round % ROUND_KINDS);
		fs.add(kSplash, kind == SHORT_AT_ONCE || kind == ENDED_ON_AUDIO ? shortSplash : longSplash);
		int chunk = 0;
		if (kind == HELD_MIX) {
			// Hold the next chunk at its music, so that the voice started
			// meanwhile is first mixed by the chunk after it, from its start.
			chunk = gate.entered.load();
			gate.passed.store(chunk);
			gate.released.store(false);
			ASSERT_TRUE(waitFor([&] { return gate.entered.load() > chunk; })) << "round " << round;
			chunk = gate.entered.load();
		}
		int32_t voice = -1;
		ASSERT_EQ(1, manager.playSound(&voice, kSplash, 0, 192, 0, false)) << "round " << round;
		ASSERT_GE(voice, 0) << "round " << round;
		const uint8_t* data = manager.findTemplate(kSplash)->m_pData;

		if (kind == HELD_MIX) {
			gate.passed.store(chunk);
			ASSERT_TRUE(waitFor([&] { return gate.entered.load() > chunk; })) << "round " << round;
			ASSERT_EQ(data, mixer.getVoice(voice).m_pData.load()) << "still playing when the mix took it";
			++heldRounds;
		} else if (kind == ENDED_ON_AUDIO) {
			ASSERT_TRUE(waitFor([&] { return !mixer.isDataPlaying(data); })) << "round " << round;
		}
		manager.stopVoice(voice);
		// The held mix goes on into the stopped voice's samples while the
		// unload runs.
		gate.passed.store(chunk + 1);
		manager.unloadSample(kSplash);
		gate.released.store(true);

		EXPECT_EQ(nullptr, manager.findTemplate(kSplash)) << "round " << round;
		EXPECT_FALSE(mixer.isDataPlaying(data)) << "round " << round;
		EXPECT_EQ(nullptr, mixer.getVoice(voice).m_pData.load()) << "round " << round;
	}
	EXPECT_EQ(15, heldRounds);

	// The game's order at shutdown: the device first, then the samples.
	HAudioDevice::destroyAudioDevice(device);
	mixer.clearMusicStream();
	manager.shutdown();
	mixer.close();
}
