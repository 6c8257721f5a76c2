/*
 * Tests HSoundManager wired to a real HAudioMixerStreamingAudioSource and a MemoryFileSystem.
 * SetUp initialises the mixer, adds the files, then inits the manager. TearDown shuts the manager
 * down before closing the mixer. The tests cover the sample cache (case-insensitive lookup with a
 * case-sensitive extension check), unloading, overlapping voices, voice controls, a cache full at
 * MAX_SLOTS, and names too long for a slot. The per-name open counts in fs.opens show when data
 * came from the cache and when it was reloaded.
 */
#include "engine/audio/SoundManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioMixerStreamingAudioSource.h"
#include "tests/audio/AudioFixtures.h"

using namespace audiofixture;

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
	void SetUp() override {
		mixer.init(2, 16, 22050);
		// Two stereo 16-bit frames make 8 bytes of data.
		wav = makeWav(2, 16, 22050, le16({ 1000, -1000, 2000, -2000 }));
		fs.add("click.wav", wav);
		// 500 mono frames decode to the 1000 bytes checked later.
		fs.add("beep.ogg", encodeOgg(tone(500, 1), 1));
		// The same bytes appear under an upper-case extension, and under .mp3 below, to show that
		// the file type comes from the name, not the contents.
		fs.add("CLICK.WAV", wav);
		fs.add("noise.mp3", wav);
		fs.add("mono8.wav", makeWav(1, 8, 22050, { 200, 100 }));
		ASSERT_TRUE(manager.init(&fs, &mixer, 2, 16, 22050));
	}
	void TearDown() override {
		manager.shutdown();
		mixer.close();
	}
	// A voice counts as busy while its data pointer is non-null. The first eight voices are
	// checked.
	int busyVoices() const {
		int n = 0;
		for (int i = 0; i < 8; ++i) {
			n += mixer.getVoice(i).m_pData.load() != nullptr;
		}
		return n;
	}
	// The mixer is stereo 16-bit, so each frame is 2 int16 values and 4 bytes.
	std::vector<int16_t> pull(int frames) {
		std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
		mixer.readNextChunk(reinterpret_cast<uint8_t*>(out.data()), frames * 4);
		return out;
	}

	HAudioMixerStreamingAudioSource mixer;
	MemoryFileSystem                fs;
	HSoundManager                   manager;
	Bytes                           wav;
};

} // namespace

TEST_F(SoundManagerTest, NamesDifferingInCaseShareOneSlot) {
	HAudioSampleTemplate a, b;
	ASSERT_TRUE(manager.loadAudioSample("click.wav", &a));
	ASSERT_TRUE(manager.loadAudioSample("Click.Wav", &b));
	EXPECT_EQ(a.m_pData, b.m_pData);
	// A single open shows that the second request came from the cache.
	EXPECT_EQ(1, fs.opens["click.wav"]);
	EXPECT_EQ(a.m_pData, manager.findTemplate("CLICK.wav")->m_pData);
	// The slot keeps the spelling of the first request.
	EXPECT_STREQ("click.wav", manager.getSlot(0).m_szName);
	EXPECT_EQ(8, a.m_iByteSize);
	// findTemplate only looks in the cache and loads nothing.
	EXPECT_EQ(nullptr, manager.findTemplate("beep.ogg"));
}

TEST_F(SoundManagerTest, FileTypeComesFromACaseSensitiveExtension) {
	EXPECT_FALSE(manager.preloadAudioSample("CLICK.WAV")) << "capital extension, nothing cached";
	EXPECT_FALSE(manager.preloadAudioSample("noise.mp3"));
	EXPECT_TRUE(manager.preloadAudioSample("beep.ogg"));
	EXPECT_EQ(1000, manager.findTemplate("beep.ogg")->m_iByteSize);
	ASSERT_TRUE(manager.preloadAudioSample("click.wav"));
	// Once click.wav is cached, the case-insensitive lookup finds CLICK.WAV, and the extension is
	// never checked.
	EXPECT_TRUE(manager.preloadAudioSample("CLICK.WAV")) << "found in the cache before the name is examined";
	EXPECT_EQ(0, fs.opens["CLICK.WAV"]);
}

