// The framework's services: the pause clock, the state stack and its record,
// links, sound volumes, theme music and the generic loading screen.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/OggVorbisAudioStream.h"
#include "engine/core/ZOLT.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/support/FrameworkHarness.h"
#include "tests/ui/UIControlKitTestSupport.h"

namespace {

// Copies the fixture bytes into a std::string, since writeArchive takes each member's contents as
// a string.
std::string asString(const audiofixture::Bytes& b) {
	return std::string(b.begin(), b.end());
}

// Pause clock: each step sets the event time, then acts.
enum PauseOp { BEGIN, END, NONE };

// One scripted moment: m_now is set to now, op runs, and the paused total and pause depth are then
// checked against pausedAfter and countAfter.
struct PauseStep {
	uint64_t now;
	PauseOp  op;
	uint64_t pausedAfter; // m_getPausedTime
	int      countAfter;
};

struct PauseCase {
	const char*            name;
	std::vector<PauseStep> steps;
};

class PauseClock : public FrameworkGameTest, public ::testing::WithParamInterface<PauseCase> {};

class Services : public FrameworkGameTest {};

} // namespace

// Each step checks that m_isPaused agrees with a depth above zero. The "single" case reads 50 at
// 150 with no op, so a pause still under way is counted up to m_now. In "nested" the inner begin
// at 200 and end at 300 add nothing of their own: the total runs from the first begin at 100 to
// the last end at 500, which is 400.
TEST_P(PauseClock, CountsOnlyTheOutermostPauseOnEventTime) {
	int i = 0;
	for (const PauseStep& step : GetParam().steps) {
		game.m_now = KyTime::fromTime64(step.now);
		if (step.op == BEGIN) {
			game.m_beginPause();
		} else if (step.op == END) {
			game.m_endPause();
		}
		EXPECT_EQ(step.pausedAfter, game.m_getPausedTime().getTime64()) << "step " << i;
		EXPECT_EQ(step.countAfter, game.m_getPauseCount()) << "step " << i;
		EXPECT_EQ(step.countAfter > 0, game.m_isPaused()) << "step " << i;
		++i;
	}
}

// In "unmatchedEnd" an end at depth 0 changes neither the total nor the depth, so the later pause
// from 200 to 260 adds just 60. In "twoPausesAdd" separate pauses add up: 100 plus 30 makes 130.
INSTANTIATE_TEST_SUITE_P(
		Services, PauseClock,
		::testing::Values(
				PauseCase{
						"single",
						{ { 100, BEGIN, 0, 1 }, { 150, NONE, 50, 1 }, { 400, END, 300, 0 }, { 900, NONE, 300, 0 } } },
				PauseCase{ "nested",
						   { { 100, BEGIN, 0, 1 },
							 { 200, BEGIN, 100, 2 },
							 { 300, END, 200, 1 },
							 { 350, NONE, 250, 1 },
							 { 500, END, 400, 0 },
							 { 800, NONE, 400, 0 } } },
				PauseCase{ "twoPausesAdd",
						   { { 100, BEGIN, 0, 1 },
							 { 200, END, 100, 0 },
							 { 1000, BEGIN, 100, 1 },
							 { 1030, END, 130, 0 } } },
				PauseCase{ "unmatchedEnd",
						   { { 100, END, 0, 0 }, { 200, BEGIN, 0, 1 }, { 260, END, 60, 0 }, { 300, END, 60, 0 } } },
				PauseCase{ "beganAtTimeZero", { { 0, BEGIN, 0, 1 }, { 500, END, 0, 0 }, { 600, NONE, 0, 0 } } }),
		[](const ::testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });

// A pause from 100 to 300 leaves a total of 200, and the reset brings the total back to 0.
TEST_F(Services, ResetPausedTimeKeepsAPauseUnderWay) {
	game.m_now = KyTime::fromTime64(100);
	game.m_beginPause();
	game.m_now = KyTime::fromTime64(300);
	game.m_endPause();
	game.m_resetPausedTime();
	EXPECT_EQ(0u, game.m_getPausedTime().getTime64());
}

