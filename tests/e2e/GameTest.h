// The fixture of the whole-program tests: the installed build, a virtual X
// server of the test's own and the archive's pictures; at the end of each
// test, the check that no process it started is left.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/ArchivePictures.h"
#include "tests/support/GameSession.h"

// Centres of the side-panel buttons and the board's cells, on the game's screen.
struct ScreenPoint {
	int x;
	int y;
};
static const ScreenPoint kClickToStart = { 233, 408 };
static const ScreenPoint kPauseButton = { 540, 330 };
static const ScreenPoint kOptionsButton = { 540, 360 };
static const ScreenPoint kHighScoresButton = { 540, 395 };
static const ScreenPoint kExitButton = { 540, 460 };
inline ScreenPoint       cellCentre(int column, int row) {
		  return { 107 + 42 * column + 21, 101 + 42 * row + 21 };
}

// Skips the test when the build has no such program (sanitizer builds leave
// the static one out).
#define REQUIRE_PROGRAM(program)                                                                                       \
	if (!InstalledGame::get().has(program)) {                                                                          \
		GTEST_SKIP() << (program) << " is not part of this build";                                                     \
	}

// Waits long enough for a start-up under the sanitizers on a busy machine.
static const int kStartTimeoutMs = 60000;

class GameTest : public ::testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;

	// A new game process on the test's server (the first, or one after
	// another); every session stays until the test ends.
	GameSession& newSession();
	// Starts the program and waits for its start screen; fails the test if it does not come.
	void startToStartScreen(GameSession& game, const std::string& program, const std::vector<std::string>& args = {},
							const std::vector<std::string>& env = {});
	// Starts the program and waits until its window shows the game's
	// background (start-up done, the main loop running).
	void startToWindow(GameSession& game, const std::string& program, const std::vector<std::string>& args = {},
					   const std::vector<std::string>& env = {});
	// The arena shows the picture (an info screen, the pause picture, ...).
	bool arenaShows(const X11Picture& screen, const char* picture);
	bool waitForArena(GameSession& game, const char* picture, int timeoutMs, X11Picture* last = nullptr);

	VirtualDisplay                            m_display;
	ArchivePictures                           m_pictures;
	std::vector<std::unique_ptr<GameSession>> m_sessions;
};