TEST_F(SoundManagerTest, UnloadFreesAndTheNextRequestReloads) {
	ASSERT_TRUE(manager.preloadAudioSample("click.wav"));
	int32_t voice = -1;
	// This is played with -1, the looping case, so the voice is still busy when the unload comes.
	EXPECT_EQ(1, manager.playSound(&voice, "click.wav", -1, 255, 0, true));
	EXPECT_TRUE(manager.isSamplePlaying("CLICK.wav"));
	manager.unloadSample("Click.wav");
	EXPECT_EQ(0, busyVoices()) << "its voice is stopped before the data goes";
	EXPECT_EQ(nullptr, manager.findTemplate("click.wav"));
	EXPECT_STREQ("", manager.getSlot(0).m_szName);
	EXPECT_FALSE(manager.isSamplePlaying("click.wav"));
	EXPECT_TRUE(manager.preloadAudioSample("click.wav"));
	EXPECT_EQ(2, fs.opens["click.wav"]);
}

TEST_F(SoundManagerTest, OverlapOnlyWhenAllowed) {
	EXPECT_FALSE(manager.isSamplePlaying("click.wav")) << "never loaded";
	int32_t voice = -1;
	// A volume of 300 is kept as 300 & 0xFF = 44, and the flag 9 is passed through as it is.
	EXPECT_EQ(1, manager.playSound(&voice, "click.wav", 0, 300, 9, false));
	EXPECT_EQ(0, voice);
	EXPECT_EQ(300 & 0xFF, mixer.getVoice(0).m_uVolume.load());
	EXPECT_EQ(9, mixer.getVoice(0).m_uFlag.load());
	// Without overlap, a second start while the first voice plays returns 0 and takes no voice.
	EXPECT_EQ(0, manager.playSound(&voice, "click.wav", 0, 255, 0, false));
	EXPECT_EQ(1, busyVoices());
	// With overlap allowed, the same sample gets a second voice, 1.
	EXPECT_EQ(1, manager.playSound(&voice, "click.wav", 0, 255, 0, true));
	EXPECT_EQ(1, voice);
	pull(8); // both end
	// The 8 frames pulled outlast the 2-frame sample, so both voices have ended and a
	// non-overlapping start works again. A null voice pointer is accepted.
	EXPECT_EQ(1, manager.playSound(nullptr, "click.wav", 0, 255, 0, false));
}

TEST_F(SoundManagerTest, PlaysEvenWhenTheMixerRefuses) {
	int32_t voice = 77;
	fs.add("three.wav", makeWav(3, 16, 22050, le16({ 1, 2, 3 })));
	// The mixer refuses three channels, but the manager still returns 1 and leaves voice
	// unchanged.
	EXPECT_EQ(1, manager.playSound(&voice, "three.wav", 0, 255, 0, true)) << "refused by the mixer";
	EXPECT_EQ(77, voice);
	EXPECT_EQ(0, busyVoices());
	EXPECT_EQ(1, manager.playSound(&voice, "mono8.wav", 0, 255, 0, true)) << "converted to 16 bits";
	EXPECT_EQ(0, voice);
	EXPECT_EQ(1, manager.playSound(&voice, "beep.ogg", 0, 255, 0, true));
	// Voices 0 and 1 are taken, so this loop fills voices 2 to 7, all eight.
	for (int i = 2; i < 8; ++i) {
		EXPECT_EQ(1, manager.playSound(&voice, "click.wav", 0, 255, 0, true));
	}
	voice = 77;
	// With every voice busy, playSound still returns 1 but writes no voice.
	EXPECT_EQ(1, manager.playSound(&voice, "click.wav", 0, 255, 0, true)) << "a busy mixer";
	EXPECT_EQ(77, voice);
	EXPECT_EQ(0, manager.playSound(&voice, "missing.wav", 0, 255, 0, true));
	EXPECT_EQ(0, manager.playSound(&voice, nullptr, 0, 255, 0, true));
	// A manager that was never initialised returns 0 or false, and its voice controls do nothing.
	HSoundManager idle;
	EXPECT_EQ(0, idle.playSound(&voice, "click.wav", 0, 255, 0, true));
	EXPECT_FALSE(idle.isSamplePlaying("click.wav"));
	EXPECT_FALSE(idle.loadAudioSample("click.wav", nullptr));
	idle.stopVoice(0);
	idle.pauseVoice(0, true);
	idle.rewindVoice(0);
	idle.setVoiceVolume(0, 3);
}