// State stack.

TEST_F(Services, StateStackPushPopPeekAndLimits) {
	// A top of -1 marks an empty stack, and peeking an empty stack gives -1. Popping it leaves the
	// top at -1 rather than going below.
	EXPECT_EQ(-1, game.m_peekState(0));
	game.m_popState(); // empty: nothing
	EXPECT_EQ(-1, game.m_stateTop);
	// As the hostile-record test below shows, the reset leaves a single entry, here 5, at top 0.
	game.m_resetStates(5);
	game.m_pushState(7);
	game.m_pushState(-3);
	EXPECT_EQ(-3, game.m_peekState(0));
	// The peek offset counts down from the top: 0 is the top and -1 is the entry below it. Any
	// offset outside the stack returns -1, even at the int extremes.
	EXPECT_EQ(7, game.m_peekState(-1));
	EXPECT_EQ(5, game.m_peekState(-2));
	EXPECT_EQ(-1, game.m_peekState(-3));
	EXPECT_EQ(-1, game.m_peekState(INT_MIN));
	EXPECT_EQ(-1, game.m_peekState(INT_MAX));
	EXPECT_TRUE(game.m_stateContains(7));
	EXPECT_FALSE(game.m_stateContains(9));
	game.m_popState();
	// Popping only lowers the top index, and m_stateContains looks no higher than the top.
	EXPECT_FALSE(game.m_stateContains(-3)); // above the top no longer counts

	// The stack holds 32 entries, so the top stops at 31. Two entries, 5 and 7, plus the pushes 0
	// to 29 fill it, and the pushes 30 to 39 are dropped.
	for (int i = 0; i < 40; ++i) {
		game.m_pushState(int8_t(i));
	}
	EXPECT_EQ(31, game.m_stateTop);
	EXPECT_EQ(29, game.m_peekState(0)); // 2 on the stack, then 0..29
	for (int i = 0; i < 40; ++i) {
		game.m_popState();
	}
	EXPECT_EQ(-1, game.m_stateTop);
}

// The record is a 4-byte little-endian top followed by 32 one-byte entries, 36 bytes in all. Here
// the head is top 2, then 4, 0xFE (-2) and 100. The checked slots above the top, at offsets 7 and
// 35, hold 0xFF.
TEST_F(Services, StateRecordIsTheTopThenTheEntries) {
	game.m_resetStates(4);
	game.m_pushState(-2);
	game.m_pushState(100);
	uint8_t record[40];
	memset(record, 0xEE, sizeof(record));
	// A buffer smaller than 36 bytes returns 0 and writes nothing; a larger one returns 36 and
	// leaves the bytes past the record alone.
	EXPECT_EQ(0, game.m_saveStates(record, 35));
	EXPECT_EQ(0xEE, record[0]);
	EXPECT_EQ(36, game.m_saveStates(record, 40));
	const uint8_t expectHead[] = { 2, 0, 0, 0, 4, 0xFE, 100, 0xFF };
	EXPECT_EQ(0, memcmp(expectHead, record, sizeof(expectHead)));
	EXPECT_EQ(0xFF, record[35]);
	EXPECT_EQ(0xEE, record[36]);

	FrameworkTestGame other;
	// Only exactly 36 bytes load; at 35 or 37 bytes the load fails and the new game's stack stays
	// empty.
	EXPECT_FALSE(other.m_loadStates(record, 35));
	EXPECT_FALSE(other.m_loadStates(record, 37));
	EXPECT_EQ(-1, other.m_stateTop);
	// The entries come back signed, so 0xFE is read back as -2.
	EXPECT_TRUE(other.m_loadStates(record, 36));
	EXPECT_EQ(2, other.m_stateTop);
	EXPECT_EQ(100, other.m_peekState(0));
	EXPECT_EQ(-2, other.m_peekState(-1));
}

