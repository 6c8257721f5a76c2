// The options dialog edits the settings in place while it is open: sound
// and music act at once, full screen only after the dialog has closed, and
// every close saves all seven settings.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/KeyCodes.h"
#include "engine/video/DisplayDevice.h"
#include "engine/video/SDLDisplayDevice.h"
#include "tests/game/DialogTestSupport.h"
#include "tests/support/FrameworkHarness.h"

namespace {

// The 440 x 420 dialog centred at (100, 30); a point inside each item.
const int kDialogX = 100, kDialogY = 30;

struct Place {
	int x, y;
};
// Each place adds an item's offset inside the dialog to the dialog's corner, plus about half the
// item's size, so the point falls inside the item; for OK that is (100 + 188 + 30, 30 + 384 + 15)
// = (318, 429).
const Place kOk = { kDialogX + 188 + 30, kDialogY + 384 + 15 };
const Place kFullscreen = { kDialogX + 178 + 30, kDialogY + 222 + 14 };
const Place kAlarm = { kDialogX + 115 + 30, kDialogY + 326 + 14 };
const Place kSound = { kDialogX + 110 + 30, kDialogY + 138 + 14 };
const Place kMusic = { kDialogX + 114 + 30, kDialogY + 183 + 14 };
const Place kKeyboard = { kDialogX + 302 + 60, kDialogY + 96 + 14 };
const Place kLabel = { kDialogX + 15 + 100, kDialogY + 265 + 12 };
const Place kAway = { 600, 20 };

// The six start levels the dialog offers, each paired by index with its button's left edge in
// kLevelX; all six buttons share the top edge kLevelY, measured from the dialog's corner.
const int kLevels[6] = { 1, 6, 10, 14, 18, 22 };
const int kLevelX[6] = { 19, 46, 87, 135, 185, 231 };
const int kLevelY = 291;

// Returns a point inside button i; for i = 3 (level 14) that is (100 + 135 + 12, 30 + 291 + 13) =
// (247, 334).
Place s_level(int i) {
	return { kDialogX + kLevelX[i] + 12, kDialogY + kLevelY + 13 };
}

HEvent s_click(int ms, Place p) {
	return demoClick(ms, p.x, p.y);
}

HEvent s_move(int ms, Place p) {
	return demoAt(ms, mouseMove(p.x, p.y));
}

// Every mode the display asks SDL for while a ModeSpy lives: a switch of
// the screen, in place or by a restart of the devices.
std::vector<Uint32> s_modeRequests;

// The flags are recorded before SDL is called, so a request counts as a switch even if
// SDL_SetVideoMode then fails.
SDL_Surface* s_recordMode(int width, int height, int bitsPerPixel, Uint32 flags) {
	s_modeRequests.push_back(flags);
	return SDL_SetVideoMode(width, height, bitsPerPixel, flags);
}

// Installs the recorder for its own lifetime and clears requests left by an earlier spy; since
// s_modeRequests is shared, only one spy should live at a time.
struct ModeSpy {
	ModeSpy() {
		s_modeRequests.clear();
		HSDL2DDisplayDevice::setVideoModeFunction(s_recordMode);
	}
	~ModeSpy() { HSDL2DDisplayDevice::setVideoModeFunction(nullptr); }
	size_t switches() const { return s_modeRequests.size(); }
	// Without a window manager (the dummy video driver) a switch is taken
	// as done in place and asks SDL for nothing; the spy sees switches only
	// on an X server.
	static bool canSee() {
		const SDL_VideoInfo* info = SDL_GetVideoInfo();
		return info != nullptr && info->wm_available;
	}
	// False when nothing was requested, so a loop with no switch reads as windowed.
	bool lastFullscreen() const { return !s_modeRequests.empty() && (s_modeRequests.back() & SDL_FULLSCREEN) != 0; }
};

// Four little-endian bytes, the form in which the stored entries are compared; 14 becomes
// "\x0E\0\0\0".
std::string s_int(int32_t v) {
	std::string s;
	for (int i = 0; i < 4; ++i) {
		s.push_back(char((uint32_t(v) >> (8 * i)) & 0xFF));
	}
	return s;
}

// Runs the options on a demo; the demo should close the dialog itself.
void s_runOptions(Zorbin& game, std::vector<HEvent> demo, std::function<void(Zorbin&, int)> onPoll = nullptr) {
	// The trailing quit at 9000 ends a dialog the demo left open, and the expectation below
	// requires that it was never needed.
	demo.push_back(demoQuit(9000));
	DemoPlayer player(game, demo);
	player.onPoll = onPoll;
	// Returns only when the dialog closes; in the meantime the player feeds the demo's events and
	// calls onPoll with each demo time.
	game.m_showOptions();
	EXPECT_EQ(player.fallbackQuits(), 0);
}

} // namespace

