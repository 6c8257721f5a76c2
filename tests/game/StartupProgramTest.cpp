// The two programs as a player starts them: help, a demo that only quits, a
// machine without a sound card, and an installed copy finding its resources.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/game/StartupFixture.h"
#include "tests/support/ScopedEnv.h"

namespace {

const char* const kPrograms[] = { "tumblix", "tumblix-static" };

std::string s_program(const char* name) {
	return std::string(TX_BINARY_DIR) + "/bin/" + name;
}

class ProgramTest : public GameTest, public ::testing::WithParamInterface<const char*> {
protected:
	void SetUp() override {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
		// The sanitizer runtimes do not combine with a static C++ runtime, so
		// a sanitizer build makes no static program.
		if (std::string(GetParam()) == "tumblix-static") {
			GTEST_SKIP() << "a sanitizer build makes no tumblix-static";
		}
#endif
		GameTest::SetUp();
	}

	// A run of the program on a demo of one quit, with a trace in the working folder.
	ChildResult runOnQuitDemo(const std::string& program, const std::vector<std::string>& options = {}) {
		writeDemo(workDir() + "/quit.dem", { makeEvent(ET_QUIT, 1000) });
		std::vector<std::string> args = { program, "-trace", "-demo", "quit.dem" };
		args.insert(args.end(), options.begin(), options.end());
		return runProgram(args);
	}

	std::string trace() {
		return readWholeFile(workDir() + "/trace.txt");
	}
};

TEST_P(ProgramTest, HelpPrintsTheTitleAndEndsWith42) {
	const ChildResult r = runProgram({ s_program(GetParam()), "-h" });
	EXPECT_EQ(r.exitStatus, 42);
	EXPECT_EQ(r.output.rfind("Tumblix\n", 0), 0u) << r.output;
	EXPECT_NE(r.output.find("--nosound"), std::string::npos) << r.output;
}

TEST_P(ProgramTest, QuitDemoReachesTheStartScreenAndEndsWith0) {
	const ChildResult r = runOnQuitDemo(s_program(GetParam()), { "-s" });
	EXPECT_EQ(r.exitStatus, 0) << r.output;
	EXPECT_EQ(r.output.find("Error"), std::string::npos) << r.output;
	EXPECT_NE(trace().find("...loading sounds\n"), std::string::npos) << trace();
	EXPECT_EQ(readStore(storePath()).size(), 7u);
}

// SDL's audio cannot open: the game says so in its log and plays silently.
TEST_P(ProgramTest, WithoutASoundCardTheGameRunsSilently) {
	ScopedEnv noSoundCard;
	noSoundCard.set("SDL_AUDIODRIVER", "no-such-driver");
	const ChildResult r = runOnQuitDemo(s_program(GetParam()));
	EXPECT_EQ(r.exitStatus, 0) << r.output;
	EXPECT_EQ(r.output.find("Error"), std::string::npos) << r.output;
	EXPECT_NE(trace().find("...***failed to create audio device***\n"), std::string::npos) << trace();
	EXPECT_NE(trace().find("...loading sounds\n"), std::string::npos) << trace();
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, ProgramTest, ::testing::ValuesIn(kPrograms));

TEST_F(GameTest, InstalledProgramFindsItsResourcesFromItsOwnPlace) {
	const std::string prefix = file("prefix with space");
	const ChildResult install = runProgram({ TX_CMAKE_COMMAND, "--install", TX_BINARY_DIR, "--prefix", prefix });
	ASSERT_EQ(install.exitStatus, 0) << install.output;
	// Started from elsewhere, by its full path.
	writeDemo(workDir() + "/quit.dem", { makeEvent(ET_QUIT, 1000) });
	const ChildResult r = runProgram({ prefix + "/bin/tumblix", "-s", "-trace", "-demo", "quit.dem" });
	EXPECT_EQ(r.exitStatus, 0) << r.output;
	EXPECT_EQ(r.output.find("Missing Resource File"), std::string::npos) << r.output;
	EXPECT_NE(readWholeFile(workDir() + "/trace.txt").find("...loading sounds\n"), std::string::npos);
}

// The same start-up in the process: no audio device, and still the start screen.
TEST_F(GameTest, FailedAudioDeviceStillReachesTheStartScreen) {
	ScopedEnv noSoundCard;
	noSoundCard.set("SDL_AUDIODRIVER", "no-such-driver");
	ProbeGame game;
	int       state = -1;
	bool      device = true;
	game.onFirstEvent = [&](ProbeGame& g) {
		state = g.m_state;
		device = g.m_pAudioDevice != nullptr;
		g.m_startAlarm(200); // and nothing breaks without a device
		g.m_playGuiClick();
	};
	runGame(game, { makeEvent(ET_QUIT, 1000) }, resourcesWithArchive(), "+set c_soundDriver default");
	EXPECT_EQ(state, GS_INFO_START);
	EXPECT_FALSE(device);
}

} // namespace