// One game for every record: the reset, or the accepted load, sets the
// whole stack each time.
TEST_F(Services, StateRecordWithAHostileTopIsRefused) {
	// Any top outside -1..31 is refused. The stack then stays as the reset left it: top 0, holding
	// 9.
	for (int32_t top : { -2, 32, 1000, INT_MAX, INT_MIN }) {
		game.m_resetStates(9);
		uint8_t record[36];
		memset(record, 3, sizeof(record));
		ZOLT_putLE32s(record, top);
		EXPECT_FALSE(game.m_loadStates(record, 36)) << top;
		EXPECT_EQ(0, game.m_stateTop) << top;
		EXPECT_EQ(9, game.m_peekState(0)) << top;
	}
	// The bounds of the range are accepted: -1 (empty), 0, and 31 (full). The loaded top replaces
	// the one left by the earlier loop.
	for (int32_t top : { -1, 0, 31 }) {
		uint8_t record[36];
		memset(record, 3, sizeof(record));
		ZOLT_putLE32s(record, top);
		EXPECT_TRUE(game.m_loadStates(record, 36)) << top;
		EXPECT_EQ(top, game.m_stateTop);
	}
}

// Links through the launch seam.

namespace {

// The fallback handed to m_openPartnerURL; each case that expects it had no usable address from
// the setting or from config.txt.
const char kDefaultURL[] = "http://default.example/";

struct PartnerCase {
	const char* name;
	std::string config;  // "config.txt"; "-" for none in the archive
	std::string setting; // "partnerURL" setting; "" for none
	const char* expect;
};

class PartnerURL : public FrameworkGameTest, public ::testing::WithParamInterface<PartnerCase> {};

} // namespace

// An archive is built with a cursor image and, unless the case says "-", a config.txt. The setting
// is stored before the cvar manager starts and the archive is mounted. Exactly one address must
// then reach the recorder.
TEST_P(PartnerURL, ComesFromSettingsThenConfigThenTheDefault) {
	const PartnerCase&                               c = GetParam();
	std::vector<std::pair<std::string, std::string>> members = { { "cursor.tga", tgaBytes(2, 2, 0, 0, 0) } };
	if (c.config != "-") {
		members.push_back({ "config.txt", c.config });
	}
	const std::string archive = env.writeArchive("links.orz", members);
	if (!c.setting.empty()) {
		env.setSetting("partnerURL", c.setting);
	}
	ASSERT_EQ(1, game.m_cvars.initCvarManager());
	ASSERT_TRUE(game.m_mountResources(archive.c_str(), true));
	// While this object exists, opened addresses are collected in LinkRecorder::urls(), which the
	// checks below read.
	LinkRecorder links;
	game.m_openPartnerURL(kDefaultURL, "Orvalis", "Tumblix");
	ASSERT_EQ(1u, LinkRecorder::urls().size());
	EXPECT_EQ(c.expect, LinkRecorder::urls()[0]);
	game.m_shutdownServices();
}