TEST(OptionsDialog, ClosingWithoutAChangeSavesTheSameSettingsAndLeavesTheDisplay) {
	DRAW_GAME_OR_SKIP(game);
	dialogReset(game);
	const std::string before = storeBytes();
	ModeSpy           modes;
	int               pauseInside = -1;
	// The stamp at 100 gives a poll while the dialog is open; the pause count read there shows
	// that the dialog holds one pause.
	s_runOptions(game, { demoStamp(100), s_click(200, kOk) }, [&](Zorbin& g, int now) {
		if (now == 100) {
			pauseInside = g.m_getPauseCount();
		}
	});
	// A clock at base + 200 shows that the OK click closed the dialog, not the fallback quit.
	EXPECT_EQ(game.HPuzzleGame::m_now.getTime64(), uint64_t(DEMO_BASE_MS + 200)) << "closed by OK";
	EXPECT_EQ(storeBytes(), before);
	EXPECT_EQ(modes.switches(), 0u);
	EXPECT_EQ(pauseInside, 1);
	EXPECT_EQ(game.m_getPauseCount(), 0);
}

// Enter goes to OK, the default item; the window's close ends the dialog
// the same way: both save.
TEST(OptionsDialog, EnterAndWindowCloseAlsoSave) {
	DRAW_GAME_OR_SKIP(game);
	// Both closings come at 300; the alarm click at 100 turns alarm off, so a stored 0 shows the
	// close saved.
	for (const HEvent& close : { demoKey(300, 13, KC_RETURN), demoQuit(300) }) {
		dialogReset(game);
		s_runOptions(game, { s_click(100, kAlarm), demoStamp(200), close });
		EXPECT_EQ(game.HPuzzleGame::m_now.getTime64(), uint64_t(DEMO_BASE_MS + 300));
		EXPECT_EQ(storeEntries()["Alarm Enabled"], s_int(0));
	}
}

struct ToggleCase {
	const char* label;
	Place       place;
	// A pointer to member, so one test body reads whichever int32 setting the row names.
	int32_t ZBSettings::*field;
	const char*          key;
};

const ToggleCase kToggles[] = {
	{ "Alarm", kAlarm, &ZBSettings::m_alarmEnabled, "Alarm Enabled" },
	{ "Sound", kSound, &ZBSettings::m_soundEnabled, "Sound Enabled" },
	{ "Music", kMusic, &ZBSettings::m_musicEnabled, "Music Enabled" },
	{ "Keyboard", kKeyboard, &ZBSettings::m_keyboardMovesSpace, "Keyboard Moves Space" },
};

class OptionsDialogToggle : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(OptionsDialogToggle, OnePressFlipsTheSettingTwoRestoreIt) {
	const ToggleCase& c = GetParam();
	DRAW_GAME_OR_SKIP(game);
	// Each round starts from dialogReset; one press must leave 0 and two presses must leave 1, the
	// clicks 10 ms apart.
	for (int presses = 1; presses <= 2; ++presses) {
		dialogReset(game);
		std::vector<HEvent> demo;
		for (int i = 0; i < presses; ++i) {
			demo.push_back(s_click(100 + 10 * i, c.place));
		}
		demo.push_back(demoStamp(200));
		demo.push_back(s_click(300, kOk));
		s_runOptions(game, demo);
		const int32_t expected = presses == 1 ? 0 : 1;
		EXPECT_EQ(game.m_settings.*c.field, expected) << presses << " presses";
		EXPECT_EQ(storeEntries()[c.key], s_int(expected)) << presses << " presses";
	}
	// Music and sound switches act on the running game, so theme and mute are put back for the
	// tests that share it.
	game.m_setAudioMuted(false);
	game.m_settings.m_musicEnabled = 1;
	game.m_playThemeMusic(true);
}