TEST_F(SoundManagerTest, VoiceControlsReachTheMixer) {
	int32_t voice = -1;
	manager.playSound(&voice, "click.wav", -1, 255, 0, true);
	pull(1);
	manager.pauseVoice(voice, true);
	EXPECT_EQ(1, mixer.getVoice(voice).m_bPaused.load());
	manager.rewindVoice(voice);
	EXPECT_EQ(0, mixer.getVoice(voice).m_iPosition.load());
	manager.setVoiceVolume(voice, 0x140);
	// 0x140 & 0xFF = 0x40, the same truncation that playSound applies.
	EXPECT_EQ(0x40, mixer.getVoice(voice).m_uVolume.load());
	manager.stopVoice(voice);
	EXPECT_EQ(0, busyVoices());
}

TEST_F(SoundManagerTest, FullCacheStillPlaysAndFreesTheSampleOnceItStops) {
	for (int i = 0; i < HSoundManager::MAX_SLOTS; ++i) {
		const std::string name = "s" + std::to_string(i) + ".wav";
		fs.add(name, wav);
		ASSERT_TRUE(manager.preloadAudioSample(name.c_str()));
	}
	// With all MAX_SLOTS slots taken, the sample loads but is not cached, and no loose copy is
	// kept.
	EXPECT_TRUE(manager.preloadAudioSample("click.wav")) << "loads, is not kept";
	EXPECT_EQ(0, manager.getLooseCount());
	EXPECT_EQ(nullptr, manager.findTemplate("click.wav"));
	int32_t voice = -1;
	EXPECT_EQ(1, manager.playSound(&voice, "click.wav", 0, 255, 0, true));
	EXPECT_EQ(1, manager.getLooseCount());
	// Volume 255 scales each sample by 255 >> 8: (1000 × 255) >> 8 = 996, and (−255000) >> 8 =
	// −997.
	EXPECT_EQ((std::vector<int16_t>{ (1000 * 255) >> 8, (-1000 * 255) >> 8 }), std::vector<int16_t>(pull(1)));
	// Four more frames run past the 2-frame sample, so the voice ends.
	pull(4); // ends
	EXPECT_EQ(1, manager.playSound(&voice, "click.wav", -1, 255, 0, true));
	// The ended loose copy is freed when the next one is started, so the count stays at 1.
	EXPECT_EQ(1, manager.getLooseCount()) << "the first one went when the second came";
	// Three opens: one for the preload and one for each of the two plays.
	EXPECT_EQ(3, fs.opens["click.wav"]) << "reloaded every time";
	HAudioSampleTemplate t;
	EXPECT_TRUE(manager.loadAudioSample("click.wav", &t)) << "handed to the caller, kept until shutdown";
	EXPECT_EQ(2, manager.getLooseCount());
	// shutdown (in TearDown) frees the looping one and this one: the leak
	// checker of the sanitizer build watches.
}

TEST_F(SoundManagerTest, NamesThatDoNotFitASlotAreRefused) {
	// The name is 134 characters long, too long for a slot.
	const std::string longName = std::string(130, 'a') + ".wav";
	fs.add(longName, wav);
	EXPECT_FALSE(manager.preloadAudioSample(longName.c_str()));
	EXPECT_EQ(0, manager.playSound(nullptr, longName.c_str(), 0, 255, 0, true));
	// 127 characters is the longest name shown to fit.
	const std::string fits = std::string(123, 'b') + ".wav"; // 127 characters
	fs.add(fits, wav);
	EXPECT_TRUE(manager.preloadAudioSample(fits.c_str()));
	EXPECT_NE(nullptr, manager.findTemplate(fits.c_str()));
	HAudioSampleTemplate t = { nullptr, 1, 16, 22050, 0 };
	// The slot store refuses the long name directly, not only through the load path.
	EXPECT_FALSE(manager.m_storeAudioBufferTemplate(longName.c_str(), t));
}

TEST_F(SoundManagerTest, ShutdownEmptiesEverySlotAndForgetsItsServices) {
	manager.playSound(nullptr, "click.wav", -1, 255, 0, true);
	manager.preloadAudioSample("beep.ogg");
	manager.shutdown();
	EXPECT_EQ(0, busyVoices());
	for (int i = 0; i < HSoundManager::MAX_SLOTS; ++i) {
		EXPECT_STREQ("", manager.getSlot(i).m_szName);
		EXPECT_EQ(nullptr, manager.getSlot(i).m_template.m_pData);
	}
	// After shutdown the manager holds no file system, so loads fail.
	EXPECT_FALSE(manager.preloadAudioSample("click.wav")) << "no file system";
}