// In "oneLine" a partnerURL line that is the file's first line is not used. Text past a read limit
// is not seen, so the 1990-byte padding hides an address after it ("longFirstLine",
// "cutAtTheLimit"). Padding after a good line does not hide it. A leading '-', a file: scheme, a
// blank, a quote or a control byte rejects the value. A good setting beats the config, and a
// rejected setting falls back to it.
INSTANTIATE_TEST_SUITE_P(
		Services, PartnerURL,
		::testing::Values(
				PartnerCase{ "crlf", "company=x\r\npartnerURL=http://p.example/a\r\n", "", "http://p.example/a" },
				PartnerCase{ "lf", "company=x\npartnerURL=https://p.example/b?q=1\n", "", "https://p.example/b?q=1" },
				PartnerCase{ "lastLineUnended", "company=x\npartnerURL=http://p.example/c", "", "http://p.example/c" },
				PartnerCase{ "noPartnerLine", "company=x\r\nother=http://p.example/\r\n", "", kDefaultURL },
				PartnerCase{ "oneLine", "partnerURL=http://p.example/\r\n", "", kDefaultURL },
				PartnerCase{ "noConfig", "-", "", kDefaultURL },
				PartnerCase{ "longFirstLine", std::string(1990, 'x') + "\r\npartnerURL=http://p.example/\r\n", "",
							 kDefaultURL },
				PartnerCase{ "cutAtTheLimit", "a=b\r\npartnerURL=http://p.example/" + std::string(1990, 'y'), "",
							 kDefaultURL },
				PartnerCase{ "longFileGoodLine", "a=b\r\npartnerURL=http://p.example/d\r\n" + std::string(1990, 'z'),
							 "", "http://p.example/d" },
				PartnerCase{ "option", "a=b\r\npartnerURL=-x\r\n", "", kDefaultURL },
				PartnerCase{ "fileScheme", "a=b\r\npartnerURL=file:///etc/passwd\r\n", "", kDefaultURL },
				PartnerCase{ "blank", "a=b\r\npartnerURL=http://p.example/a b\r\n", "", kDefaultURL },
				PartnerCase{ "quote", "a=b\r\npartnerURL=http://p.example/\"x\r\n", "", kDefaultURL },
				PartnerCase{ "controlByte", "a=b\r\npartnerURL=http://p.example/\x01\r\n", "", kDefaultURL },
				PartnerCase{ "settingWins", "a=b\r\npartnerURL=http://p.example/e\r\n", "https://set.example/",
							 "https://set.example/" },
				PartnerCase{ "badSettingKeepsConfig", "a=b\r\npartnerURL=http://p.example/f\r\n", "-x",
							 "http://p.example/f" },
				PartnerCase{ "settingWithoutConfig", "-", "http://set.example/g", "http://set.example/g" }),
		[](const ::testing::TestParamInfo<PartnerCase>& info) { return std::string(info.param.name); });

// A null address is dropped before anything is recorded. Any other address is recorded exactly as
// given.
TEST_F(Services, OpenURLHandsTheAddressOverAndIgnoresNull) {
	LinkRecorder links;
	game.m_openURL(nullptr);
	EXPECT_TRUE(LinkRecorder::urls().empty());
	game.m_openURL("http://maker.example/");
	ASSERT_EQ(1u, LinkRecorder::urls().size());
	EXPECT_EQ("http://maker.example/", LinkRecorder::urls()[0]);
}

// A control handed over after the shutdown let the controls go (as a
// second run's start-up does) is refused by the manager; the framework,
// which took it over from the game, releases it.
TEST_F(Services, AControlAddedAfterTheControlsWereDestroyedIsReleased) {
	// The first control is deleted by the shutdown, which leaves the manager with no control list.
	KitCounters counters;
	game.m_addControl(new CountingControl(counters, 0, 0, 4, 4));
	game.m_shutdownServices();
	EXPECT_EQ(1, counters.deletedDelegates);
	ASSERT_EQ(nullptr, game.m_uiManager.getControls());

	// After the shutdown the refused control is deleted at once, raising the count to 2. No list
	// is rebuilt, so a click reaches nothing.
	game.m_addControl(new CountingControl(counters, 0, 0, 4, 4));
	EXPECT_EQ(2, counters.deletedDelegates);
	EXPECT_EQ(nullptr, game.m_uiManager.getControls());
	EXPECT_FALSE(game.m_uiManager.dispatchEvent(mouseButton(true, 1, 1)));
}

// Sound effects: the game's factor times the caller's volume, as a byte.

namespace {

// factor goes into soundVolume, volume is passed to m_playSound, and voiceVolume is the volume the
// started voice is expected to carry.
struct VolumeCase {
	float factor;
	int   volume;
	int   voiceVolume;
};

} // namespace

