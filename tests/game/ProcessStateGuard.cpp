// Every test of this program runs in one process with all the others, in
// any order: each must leave what the process shares as it found it. This
// listener looks at that state before each test and again once its fixture
// has gone, and fails the test that changed it, naming what it left behind.
#include <SDL.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/ProcessGlobals.h"
#include "engine/platform/UnixSystemRegistry.h"
#include "framework/PuzzleGame.h"
#include "ui/QVDialog.h"
#include "game/Zorbin.h"

extern char** environ;

namespace {

struct ProcessState {
	std::vector<std::string> environment; // "NAME=value", sorted
	std::string              workDir;
	const void*              timeSource;
	const void*              display;
	const void*              framedGame; // the toolkit's game pointer
	uint32_t                 sdl;        // SDL's started subsystems
	std::string              store;      // the settings store's open file; "" while closed
	int                      dialogs;
	bool                     gameStarted; // g_game holds devices or resources
};

ProcessState s_look() {
	ProcessState s;
	for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
		s.environment.push_back(*e);
	}
	std::sort(s.environment.begin(), s.environment.end());
	char cwd[4096];
	s.workDir = getcwd(cwd, sizeof cwd) ? cwd : "(none)";
	s.timeSource = getTimeSource();
	s.display = getDisplayDevice();
	s.framedGame = s_pGame;
	s.sdl = SDL_WasInit(SDL_INIT_EVERYTHING);
	const auto* store = dynamic_cast<const HUnixSystemRegistry*>(getSystemRegistry());
	s.store = store != nullptr && store->getPath() != nullptr ? store->getPath() : "";
	s.dialogs = QVDialog::s_dialogStack.getCount();
	s.gameStarted = g_game.m_pDisplayDevice != nullptr || g_game.m_pInputDevice != nullptr ||
			g_game.m_pAudioDevice != nullptr || g_game.m_pFileSystem != nullptr;
	return s;
}

// The entries of a that b lacks.
std::string s_missingFrom(const std::vector<std::string>& a, const std::vector<std::string>& b) {
	std::vector<std::string> only;
	std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(only));
	std::string text;
	for (const std::string& e : only) {
		text += " " + e;
	}
	return text;
}

class ProcessStateGuard : public ::testing::EmptyTestEventListener {
	void OnTestStart(const ::testing::TestInfo&) override { m_before = s_look(); }

	void OnTestEnd(const ::testing::TestInfo&) override {
		const ProcessState after = s_look();
		if (after.environment != m_before.environment) {
			ADD_FAILURE() << "the test changed the environment: gone"
						  << s_missingFrom(m_before.environment, after.environment) << "; new"
						  << s_missingFrom(after.environment, m_before.environment);
		}
		EXPECT_EQ(after.workDir, m_before.workDir) << "the test left another working folder";
		EXPECT_EQ(after.timeSource, m_before.timeSource) << "the test left another time source";
		EXPECT_EQ(after.display, m_before.display) << "the test left another current display";
		EXPECT_EQ(after.framedGame, m_before.framedGame) << "the test left the toolkit another game";
		EXPECT_EQ(after.sdl, m_before.sdl) << "the test left SDL's subsystems started or stopped";
		EXPECT_EQ(after.store, m_before.store) << "the test left the settings store open";
		EXPECT_EQ(after.dialogs, m_before.dialogs) << "the test left a dialog running";
		EXPECT_EQ(after.gameStarted, m_before.gameStarted) << "the test left the game object started or stopped";
	}

	ProcessState m_before;
};

const bool s_registered = [] {
	::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateGuard);
	return true;
}();

} // namespace
