// The game's sound policy on the null device: the alarm's one looping voice,
// the sound and music switches, the effect volume, and the splash sample
// freed while SDL's audio thread mixes.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/SoundManager.h"
#include "tests/game/StartupFixture.h"

namespace {

// A game with its resources and audio device, and nothing else.
class SoundTest : public GameTest {
protected:
	void SetUp() override {
		GameTest::SetUp();
		m_game.m_cvars.initCvarManager();
		m_game.m_registerDefaultCvars();
		m_game.m_cvars.setVariable("c_soundDriver", m_driver, 0);
		ASSERT_TRUE(m_game.m_mountResources(generatedArchivePath().c_str(), true));
		ASSERT_TRUE(m_game.m_createAudioDevice(m_game.m_pFileSystem, 2, 16, 22050));
	}

	void TearDown() override {
		m_game.m_shutdownDevices();
		m_game.m_shutdownServices();
		GameTest::TearDown();
	}

	// The mix the null device never asks for.
	void pull() {
		uint8_t buffer[4096];
		m_game.m_mixer.readNextChunk(buffer, sizeof(buffer));
	}

	const HAudioVoice& voice(int index) { return m_game.m_mixer.getVoice(index); }

	const char* m_driver = "null";
	ProbeGame   m_game;
};

struct AlarmCase {
	int         alarmEnabled;
	int         soundEnabled;
	const char* steps; // s<volume> start, p pull a chunk, x stop
	bool        voice; // a voice was taken
	bool        paused;
	int         volume;
	bool        moved; // the voice's position is past its start
};

TEST_F(SoundTest, AlarmKeepsOneVoiceAndPausesAndRewindsIt) {
	const AlarmCase cases[] = {
		{ 1, 1, "s150", true, false, 150, false },          { 0, 1, "s150", false, false, 0, false },
		{ 1, 0, "s150", false, false, 0, false },           { 1, 1, "x", false, false, 0, false },
		{ 1, 1, "s150 p s200", true, false, 200, true },    // re-volumed, not restarted
		{ 1, 1, "s150 p x", true, true, 150, false },       // paused at its start
		{ 1, 1, "s150 p x s130", true, false, 130, false }, // resumes from the start
		{ 1, 1, "s150 x x", true, true, 150, false },
	};
	for (const AlarmCase& c : cases) {
		SCOPED_TRACE(std::string(c.steps) + " alarm " + std::to_string(c.alarmEnabled) + " sound " +
					 std::to_string(c.soundEnabled));
		m_game.m_settings.m_alarmEnabled = c.alarmEnabled;
		m_game.m_settings.m_soundEnabled = c.soundEnabled;
		int first = -1;
		for (const char* p = c.steps; *p != 0; ++p) {
			if (*p == 's') {
				m_game.m_startAlarm(atoi(p + 1));
				if (first == -1) {
					first = m_game.m_klaxonChannel;
				}
			} else if (*p == 'p') {
				pull();
			} else if (*p == 'x') {
				m_game.m_stopAlarm();
			}
		}
		ASSERT_EQ(m_game.m_klaxonChannel != -1, c.voice);
		if (c.voice) {
			EXPECT_EQ(m_game.m_klaxonChannel, first);
			const HAudioVoice& v = voice(m_game.m_klaxonChannel);
			EXPECT_NE(v.m_pData.load(), nullptr);
			EXPECT_EQ(v.m_bPaused.load() != 0, c.paused);
			EXPECT_EQ(v.m_uVolume.load(), c.volume);
			EXPECT_EQ(v.m_iPosition.load() > 0, c.moved);
			EXPECT_EQ(v.m_iLoops.load(), -1);
			EXPECT_EQ(m_game.m_alarmPlaying, !c.paused);
		} else {
			EXPECT_FALSE(m_game.m_alarmPlaying);
		}
		// Each case starts from a fresh device.
		m_game.m_destroyAudioDevice();
		ASSERT_TRUE(m_game.m_createAudioDevice(m_game.m_pFileSystem, 2, 16, 22050));
	}
}

TEST_F(SoundTest, SoundOffMutesEverythingAndPausesTheAlarmUntilAskedAgain) {
	m_game.m_startAlarm(180);
	const int klaxon = m_game.m_klaxonChannel;
	ASSERT_NE(klaxon, -1);
	m_game.toggleSound();
	EXPECT_EQ(m_game.m_settings.m_soundEnabled, 0);
	EXPECT_TRUE(m_game.m_mixer.isMuted());
	EXPECT_FALSE(m_game.m_alarmPlaying);
	EXPECT_EQ(voice(klaxon).m_bPaused.load(), 1);
	EXPECT_EQ(m_game.m_getSoundVolume(), 0.0f);

	// Effects still start, at volume 0.
	m_game.m_playGuiClick();
	int click = -1;
	for (int i = 0; i < HAudioMixerStreamingAudioSource::MAX_VOICES; ++i) {
		if (i != klaxon && voice(i).m_pData.load() != nullptr) {
			click = i;
		}
	}
	ASSERT_NE(click, -1);
	EXPECT_EQ(voice(click).m_uVolume.load(), 0);

	m_game.toggleSound();
	EXPECT_EQ(m_game.m_settings.m_soundEnabled, 1);
	EXPECT_FALSE(m_game.m_mixer.isMuted());
	EXPECT_EQ(voice(klaxon).m_bPaused.load(), 1); // until the next update asks
	m_game.m_startAlarm(180);
	EXPECT_EQ(voice(klaxon).m_bPaused.load(), 0);
}

TEST_F(SoundTest, MusicSwitchStopsAndRestartsTheTheme) {
	ASSERT_TRUE(m_game.m_loadSounds(false));
	m_game.m_playThemeMusic(true);
	EXPECT_TRUE(m_game.m_bThemeMusicPlaying);
	EXPECT_EQ(m_game.m_getMusicVolume(), 128.0f);

	m_game.toggleMusic();
	EXPECT_EQ(m_game.m_settings.m_musicEnabled, 0);
	EXPECT_FALSE(m_game.m_bThemeMusicPlaying);
	EXPECT_EQ(m_game.m_mixer.getMusicStream(), nullptr);
	EXPECT_EQ(m_game.m_getMusicVolume(), 0.0f);
	m_game.m_playThemeMusic(true); // refused while music is off
	EXPECT_FALSE(m_game.m_bThemeMusicPlaying);

	m_game.toggleMusic();
	EXPECT_TRUE(m_game.m_bThemeMusicPlaying);
	EXPECT_NE(m_game.m_mixer.getMusicStream(), nullptr);
}

// A new device reuses voice numbers: the alarm must not drive another sample.
TEST_F(SoundTest, ADeviceRestartForgetsTheAlarmVoice) {
	m_game.m_startAlarm(200);
	const int klaxon = m_game.m_klaxonChannel;
	ASSERT_NE(klaxon, -1);
	m_game.m_destroyAudioDevice();
	EXPECT_EQ(m_game.m_klaxonChannel, -1);
	EXPECT_FALSE(m_game.m_alarmPlaying);

	ASSERT_TRUE(m_game.m_createAudioDevice(m_game.m_pFileSystem, 2, 16, 22050));
	m_game.m_playGuiClick();
	ASSERT_NE(voice(klaxon).m_pData.load(), nullptr); // the click took that voice
	m_game.m_stopAlarm();
	EXPECT_EQ(voice(klaxon).m_bPaused.load(), 0);
}

// SDL's dummy audio driver runs a real audio thread: the splash is stopped
// and freed again and again while it mixes (run under ThreadSanitizer).
class SplashTest : public SoundTest {
protected:
	void SetUp() override {
		m_driver = "default";
		SoundTest::SetUp();
	}
};

TEST_F(SplashTest, StopAndUnloadWhileTheAudioThreadMixes) {
	ASSERT_NE(m_game.m_pAudioDevice, nullptr);
	for (int i = 0; i < 40; ++i) {
		const int32_t v = m_game.m_startSplash();
		ASSERT_NE(v, -1) << i;
		m_game.m_playGuiClick();
		m_game.m_stopSplash(v);
		EXPECT_EQ(m_game.m_soundManager.findTemplate("splash.ogg"), nullptr);
		EXPECT_FALSE(m_game.m_soundManager.isSamplePlaying("splash.ogg"));
	}
}

} // namespace