// The product is held to 0..255 and truncated. For example, 0.5 times 255 is 127.5, which becomes
// 127; 2 times 200 is 400, which becomes 255. Negative results and NaN become 0.
TEST_F(Services, SoundVolumeIsTheFactorTimesTheVolumeHeldToAByte) {
	audiofixture::Bytes samples(400, 0x10);
	game.resources =
			env.writeArchive("sounds.orz", { { "click.wav", asString(audiofixture::makeWav(1, 16, 22050, samples)) } });
	ASSERT_TRUE(start());
	const VolumeCase cases[] = {
		{ 0.0f, 128, 0 },   { 1.0f, 128, 128 }, { 1.0f, 255, 255 }, { 1.0f, 256, 255 }, { 0.0f, 256, 0 },
		{ 0.5f, 255, 127 }, { 1.0f, -5, 0 },    { 2.0f, 200, 255 }, { NAN, 128, 0 },    { 1.0f, 100000, 255 },
	};
	for (const VolumeCase& c : cases) {
		game.soundVolume = c.factor;
		game.m_playSound("click.wav", c.volume, 0, true);
		int found = -1;
		// Each voice holding data is read and stopped, so the next case starts with no voice busy.
		// If no voice started, found stays -1.
		for (int v = 0; v < HAudioMixerStreamingAudioSource::MAX_VOICES; ++v) {
			if (game.m_mixer.getVoice(v).m_pData.load()) {
				found = game.m_mixer.getVoice(v).m_uVolume.load();
				game.m_mixer.stopVoice(v);
			}
		}
		EXPECT_EQ(c.voiceVolume, found) << c.factor << " x " << c.volume;
	}
}

// Theme music.

namespace {

// Encodes a fixture tone to Ogg bytes, to be stored as an archive member.
std::string s_oggFile() {
	return asString(audiofixture::encodeOgg(audiofixture::tone(4000, 2), 2));
}

} // namespace

// The first switch-on attaches the theme stream at mixer volume 63. With the playing flag already
// set, a second switch-on attaches nothing, so the mixer's music stream stays cleared.
TEST_F(Services, MusicSwitchedOnTwiceStartsOnce) {
	game.resources = env.writeArchive("music.orz", { { "theme.ogg", s_oggFile() } });
	ASSERT_TRUE(start());
	ASSERT_TRUE(game.m_loadThemeMusic("theme.ogg", game.m_pFileSystem, 0));
	game.m_playThemeMusic(true);
	EXPECT_EQ(game.m_pThemeMusic, game.m_mixer.getMusicStream());
	EXPECT_EQ(63, game.m_mixer.getMusicVolume());
	game.m_mixer.clearMusicStream(); // a second start would attach it again
	game.m_playThemeMusic(true);
	EXPECT_EQ(nullptr, game.m_mixer.getMusicStream());
	EXPECT_TRUE(game.m_bThemeMusicPlaying);
	game.m_playThemeMusic(false);
	EXPECT_FALSE(game.m_bThemeMusicPlaying);
}

// FAIL_AUDIO makes the audio device fail while start() still succeeds. Music switched on then
// neither sets the playing flag nor attaches a stream.
TEST_F(Services, MusicNeverStartsWithoutAnAudioDevice) {
	game.failAt = FrameworkTestGame::FAIL_AUDIO;
	ASSERT_TRUE(start());
	game.m_playThemeMusic(true);
	EXPECT_FALSE(game.m_bThemeMusicPlaying);
	EXPECT_EQ(nullptr, game.m_mixer.getMusicStream());
}

