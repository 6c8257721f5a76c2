// Leaving by the side panel's exit button, and playing on without a sound
// card: the installed programs as a player meets them.
#include "tests/e2e/GameTest.h"

#include <algorithm>
#include <cctype>
#include <sstream>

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

// Without a sound card, SDL's ALSA driver fails to open the default output
// and the ALSA library reports why, line after line. Those lines belong in
// the trace; the terminal shows at most one line about playing without sound.
struct AlsaCase {
	const char*              name;
	const char*              program;
	std::vector<std::string> env;
};

class NoSoundCardTest : public GameTest, public ::testing::WithParamInterface<AlsaCase> {};

TEST_P(NoSoundCardTest, AlsaMessagesGoToTheTraceNotTheTerminal) {
	REQUIRE_PROGRAM(GetParam().program);
	GameSession& game = newSession();
	// A card of that name exists nowhere, so ALSA's default output cannot
	// open even where a sound card is present.
	std::vector<std::string> env{ "ALSA_CARD=TumblixNoSuchCard", "PULSE_SERVER=unix:/nonexistent/pulse" };
	env.insert(env.end(), GetParam().env.begin(), GetParam().env.end());
	startToStartScreen(game, GetParam().program, { "-trace" }, env);
	if (HasFatalFailure()) {
		return;
	}
	ASSERT_TRUE(game.click(kExitButton.x, kExitButton.y)) << game.lastError();
	ASSERT_TRUE(game.process().waitForExit(20000)) << "still running after the exit button";
	EXPECT_EQ(game.process().exitStatus(), 0);

	const std::string        output = game.output();
	std::istringstream       lines(output);
	std::string              line;
	int                      aboutSound = 0;
	std::vector<std::string> alsaLines;
	while (std::getline(lines, line)) {
		std::string lower = line;
		std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
		if (lower.find("alsa") != std::string::npos || lower.find("pcm") != std::string::npos) {
			alsaLines.push_back(line);
		} else if (lower.find("sound") != std::string::npos || lower.find("audio") != std::string::npos) {
			++aboutSound;
		}
	}
	EXPECT_TRUE(alsaLines.empty()) << "the terminal shows ALSA's messages:\n" << output;
	EXPECT_LE(aboutSound, 1) << "more than one line about the sound:\n" << output;

	// The trace keeps what ALSA said, and that the game went on without sound.
	const std::string trace = readWholeFile(game.folder() + "/trace.txt");
	ASSERT_NE(trace.find("...***failed to create audio device***\n"), std::string::npos)
			<< "a sound output opened for a card that does not exist; trace:\n"
			<< trace;
	EXPECT_NE(trace.find("ALSA lib "), std::string::npos) << "ALSA's messages are not in the trace:\n" << trace;
}

const AlsaCase kNoSoundCard[] = {
	{ "AlsaDriverDynamic", "tumblix", { "SDL_AUDIODRIVER=alsa" } },
	{ "AlsaDriverStatic", "tumblix-static", { "SDL_AUDIODRIVER=alsa" } },
	// No driver named: SDL tries PulseAudio first, then ALSA, as on a
	// player's machine.
	{ "DefaultDriversDynamic", "tumblix", { "SDL_AUDIODRIVER" } },
	{ "DefaultDriversStatic", "tumblix-static", { "SDL_AUDIODRIVER" } },
};

INSTANTIATE_TEST_SUITE_P(Drivers, NoSoundCardTest, ::testing::ValuesIn(kNoSoundCard),
						 [](const ::testing::TestParamInfo<AlsaCase>& info) { return info.param.name; });

} // namespace