INSTANTIATE_TEST_SUITE_P(Switches, OptionsDialogToggle, ::testing::ValuesIn(kToggles),
						 [](const ::testing::TestParamInfo<ToggleCase>& info) { return info.param.label; });

TEST(OptionsDialog, MusicStopsAndSoundMutesWhileTheDialogIsOpen) {
	DRAW_GAME_OR_SKIP(game);
	dialogReset(game);
	ASSERT_TRUE(game.m_bThemeMusicPlaying);
	ASSERT_FALSE(game.m_mixer.isMuted());
	// Each flag starts opposite to what is expected, so a poll that never fires fails the checks.
	bool musicAt200 = true, mutedAt400 = false, musicAt600 = false, mutedAt800 = true;
	s_runOptions(game,
				 { s_click(100, kMusic), demoStamp(200), s_click(300, kSound), demoStamp(400), s_click(500, kMusic),
				   demoStamp(600), s_click(700, kSound), demoStamp(800), s_click(900, kOk) },
				 [&](Zorbin& g, int now) {
					 if (now == 200) {
						 musicAt200 = g.m_bThemeMusicPlaying;
					 }
					 if (now == 400) {
						 mutedAt400 = g.m_mixer.isMuted();
					 }
					 if (now == 600) {
						 musicAt600 = g.m_bThemeMusicPlaying;
					 }
					 if (now == 800) {
						 mutedAt800 = g.m_mixer.isMuted();
					 }
				 });
	EXPECT_FALSE(musicAt200) << "music off detaches the theme at once";
	EXPECT_TRUE(mutedAt400) << "sound off mutes the output at once";
	EXPECT_TRUE(musicAt600) << "music on starts the theme again";
	EXPECT_FALSE(mutedAt800) << "sound on unmutes";
	EXPECT_EQ(game.m_settings.m_musicEnabled, 1);
	EXPECT_EQ(game.m_settings.m_soundEnabled, 1);
}

// The label is an item too, first in the hit test's walk; a press on it
// only clicks.
TEST(OptionsDialog, StartLevelLabelChangesNothing) {
	DRAW_GAME_OR_SKIP(game);
	dialogReset(game);
	const std::string before = storeBytes();
	// The label lies over the level row's area; the stored bytes must not change when it is
	// pressed.
	s_runOptions(game, { s_click(100, kLabel), demoStamp(200), s_click(300, kOk) });
	EXPECT_EQ(game.HPuzzleGame::m_now.getTime64(), uint64_t(DEMO_BASE_MS + 300));
	EXPECT_EQ(storeBytes(), before);
}

namespace {

// Which start-level buttons look selected: a selected button shows its lit
// icon with the pointer away from it, the others their plain icon.
std::vector<int> s_selected(Zorbin& game, std::vector<QVSprite>& plain, std::vector<QVSprite>& lit) {
	// Both pictures are tested at each button's corner; exactly one must show, and the buttons
	// that show the lit one make up the result, in table order.
	std::vector<int> selected;
	const HRect      screen(0, 0, 640, 480);
	for (int i = 0; i < 6; ++i) {
		const int  x = kDialogX + kLevelX[i], y = kDialogY + kLevelY;
		const bool showsLit = drawShowsSpriteAt(game, lit[i], x, y, screen);
		const bool showsPlain = drawShowsSpriteAt(game, plain[i], x, y, screen);
		EXPECT_NE(showsLit, showsPlain) << "level " << kLevels[i] << " shows one of its two pictures";
		if (showsLit) {
			selected.push_back(kLevels[i]);
		}
	}
	return selected;
}

struct LevelIcons {
	std::vector<QVSprite> plain{ 6 }, lit{ 6 };
	explicit LevelIcons(Zorbin& game) {
		for (int i = 0; i < 6; ++i) {
			const std::string n = "options_icon_" + std::to_string(kLevels[i]);
			plain[i].load(game.m_pDisplayDevice, game.m_pFileSystem, (n + ".tga").c_str());
			lit[i].load(game.m_pDisplayDevice, game.m_pFileSystem, (n + "_lit.tga").c_str());
		}
	}
	// The icons are loaded by this test alone, so they are released when it ends.
	~LevelIcons() {
		for (int i = 0; i < 6; ++i) {
			plain[i].unload();
			lit[i].unload();
		}
	}
};

} // namespace