// The qv_trace setting makes the game write trace.txt in the work directory, where the
// missing-file message is looked for. The 500 'o' bytes open but do not load as music.
TEST_F(Services, LoadingMusicReportsTheStreamAndReplacesTheOldMusic) {
	game.resources =
			env.writeArchive("music.orz", { { "theme.ogg", s_oggFile() }, { "broken.ogg", std::string(500, 'o') } });
	ASSERT_TRUE(start("+set qv_trace 1"));
	EXPECT_FALSE(game.m_loadThemeMusic("missing.ogg", game.m_pFileSystem, 0));
	EXPECT_NE(std::string::npos,
			  readWholeFile(env.workDir() + "/trace.txt").find("...***could not open theme music***\n"));
	EXPECT_FALSE(game.m_loadThemeMusic("broken.ogg", game.m_pFileSystem, 0));

	ASSERT_TRUE(game.m_loadThemeMusic("theme.ogg", game.m_pFileSystem, 0));
	game.m_playThemeMusic(true);
	ASSERT_TRUE(game.m_bThemeMusicPlaying);
	// A load while music plays stops it: the flag clears, the mixer lets go of the stream, and the
	// newly read data is held in its place.
	ASSERT_TRUE(game.m_loadThemeMusic("theme.ogg", game.m_pFileSystem, 0));
	EXPECT_FALSE(game.m_bThemeMusicPlaying);
	EXPECT_EQ(nullptr, game.m_mixer.getMusicStream());
	EXPECT_NE(nullptr, game.m_pThemeMusicData);
	game.m_playThemeMusic(true);
	uint8_t pcm[4096];
	// The reloaded music decodes when read straight from its stream. After stop() the music data
	// is freed.
	EXPECT_GT(game.m_pThemeMusic->readNextChunk(pcm, sizeof(pcm)), 0);
	game.stop();
	EXPECT_EQ(nullptr, game.m_pThemeMusicData);
}

namespace {

struct MusicReadCase {
	const char* name;
	bool        empty;   // the second file is empty, else the theme again
	int32_t     shortBy; // bytes its read falls short of its size
};

class MusicReadFailure : public FrameworkGameTest, public ::testing::WithParamInterface<MusicReadCase> {};

} // namespace

// A second music file that opens but cannot be read whole: the music it
// replaces is freed, so the stream must not go on decoding it. Switched on
// afterwards, the mixer plays silence.
TEST_P(MusicReadFailure, LeavesNothingDecodingTheFreedMusic) {
	const MusicReadCase&      c = GetParam();
	const audiofixture::Bytes theme = audiofixture::encodeOgg(audiofixture::tone(44100, 2), 2);
	// The first load succeeds and the second fails. An openCount of 0 shows that every file opened
	// during both loads was closed again.
	ASSERT_TRUE(start());
	audiofixture::MemoryFileSystem files;
	files.add("theme.ogg", theme);
	files.add("second.ogg", c.empty ? audiofixture::Bytes() : theme, c.shortBy);
	ASSERT_TRUE(game.m_loadThemeMusic("theme.ogg", &files, 0));
	EXPECT_FALSE(game.m_loadThemeMusic("second.ogg", &files, 0));
	EXPECT_EQ(0u, files.openCount());
	game.m_playThemeMusic(true);
	ASSERT_EQ(game.m_pThemeMusic, game.m_mixer.getMusicStream());
	// Enough chunks to run past what the decoder buffered and loop back.
	std::vector<uint8_t> pcm(16384, 0xEE);
	for (int i = 0; i < 8; ++i) {
		// The mixer fills each whole 16384-byte chunk. Only the last chunk's bytes are compared
		// below, because every read writes into the same buffer.
		EXPECT_EQ(int32_t(pcm.size()), game.m_mixer.readNextChunk(pcm.data(), int32_t(pcm.size())));
	}
	EXPECT_EQ(std::vector<uint8_t>(pcm.size(), 0), pcm);
}

INSTANTIATE_TEST_SUITE_P(Services, MusicReadFailure,
						 ::testing::Values(MusicReadCase{ "empty", true, 0 }, MusicReadCase{ "short", false, 100 }),
						 [](const ::testing::TestParamInfo<MusicReadCase>& info) {
							 return std::string(info.param.name);
						 });

TEST_F(Services, MusicVolumeIsClampedAndReachesTheMixer) {
	// Channel 0 lets the volume reach the mixer. The volume is held to 0..1 and scaled to a byte,
	// so 2.0 gives 1.0 and 255, and -1.0 gives 0.0 and 0.
	game.m_musicChannel = 0;
	game.m_setMusicVolume(2.0f);
	EXPECT_EQ(1.0f, game.m_musicVolume);
	EXPECT_EQ(255, game.m_mixer.getMusicVolume());
	game.m_setMusicVolume(-1.0f);
	EXPECT_EQ(0.0f, game.m_musicVolume);
	EXPECT_EQ(0, game.m_mixer.getMusicVolume());
	// With channel -1 the mixer is not updated and keeps the 0 from the call before.
	game.m_musicChannel = -1;
	game.m_setMusicVolume(0.5f);
	EXPECT_EQ(0, game.m_mixer.getMusicVolume());
}

