// Leaving by the side panel's exit button, and playing on without a sound
// card: the installed programs as a player meets them.
#include "tests/e2e/GameTest.h"

namespace {

const char* const kPrograms[] = { "tumblix", "tumblix-static" };

std::string programName(const std::string& program) {
	return program == "tumblix" ? "dynamic" : "static";
}

void expectDefaultSettings(const GameSession& game, int32_t didTutorial) {
	std::map<std::string, std::string> settings;
	ASSERT_TRUE(parseSettings(readWholeFile(game.settingsFile()), settings)) << "no valid " << game.settingsFile();
	const std::pair<const char*, int32_t> expected[] = {
		{ "Did Tutorial", didTutorial }, { "Start Level", 1 },   { "Keyboard Moves Space", 1 }, { "Alarm Enabled", 1 },
		{ "Sound Enabled", 1 },          { "Music Enabled", 1 }, { "Fullscreen", 0 },
	};
	for (const auto& e : expected) {
		EXPECT_EQ(settingInt(settings, e.first), e.second) << e.first;
	}
}

class ExitTest : public GameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExitTest, ExitButtonEndsWithStatusZeroAndValidSettings) {
	REQUIRE_PROGRAM(GetParam());
	GameSession& game = newSession();
	startToStartScreen(game, GetParam());
	if (HasFatalFailure()) {
		return;
	}
	ASSERT_TRUE(game.click(kExitButton.x, kExitButton.y)) << game.lastError();
	ASSERT_TRUE(game.process().waitForExit(20000)) << "still running after the exit button";
	EXPECT_EQ(game.process().exitStatus(), 0) << game.output();
	// A first run writes every game setting with its default.
	expectDefaultSettings(game, 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, ExitTest, ::testing::ValuesIn(kPrograms),
						 [](const ::testing::TestParamInfo<const char*>& info) { return programName(info.param); });

// Without a sound card the game starts, plays and ends as usual, silently.
struct NoSoundCase {
	const char*              name;
	std::vector<std::string> env;
	std::vector<std::string> args;
};

class NoSoundTest : public GameTest, public ::testing::WithParamInterface<NoSoundCase> {};

TEST_P(NoSoundTest, ReachesTheStartScreenAndPlays) {
	GameSession& game = newSession();
	startToStartScreen(game, "tumblix", GetParam().args, GetParam().env);
	if (HasFatalFailure()) {
		return;
	}
	// Into the tutorial, and its first prescribed move is taken.
	ASSERT_TRUE(game.click(kClickToStart.x, kClickToStart.y));
	X11Picture last;
	ASSERT_TRUE(game.waitFor(
			[&](const X11Picture& s) { return showsPicture(s, 60, 355, m_pictures.get("tutorial_1.jpg")); }, 20000,
			&last))
			<< keepScreenshot(std::string("no-sound-") + GetParam().name, last);
	// A click while the level's number is still shown is not taken: click
	// again until the tutorial shows its next step.
	const ScreenPoint cell = cellCentre(1, 0);
	ASSERT_TRUE(game.clickUntil(
			cell.x, cell.y,
			[&](const X11Picture& s) { return showsPicture(s, 60, 355, m_pictures.get("tutorial_2.jpg")); }, 60000))
			<< game.lastError() << "; kept "
			<< keepScreenshot(std::string("no-sound-") + GetParam().name, game.screenshot());
	ASSERT_TRUE(game.click(kExitButton.x, kExitButton.y));
	ASSERT_TRUE(game.process().waitForExit(20000));
	EXPECT_EQ(game.process().exitStatus(), 0) << game.output();
	expectDefaultSettings(game, 0);
}

const NoSoundCase kNoSound[] = {
	{ "DeviceCannotOpen", { "SDL_AUDIODRIVER=dsp", "SDL_PATH_DSP=/nonexistent/dsp" }, {} },
	{ "UnknownDriver", { "SDL_AUDIODRIVER=nosuchdriver" }, {} },
	{ "DeviceCannotOpenWithNoSoundOption", { "SDL_AUDIODRIVER=dsp", "SDL_PATH_DSP=/nonexistent/dsp" }, { "-s" } },
	{ "NoSoundOption", {}, { "--nosound" } },
};

INSTANTIATE_TEST_SUITE_P(Drivers, NoSoundTest, ::testing::ValuesIn(kNoSound),
						 [](const ::testing::TestParamInfo<NoSoundCase>& info) { return info.param.name; });

} // namespace