TEST(OptionsDialog, PressingLevel14MovesTheSelectionFrom6AndSaves14) {
	DRAW_GAME_OR_SKIP(game);
	dialogReset(game);
	game.m_settings.m_startLevel = 6;
	LevelIcons       icons(game);
	std::vector<int> atOpen, afterPress;
	// The pointer is moved away before each snapshot so that hovering lights no button; s_level(3)
	// is level 14, and snapshots at 100 and 400 fall before and after the press.
	s_runOptions(game,
				 { s_move(50, kAway), demoStamp(100), demoStamp(110), s_click(200, s_level(3)), s_move(300, kAway),
				   demoStamp(400), demoStamp(410), s_click(500, kOk) },
				 [&](Zorbin& g, int now) {
					 if (now == 100) {
						 atOpen = s_selected(g, icons.plain, icons.lit);
					 }
					 if (now == 400) {
						 afterPress = s_selected(g, icons.plain, icons.lit);
					 }
				 });
	EXPECT_EQ(atOpen, std::vector<int>{ 6 });
	EXPECT_EQ(afterPress, std::vector<int>{ 14 });
	EXPECT_EQ(game.m_settings.m_startLevel, 14);
	EXPECT_EQ(storeEntries()["Start Level"], s_int(14));
}

TEST(OptionsDialog, StartLevelNotAmongTheSixSelectsNone) {
	DRAW_GAME_OR_SKIP(game);
	dialogReset(game);
	game.m_settings.m_startLevel = 2;
	LevelIcons       icons(game);
	// Filled with -1 so that a snapshot that never ran cannot pass the empty checks.
	std::vector<int> atOpen{ -1 }, afterToggle{ -1 };
	s_runOptions(game,
				 { s_move(50, kAway), demoStamp(100), demoStamp(110), s_click(200, kAlarm), s_move(300, kAway),
				   demoStamp(400), demoStamp(410), s_click(500, kOk) },
				 [&](Zorbin& g, int now) {
					 if (now == 100) {
						 atOpen = s_selected(g, icons.plain, icons.lit);
					 }
					 if (now == 400) {
						 afterToggle = s_selected(g, icons.plain, icons.lit);
					 }
				 });
	EXPECT_TRUE(atOpen.empty());
	EXPECT_TRUE(afterToggle.empty());
	EXPECT_EQ(game.m_settings.m_startLevel, 2);
}

TEST(OptionsDialog, FullScreenSwitchWaitsForTheCloseAndTwoPressesCancel) {
	DRAW_GAME_OR_SKIP(game);
	// Two presses come first and one last, so the loop ends in full screen, which is why the test
	// switches back at its end.
	for (int presses : { 2, 1 }) {
		dialogReset(game);
		ModeSpy             modes;
		size_t              switchesInside = 0;
		std::vector<HEvent> demo;
		for (int i = 0; i < presses; ++i) {
			demo.push_back(s_click(100 + 10 * i, kFullscreen));
		}
		demo.push_back(demoStamp(200));
		demo.push_back(s_click(300, kOk));
		// The highest switch count seen while the dialog ran; it must stay 0, since the switch
		// waits for the close.
		s_runOptions(game, demo, [&](Zorbin&, int) { switchesInside = std::max(switchesInside, modes.switches()); });
		EXPECT_EQ(switchesInside, 0u) << presses << " presses: no switch under the dialog";
		const int32_t expected = presses == 1 ? 1 : 0;
		EXPECT_EQ(game.m_settings.m_fullscreen, expected) << presses;
		EXPECT_EQ(storeEntries()["Fullscreen"], s_int(expected)) << presses;
		// Without a window manager a switch requests nothing, so the counts are only checked where
		// the spy can see them.
		if (ModeSpy::canSee()) {
			EXPECT_EQ(modes.switches(), presses == 1 ? 1u : 0u) << presses << " presses";
			EXPECT_EQ(modes.lastFullscreen(), presses == 1);
		}
		// The dialog's pause must be over after the close, whether or not a switch followed.
		EXPECT_EQ(game.m_getPauseCount(), 0);
	}
	// Back to the window for the tests that follow.
	game.toggleFullscreen();
	EXPECT_EQ(game.m_settings.m_fullscreen, 0);
}