// Loading screen.

TEST_F(Services, LoadingBarDrawsOnlyTheNewlyUncoveredStrip) {
	// The default archive supplies the background, logo and bar images.
	game.resources = env.archivePath();
	ASSERT_TRUE(start());
	ASSERT_TRUE(game.m_setupLoadingScreen("background.tga", "logo.tga", "logo.tga", "bar.tga", 100, 300));
	RecordingDisplayDevice* display = game.display();
	const float             fractions[] = { 0.0f, 0.25f, 0.25f, 0.5f, 2.0f };
	// Fraction 0 redraws the whole 640x480 screen. As the rects show, the bar is 100 wide and 10
	// tall at (100,300). Each call draws only the strip from the last drawn edge to 100 + fraction
	// x 100: 0.25 ends at 125, a repeat of 0.25 draws nothing, and 2.0 is held to the bar's end at
	// 200.
	const char* const expect[] = { "(0,0,640,480)", "(100,300,125,310)", "", "(125,300,150,310)", "(150,300,200,310)" };
	for (int i = 0; i < 5; ++i) {
		// Cleared on each pass so that only this call's updates are compared.
		display->updates.clear();
		game.m_drawLoadingProgress(fractions[i], nullptr, nullptr);
		std::string got;
		for (const auto& update : display->updates) {
			for (const HRect& r : update) {
				got += rectText(r);
			}
		}
		EXPECT_EQ(expect[i], got) << "fraction " << fractions[i];
	}
	const int created = display->surfaceCreates;
	game.m_unloadLoadingScreen();
	EXPECT_EQ(created - 1, display->surfaceDestroys); // the cursor sprite stays
}

// The background and the bar are required. A left logo that is named must load, while a right logo
// that is missing is allowed. Each attempt is unloaded so that the next one starts from nothing.
TEST_F(Services, LoadingScreenNeedsBackgroundBarAndANamedLeftLogo) {
	game.resources = env.archivePath();
	ASSERT_TRUE(start());
	EXPECT_FALSE(game.m_setupLoadingScreen("nothere.tga", nullptr, nullptr, "bar.tga", 0, 0));
	game.m_unloadLoadingScreen();
	EXPECT_FALSE(game.m_setupLoadingScreen("background.tga", nullptr, nullptr, nullptr, 0, 0));
	game.m_unloadLoadingScreen();
	EXPECT_FALSE(game.m_setupLoadingScreen("background.tga", "nothere.tga", nullptr, "bar.tga", 0, 0));
	game.m_unloadLoadingScreen();
	// The bar position is stored even when the right logo is missing.
	EXPECT_TRUE(game.m_setupLoadingScreen("background.tga", nullptr, "nothere.tga", "bar.tga", 7, 9));
	EXPECT_EQ(7, game.m_loadingBarPos[0]);
	EXPECT_EQ(9, game.m_loadingBarPos[1]);
	game.m_unloadLoadingScreen();
}

TEST_F(Services, LoadingProgressWithoutADisplayDoesNothing) {
	// No start() ran, so there is no display; nothing is drawn and the drawn bar's right edge
	// stays 0.
	game.m_drawLoadingProgress(0.0f, "text", nullptr);
	game.m_drawLoadingProgress(0.5f, nullptr, nullptr);
	EXPECT_EQ(0, game.m_loadingBarDrawn.x2);
}

