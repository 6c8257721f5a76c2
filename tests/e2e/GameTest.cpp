/*
 * Prepares each whole-program test and checks afterwards that it left no process behind. SetUp
 * skips the test when Xvfb is missing, then requires the installed build, opens its picture
 * archive and starts an 800×600 virtual display. Tests create sessions with newSession and bring
 * them to the start screen or to the background. They then wait until a screenshot matches an
 * archive picture at a fixed place. TearDown collects every session's id and the X server's id,
 * destroys the sessions, stops the display and expects each id to be gone.
 */
#include "tests/e2e/GameTest.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

void GameTest::SetUp() {
	if (!VirtualDisplay::available()) {
		GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
	}
	const InstalledGame& installed = InstalledGame::get();
	ASSERT_TRUE(installed.ok()) << installed.error();
	ASSERT_TRUE(m_pictures.open(installed.archive()));
	std::string error;
	ASSERT_TRUE(m_display.start(800, 600, error)) << error;
}

// Gone: reaped, so that not even a zombie of that id is left.
static bool s_processGone(pid_t pid) {
	// Signal 0 only probes for the process; any other failure, such as EPERM, still counts as
	// present.
	return ::kill(pid, 0) == -1 && errno == ESRCH;
}

void GameTest::TearDown() {
	// Every game the test started, and its X server, stopped by id.
	std::vector<pid_t> ours;
	// The ids are gathered before the sessions are cleared, because afterwards they can no longer
	// be reached; a pid of 0 or less means the session never started a process.
	for (const auto& session : m_sessions) {
		if (session->process().pid() > 0) {
			ours.push_back(session->process().pid());
		}
	}
	// The sessions go first, so the games are stopped while their X server still runs.
	m_sessions.clear();
	const pid_t server = m_display.pid();
	if (server > 0) {
		EXPECT_TRUE(m_display.stop()) << "the X server is still there";
		ours.push_back(server);
	}
	for (pid_t pid : ours) {
		EXPECT_TRUE(s_processGone(pid)) << "process " << pid << " is left";
	}
	EXPECT_TRUE(childProcesses().empty()) << "a process started by the test is left";
}

GameSession& GameTest::newSession() {
	// The vector holds pointers, so growing it never moves a session and the returned reference
	// stays valid until TearDown.
	m_sessions.emplace_back(new GameSession(m_display));
	return *m_sessions.back();
}

void GameTest::startToStartScreen(GameSession& game, const std::string& program, const std::vector<std::string>& args,
								  const std::vector<std::string>& env) {
	ASSERT_TRUE(game.start(InstalledGame::get().program(program), args, env));
	ASSERT_TRUE(game.findWindow(kStartTimeoutMs)) << game.lastError();
	X11Picture last;
	// On failure, the last screenshot taken is kept under the test's name, and the game's output
	// follows it in the message.
	ASSERT_TRUE(waitForArena(game, "info_start.jpg", kStartTimeoutMs, &last))
			<< "no start screen; kept "
			<< keepScreenshot(::testing::UnitTest::GetInstance()->current_test_info()->name() +
									  std::string("-no-start-screen"),
							  last)
			<< "\n"
			<< game.output();
}

void GameTest::startToWindow(GameSession& game, const std::string& program, const std::vector<std::string>& args,
							 const std::vector<std::string>& env) {
	ASSERT_TRUE(game.start(InstalledGame::get().program(program), args, env));
	ASSERT_TRUE(game.findWindow(kStartTimeoutMs)) << game.lastError();
	// The strip above the arena shows nothing but the background.
	const ArchivePicture* background = m_pictures.get("background.jpg");
	ASSERT_NE(background, nullptr);
	// The copy keeps the background's width but only its first 14 rows; for a picture 800 wide,
	// resize keeps 11200 pixels. The strip is matched at the screen's top-left corner.
	ArchivePicture strip = *background;
	strip.height = 14;
	strip.pixels.resize(size_t(strip.width) * size_t(strip.height));
	X11Picture last;
	ASSERT_TRUE(
			game.waitFor([&](const X11Picture& s) { return showsPicture(s, 0, 0, &strip); }, kStartTimeoutMs, &last))
			<< "no background; kept "
			<< keepScreenshot(::testing::UnitTest::GetInstance()->current_test_info()->name() +
									  std::string("-no-background"),
							  last)
			<< "\n"
			<< game.output();
}

bool GameTest::arenaShows(const X11Picture& screen, const char* picture) {
	// The arena's top-left corner lies at (23, 17) on the game's screen.
	return showsPicture(screen, 23, 17, m_pictures.get(picture));
}

bool GameTest::waitForArena(GameSession& game, const char* picture, int timeoutMs, X11Picture* last) {
	return game.waitFor([&](const X11Picture& s) { return arenaShows(s, picture); }, timeoutMs, last);
}