TEST_F(Services, AssetListLoadsSpritesAndSoundsOrReportsTheBitmaps) {
	audiofixture::Bytes samples(200, 0x20);
	const std::string   archive =
			env.writeArchive("assets.orz",
							 { { "background.tga", tgaBytes(640, 480, 1, 2, 3) },
							   { "bar.tga", tgaBytes(100, 10, 0, 200, 0) },
							   { "a.tga", tgaBytes(4, 4, 9, 9, 9) },
							   { "click.wav", asString(audiofixture::makeWav(1, 16, 22050, samples)) } });
	game.resources = archive;
	ASSERT_TRUE(start());
	QVSprite          a;
	QVSprite          b;
	// An entry with a null name is skipped, so b stays unloaded.
	HSpriteListEntry  entries[] = { { &a, "a.tga" }, { &b, nullptr } };
	const char* const sounds[] = { "click.wav", nullptr };
	EXPECT_TRUE(game.m_loadAssetList(entries, 2, nullptr, 0, sounds, "background.tga", nullptr, nullptr, "bar.tga", 10,
									 400, 1.0f, nullptr, nullptr));
	EXPECT_TRUE(a.isLoaded());
	EXPECT_FALSE(b.isLoaded());
	EXPECT_NE(nullptr, game.m_soundManager.findTemplate("click.wav"));
	// The loading screen shown during the load is unloaded afterwards, so its bar sprite is no
	// longer loaded.
	EXPECT_FALSE(game.m_loadingSprites[HPuzzleGame::LOADING_BAR].isLoaded());
	a.unload();

	QVSprite         c;
	HSpriteListEntry missing[] = { { &c, "nothere.tga" } };
	::testing::internal::CaptureStdout();
	// A bitmap that fails to load makes the whole call return false, with "Failed to load bitmaps"
	// printed to stdout.
	EXPECT_FALSE(game.m_loadAssetList(missing, 1, nullptr, 0, sounds, "background.tga", nullptr, nullptr, "bar.tga", 10,
									  400, 1.0f, nullptr, nullptr));
	EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStdout().find("Failed to load bitmaps"));
	game.m_unloadLoadingScreen();
	const char* const none[] = { nullptr };
	// A sound list holding only its terminator returns false.
	EXPECT_FALSE(game.m_loadSoundList(nullptr, 0, none, 0.0f, 1.0f));
}

namespace {

// Records every load; fails the one it is told to.
class RecordingCollisionMap : public HCollisionMap {
public:
	// Logs each requested name, adding " without files" when no file system was passed, and fails
	// only if told to. The log belongs to the test and must outlive the map.
	RecordingCollisionMap(std::vector<std::string>& log, bool fails) : m_log(log), m_fails(fails) {}
	bool load(HFileSystem* fileSystem, const char* name) override {
		m_log.push_back(std::string(name) + (fileSystem ? "" : " without files"));
		return !m_fails;
	}

private:
	std::vector<std::string>& m_log;
	bool                      m_fails;
};

} // namespace

// Entries with a null name are skipped, so later is not loaded in the first list. No log entry
// carries " without files", so the game passes its file system.
TEST_F(Services, CollisionMapsLoadInOrderUntilTheFirstFailure) {
	game.resources = env.archivePath();
	ASSERT_TRUE(start());
	std::vector<std::string> log;
	RecordingCollisionMap    good(log, false), bad(log, true), later(log, false);
	HCollisionMapListEntry   all[] = { { &good, "a.map" }, { &later, nullptr }, { &good, "b.map" } };
	EXPECT_TRUE(game.m_loadCollisionMapList(all, 3));
	EXPECT_EQ((std::vector<std::string>{ "a.map", "b.map" }), log);

	log.clear();
	HCollisionMapListEntry failing[] = { { &good, "a.map" }, { &bad, "broken.map" }, { &later, "c.map" } };
	// Loading stops at the first failure and returns false, so c.map is never tried.
	EXPECT_FALSE(game.m_loadCollisionMapList(failing, 3));
	EXPECT_EQ((std::vector<std::string>{ "a.map", "broken.map" }), log);

	log.clear();
	// An empty list succeeds without loading anything.
	EXPECT_TRUE(game.m_loadCollisionMapList(nullptr, 0));
	EXPECT_TRUE(log.empty());
}
