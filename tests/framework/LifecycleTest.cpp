// Start-up, device creation and the two shutdown halves of the framework.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <lua.h>
#include "engine/files/File.h"
#include "engine/files/StandardFileSystem.h"
#include "engine/files/ZIPFileSystem.h"
#include "engine/input/Event.h"
#include "engine/input/SDLInputDevice.h"
#include "tests/support/FrameworkHarness.h"

namespace {

// Names of released pieces in release order, as FrameworkTestGame records them in releases.
typedef std::vector<std::string> Log;

// failAt picks the start-up step that FrameworkTestGame makes fail. loopRuns says whether the main
// loop should have delivered any events, and releases is the expected release order.
struct FailureCase {
	const char*                name;
	FrameworkTestGame::Failure failAt;
	bool                       loopRuns;
	Log                        releases;
};

class StartupFailure : public FrameworkGameTest, public ::testing::WithParamInterface<FailureCase> {};

class Lifecycle : public FrameworkGameTest {};

} // namespace

// Whichever step fails, everything made so far must be released in the listed order, and every
// device, file, log and cvar pointer must end null.
TEST_P(StartupFailure, ReleasesWhatWasMadeInOrder) {
	const FailureCase& c = GetParam();
	game.resources = env.archivePath();
	game.failAt = c.failAt;
	// One scripted move gives the loop something to record, so events is non-empty exactly when
	// the loop ran.
	game.script.add({ mouseMove(5, 5) });
	::testing::internal::CaptureStdout();
	// Tracing is switched on so that trace.txt shows whether the audio failure was logged.
	run("+set qv_trace 1");
	const std::string out = ::testing::internal::GetCapturedStdout();

	EXPECT_EQ(c.releases, game.releases);
	EXPECT_EQ(c.loopRuns, !game.events.empty());
	EXPECT_EQ(nullptr, game.m_pDisplayDevice);
	EXPECT_EQ(nullptr, game.m_pInputDevice);
	EXPECT_EQ(nullptr, game.m_pAudioDevice);
	EXPECT_EQ(nullptr, game.m_pFileSystem);
	EXPECT_EQ(nullptr, game.m_pThemeMusic);
	EXPECT_EQ(nullptr, game.m_pTraceFile);
	EXPECT_EQ(nullptr, game.m_pLogFileSystem);
	EXPECT_EQ(nullptr, game.m_cvars.getEngine());

	const std::string trace = readWholeFile(env.workDir() + "/trace.txt");
	// The audio failure lines must appear in the trace only in the audio case.
	EXPECT_EQ(c.failAt == FrameworkTestGame::FAIL_AUDIO,
			  trace.find("...Creating audio device\n...***failed to create audio device***\n") != std::string::npos)
			<< trace;
	// A failed mount is expected to show the error box naming the archive path with .missing.orz
	// appended; any other case must not show it.
	const bool missing = out.find("Missing Resource File") != std::string::npos &&
			out.find("Could not load the resource file '" + env.archivePath() + ".missing.orz'") != std::string::npos;
	EXPECT_EQ(c.failAt == FrameworkTestGame::FAIL_MOUNT, missing) << out;
}

// The full release order is audio, input, display, resources, cvars. A failed display or input
// drops itself and everything released before it; a failed mount still lists resources. Only a
// failed audio device leaves the loop running.
INSTANTIATE_TEST_SUITE_P(
		Lifecycle, StartupFailure,
		::testing::Values(
				FailureCase{ "none",
							 FrameworkTestGame::FAIL_NONE,
							 true,
							 { "audio", "input", "display", "resources", "cvars" } },
				FailureCase{ "mount", FrameworkTestGame::FAIL_MOUNT, false, { "resources", "cvars" } },
				FailureCase{ "display", FrameworkTestGame::FAIL_DISPLAY, false, { "resources", "cvars" } },
				FailureCase{ "input", FrameworkTestGame::FAIL_INPUT, false, { "display", "resources", "cvars" } },
				FailureCase{
						"audio", FrameworkTestGame::FAIL_AUDIO, true, { "input", "display", "resources", "cvars" } }),
		[](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// With the audio device failed, start still succeeds. Sound and theme music calls then do nothing,
// music is not playing, and a music load must not report success with data.
TEST_F(Lifecycle, WithoutAudioTheGameRunsSilently) {
	game.resources = env.archivePath();
	game.failAt = FrameworkTestGame::FAIL_AUDIO;
	ASSERT_TRUE(start());
	game.m_playSound("click.wav", 128, 0, false);
	game.m_playThemeMusic(true);
	EXPECT_FALSE(game.m_bThemeMusicPlaying);
	EXPECT_FALSE(game.m_loadThemeMusic("theme.ogg", game.m_pFileSystem, 0) && game.m_pThemeMusicData);
}

// Both halves on a game that never started release nothing, even when called twice. After a full
// run, calling them again adds no entries.
TEST_F(Lifecycle, ShutdownHalvesAreSafeTwiceAndOnAGameNeverStarted) {
	{
		FrameworkTestGame idle;
		idle.m_shutdownDevices();
		idle.m_shutdownServices();
		idle.m_shutdownDevices();
		idle.m_shutdownServices();
		EXPECT_TRUE(idle.releases.empty());
	}
	game.resources = env.archivePath();
	run("+set qv_journal 1");
	const Log once = game.releases;
	game.m_shutdownDevices();
	game.m_shutdownServices();
	EXPECT_EQ(once, game.releases);
}

// The game restarts its devices to switch to full screen; a recording
// under way must carry on through that.
TEST_F(Lifecycle, DeviceRestartKeepsTheJournalGrowing) {
	// On the first frame whose event list holds the move to x=10, the devices are torn down and
	// recreated. The journal size is taken first, so only records written after the restart are
	// scanned.
	game.resources = env.archivePath();
	game.script.add({ mouseMove(10, 10) });
	game.script.add({ mouseMove(20, 20) });
	bool   restarted = false;
	size_t journalAtRestart = 0;
	game.onFrame = [&](FrameworkTestGame& g) {
		const bool movedTo10 = std::any_of(g.events.begin(), g.events.end(),
										   [](const HEvent& e) { return e.type == ET_MOUSEMOVE && e.x == 10; });
		if (restarted || !movedTo10) {
			return;
		}
		restarted = true;
		journalAtRestart = readWholeFile(env.workDir() + "/journal.bin").size();
		g.m_shutdownDevices();
		// The journal file must outlive a device shutdown.
		EXPECT_NE(nullptr, g.m_pJournalFile);
		// ASSERT inside the lambda returns only from the lambda; the outer test checks restarted.
		ASSERT_TRUE(g.m_createDevices("again", true, false, 1, 640, 480, 2, 16, 22050));
	};
	run("+set qv_journal 1");
	ASSERT_TRUE(restarted);
	// The three devices appear twice: once from the mid-run restart and once at the final
	// shutdown.
	EXPECT_EQ(Log({ "audio", "input", "display", "audio", "input", "display", "resources", "cvars" }), game.releases);

	const std::string journal = readWholeFile(env.workDir() + "/journal.bin");
	EXPECT_GT(journal.size(), journalAtRestart);
	// The journal is always a whole number of fixed-size records, so reading can step by
	// RECORD_SIZE.
	ASSERT_EQ(0u, journal.size() % HEvent::RECORD_SIZE);
	bool sawLateMove = false;
	bool sawQuit = false;
	// Records after the restart must include the move to x=20 and the quit.
	for (size_t at = journalAtRestart; at < journal.size(); at += HEvent::RECORD_SIZE) {
		HEvent e;
		e.fromRecord(reinterpret_cast<const uint8_t*>(journal.data() + at));
		sawLateMove = sawLateMove || (e.type == ET_MOUSEMOVE && e.x == 20);
		sawQuit = sawQuit || e.type == ET_QUIT;
	}
	EXPECT_TRUE(sawLateMove);
	EXPECT_TRUE(sawQuit);
}

namespace {

// Number of pollEvent calls made while s_countingPoll is installed.
int s_sdlPolls = 0;

// Installed as the pollEvent hook; it counts the call and returns 0, so no SDL event is pending.
int s_countingPoll(SDL_Event*) {
	++s_sdlPolls;
	return 0;
}

} // namespace

// Creating the input device twice after destroying it must leave one input source registered, so a
// single getNextEvent polls SDL exactly once.
TEST_F(Lifecycle, InputSourceIsListedOnceAfterARestart) {
	ASSERT_TRUE(start());
	game.m_destroyInputDevice();
	ASSERT_TRUE(game.m_createInputDevice());
	ASSERT_TRUE(game.m_createInputDevice());

	// Copies the current call table and overrides only pollEvent; the hook is cleared with nullptr
	// right after the one poll.
	HSDLInputCalls calls = HSDLInputDevice::getSDLCalls();
	calls.pollEvent = s_countingPoll;
	HSDLInputDevice::setSDLCalls(&calls);
	s_sdlPolls = 0;
	HEvent e;
	game.m_eventQueue.getNextEvent(e, false);
	HSDLInputDevice::setSDLCalls(nullptr);
	EXPECT_EQ(1, s_sdlPolls);
}

// With both options on, trace and journal must be owned by the single log filesystem, no demo
// filesystem may exist, and both files end up in the work folder.
TEST_F(Lifecycle, TraceAndJournalShareOneFolderFileSystem) {
	game.resources = env.archivePath();
	game.script.add({ keyDown(65, 'a') });
	bool checked = false;
	game.onFrame = [&](FrameworkTestGame& g) {
		if (checked) {
			return;
		}
		checked = true;
		ASSERT_NE(nullptr, g.m_pLogFileSystem);
		ASSERT_NE(nullptr, g.m_pTraceFile);
		ASSERT_NE(nullptr, g.m_pJournalFile);
		EXPECT_EQ(g.m_pLogFileSystem, g.m_pTraceFile->getOwner());
		EXPECT_EQ(g.m_pLogFileSystem, g.m_pJournalFile->getOwner());
		EXPECT_EQ(nullptr, g.m_pDemoFileSystem);
	};
	run("+set qv_trace 1 +set qv_journal 1");
	EXPECT_TRUE(checked);
	struct stat st;
	EXPECT_EQ(0, stat((env.workDir() + "/trace.txt").c_str(), &st));
	EXPECT_EQ(0, stat((env.workDir() + "/journal.bin").c_str(), &st));
}

// An empty command line keeps each listed cvar at its default value and creates neither a log nor
// a demo filesystem. After stop, neither trace.txt nor journal.bin exists.
TEST_F(Lifecycle, NoOptionsKeepTheDefaultsAndWriteNoFiles) {
	ASSERT_TRUE(game.start(""));
	const char* const defaults[][2] = {
		{ "c_soundDriver", "default" }, { "c_dxversion", "0" },     { "qv_trace", "0" }, { "qv_journal", "0" },
		{ "qv_demoFile", "" },          { "qv_spriteCursor", "1" }, { "c_hklm", "0" },
	};
	for (const auto& d : defaults) {
		const char* value = game.m_cvars.getVariableString(d[0]);
		ASSERT_NE(nullptr, value) << d[0];
		EXPECT_STREQ(d[1], value) << d[0];
	}
	EXPECT_EQ(nullptr, game.m_pLogFileSystem);
	EXPECT_EQ(nullptr, game.m_pDemoFileSystem);
	game.stop();
	struct stat st;
	EXPECT_NE(0, stat((env.workDir() + "/trace.txt").c_str(), &st));
	EXPECT_NE(0, stat((env.workDir() + "/journal.bin").c_str(), &st));
}

// A demo file that cannot be opened must not stop the game; the scripted key still arrives as live
// input.
TEST_F(Lifecycle, ADemoThatCannotBeOpenedLeavesLiveInput) {
	game.script.add({ keyDown(65, 'a') });
	run("+set qv_demoFile nothere.bin");
	EXPECT_TRUE(std::any_of(game.events.begin(), game.events.end(),
							[](const HEvent& e) { return e.type == ET_KEYDOWN && e.character == 'a'; }));
}

// A pipe named as the archive or as the demo is refused at once: start-up
// goes the way of a missing file (the "Missing Resource File" box, live
// input) instead of waiting for a writer before any window opens. Each run
// is a child, killed if it waits.
TEST_F(Lifecycle, APipeAsArchiveOrDemoIsRefusedAtOnce) {
	// mkfifo makes named pipes. Opening one for reading blocks until a writer appears, so a mount
	// that opened the pipe would hang the child until the 30000 ms limit.
	const std::string pipe = env.root() + "/pipe.orz";
	ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
	ASSERT_EQ(0, mkfifo((env.workDir() + "/pipe.dem").c_str(), 0600));
	const std::string missing = "Could not load the resource file '" + pipe + "'";
	// Both mount routes are tried, preloading into memory and reading from the path.
	for (bool preload : { true, false }) {
		SCOPED_TRACE(preload ? "preloaded archive" : "archive read from its path");
		const ChildResult r = runInChild(
				[&] {
					FrameworkTestGame game;
					printf("mounted=%d\n", game.m_mountResources(pipe.c_str(), preload));
					game.m_unmountResources();
				},
				30000);
		if (r.timedOut) {
			ADD_FAILURE() << "mounting the pipe waited for 30 s";
			// A timed-out run has no output worth checking, so the loop moves to the next route.
			continue;
		}
		EXPECT_NE(std::string::npos, r.output.find(missing)) << r.output;
		EXPECT_NE(std::string::npos, r.output.find("mounted=0")) << r.output;
	}
	const ChildResult r = runInChild(
			[&] {
				FrameworkTestGame game;
				game.script.add({ keyDown(65, 'a') });
				// The demo pipe is named relative to the work folder, where it was created.
				game.run("+set c_soundDriver null +set qv_demoFile pipe.dem");
				const bool live = std::any_of(game.events.begin(), game.events.end(), [](const HEvent& e) {
					return e.type == ET_KEYDOWN && e.character == 'a';
				});
				printf("live=%d\n", live);
			},
			30000);
	ASSERT_FALSE(r.timedOut) << "opening the pipe as the demo waited for 30 s";
	EXPECT_NE(std::string::npos, r.output.find("live=1")) << r.output;
}

// Without a cvar store every setting reads as empty; nothing is opened.
TEST_F(Lifecycle, StartUpWithoutACvarStoreReadsEmptySettings) {
	// Calls HPuzzleGame's own m_init rather than the harness override. It must still return true,
	// and it must open no demo file.
	EXPECT_TRUE(game.HPuzzleGame::m_init("+set qv_demoFile demo.bin", ""));
	EXPECT_EQ(nullptr, game.m_pDemoFile);
	EXPECT_EQ(nullptr, game.m_pDemoFileSystem);
}

namespace {

// The test program is linked with the interpreter's state constructor
// wrapped (extra.cmake), so a test can make the cvar store fail to start.
bool s_failLuaStates = false;

} // namespace

extern "C" {
lua_State* __real_lua_newstate(lua_Alloc allocate, void* data);
// Under the linker's symbol wrapping, calls to lua_newstate land here and __real_lua_newstate
// reaches the original. Returning null while s_failLuaStates is set makes the cvar store fail to
// start.
lua_State* __wrap_lua_newstate(lua_Alloc allocate, void* data) {
	return s_failLuaStates ? nullptr : __real_lua_newstate(allocate, data);
}
}

namespace {

// Counts m_init calls and each shutdown half, and passes every call on to FrameworkTestGame.
class ShutdownCountingGame : public FrameworkTestGame {
public:
	using FrameworkTestGame::FrameworkTestGame;
	bool m_init(const char* commandLine, const char* resourceDir) override {
		++inits;
		return FrameworkTestGame::m_init(commandLine, resourceDir);
	}
	void m_shutdownDevices() override {
		++deviceShutdowns;
		FrameworkTestGame::m_shutdownDevices();
	}
	void m_shutdownServices() override {
		++serviceShutdowns;
		FrameworkTestGame::m_shutdownServices();
	}
	int inits = 0;
	int deviceShutdowns = 0;
	int serviceShutdowns = 0;
};

} // namespace

// Without a cvar store no setting can be read: the start-up has failed, yet
// both shutdown halves run; the next run starts normally.
TEST_F(Lifecycle, AFailedCvarStoreIsAFailedStartUp) {
	// A game of its own, which counts the shutdown halves.
	ShutdownCountingGame counting(env.archivePath());
	counting.script.add({ mouseMove(5, 5) });
	s_failLuaStates = true;
	counting.run("+set c_soundDriver null +set qv_journal 1");
	// The flag is reset before the second run, so that run gets a real interpreter state.
	s_failLuaStates = false;
	// inits stays 0 because the failure comes before m_init. Each shutdown half still runs once,
	// nothing is released, and no journal file is written.
	EXPECT_EQ(0, counting.inits);
	EXPECT_TRUE(counting.events.empty());
	EXPECT_TRUE(counting.releases.empty());
	EXPECT_EQ(1, counting.deviceShutdowns);
	EXPECT_EQ(1, counting.serviceShutdowns);
	EXPECT_EQ(nullptr, counting.m_cvars.getEngine());
	EXPECT_EQ(nullptr, counting.m_pFileSystem);
	EXPECT_EQ(nullptr, counting.m_pDisplayDevice);
	struct stat info;
	EXPECT_NE(0, stat((env.workDir() + "/journal.bin").c_str(), &info));

	// The same object runs again and starts normally, so the failed run left nothing behind.
	counting.run("+set c_soundDriver null");
	EXPECT_EQ(1, counting.inits);
	EXPECT_FALSE(counting.events.empty());
	EXPECT_EQ((Log{ "audio", "input", "display", "resources", "cvars" }), counting.releases);
}

namespace {

// keys are the settings written before start. links and maker are the expected results of
// m_areLinksDisabled and m_isMakerLinkDisabled.
struct LinkFlagsCase {
	const char* name;
	Log         keys;
	bool        links;
	bool        maker;
};

class LinkFlags : public FrameworkGameTest, public ::testing::WithParamInterface<LinkFlagsCase> {};

} // namespace

TEST_P(LinkFlags, FollowTheSettingKeys) {
	const LinkFlagsCase& c = GetParam();
	for (const std::string& key : c.keys) {
		// disableLinks gets an empty value and every other key a 12-character one. In the
		// emptyDisableLinks case, the key's presence with an empty value is what disables links.
		env.setSetting(key, key == "disableLinks" ? "" : "123456789012");
	}
	ASSERT_TRUE(game.start(""));
	EXPECT_EQ(c.links, game.m_areLinksDisabled());
	EXPECT_EQ(c.maker, game.m_isMakerLinkDisabled());
}

// partnerURL stands for an unrelated key, which must affect neither flag.
INSTANTIATE_TEST_SUITE_P(
		Lifecycle, LinkFlags,
		::testing::Values(LinkFlagsCase{ "none", {}, false, false },
						  LinkFlagsCase{ "emptyDisableLinks", { "disableLinks" }, true, false },
						  LinkFlagsCase{ "longMakerValue", { "disableOrvalisLink" }, false, true },
						  LinkFlagsCase{ "both", { "disableLinks", "disableOrvalisLink" }, true, true },
						  LinkFlagsCase{ "otherKey", { "partnerURL" }, false, false }),
		[](const ::testing::TestParamInfo<LinkFlagsCase>& info) { return std::string(info.param.name); });

// s_pGame tracks the most recently constructed game, and a destructor clears it only while it
// still points at that game.
TEST_F(Lifecycle, DestructorForgetsOnlyItsOwnGame) {
	FrameworkTestGame first;
	EXPECT_EQ(&first, s_pGame);
	{
		FrameworkTestGame second;
		EXPECT_EQ(&second, s_pGame);
	}
	// Destroying second clears the pointer instead of restoring first.
	EXPECT_EQ(nullptr, s_pGame);
	// other is a pointer value that no game owns and that is never dereferenced; third's
	// destructor must leave it as it is.
	HPuzzleGame* other = reinterpret_cast<HPuzzleGame*>(&first) + 1;
	s_pGame = other;
	{
		FrameworkTestGame third;
		s_pGame = other;
	}
	EXPECT_EQ(other, s_pGame);
	// Cleared so that the pointer is null when first is destroyed at the end of the test.
	s_pGame = nullptr;
}

// Mounting: archive by the file-name part of the path, from memory or from
// the file; anything else is a folder.
namespace {

enum MountKind { MOUNT_ZIP, MOUNT_FOLDER, MOUNT_FAILS };

// path is relative to env.root(); preload chooses reading the archive into memory over opening it
// from its path.
struct MountCase {
	const char* name;
	const char* path; // under the environment's root
	bool        preload;
	MountKind   expect;
};

class Mount : public FrameworkGameTest, public ::testing::WithParamInterface<MountCase> {};

} // namespace

// x.orz is created as a folder holding a cursor image, and junk.orz as 300 bytes that are not an
// archive. kerbon.orz and res come from the environment.
TEST_P(Mount, PicksTheFileSystemByName) {
	const MountCase& c = GetParam();
	mkdir((env.root() + "/x.orz").c_str(), 0700);
	writeWholeFile(env.root() + "/x.orz/cursor.tga", tgaBytes(2, 2, 1, 2, 3));
	writeWholeFile(env.root() + "/junk.orz", std::string(300, 'j'));
	const std::string path = env.root() + "/" + c.path;

	::testing::internal::CaptureStdout();
	const bool        mounted = game.m_mountResources(path.c_str(), c.preload);
	const std::string out = ::testing::internal::GetCapturedStdout();

	EXPECT_EQ(c.expect != MOUNT_FAILS, mounted);
	EXPECT_EQ(c.expect == MOUNT_FAILS, out.find("Could not load the resource file '" + path + "'") != std::string::npos)
			<< out;
	// Even a failed mount leaves some filesystem object in m_pFileSystem; only m_unmountResources
	// clears it.
	ASSERT_NE(nullptr, game.m_pFileSystem);
	if (c.expect == MOUNT_ZIP) {
		EXPECT_NE(nullptr, dynamic_cast<HZIPFileSystem*>(game.m_pFileSystem));
		EXPECT_TRUE(game.m_pFileSystem->fileExists("config.txt"));
	} else if (c.expect == MOUNT_FOLDER) {
		EXPECT_NE(nullptr, dynamic_cast<HStandardFileSystem*>(game.m_pFileSystem));
		EXPECT_TRUE(game.m_pFileSystem->fileExists("cursor.tga"));
	}
	game.m_unmountResources();
	EXPECT_EQ(nullptr, game.m_pFileSystem);
}

// x.orz/ with a trailing slash mounts as a folder, while x.orz without one is taken as an archive
// and fails. The choice follows the name, not what is on disk.
INSTANTIATE_TEST_SUITE_P(Lifecycle, Mount,
						 ::testing::Values(MountCase{ "preloaded", "kerbon.orz", true, MOUNT_ZIP },
										   MountCase{ "fromPath", "kerbon.orz", false, MOUNT_ZIP },
										   MountCase{ "folder", "res", true, MOUNT_FOLDER },
										   MountCase{ "folderNamedLikeAnArchive", "x.orz/", true, MOUNT_FOLDER },
										   MountCase{ "missingPreloaded", "none.orz", true, MOUNT_FAILS },
										   MountCase{ "missingFromPath", "none.orz", false, MOUNT_FAILS },
										   MountCase{ "notAnArchivePreloaded", "junk.orz", true, MOUNT_FAILS },
										   MountCase{ "notAnArchiveFromPath", "junk.orz", false, MOUNT_FAILS },
										   MountCase{ "aFolderAsArchive", "x.orz", true, MOUNT_FAILS }),
						 [](const ::testing::TestParamInfo<MountCase>& info) { return std::string(info.param.name); });

// A file of 2 GiB is refused before anything is read or allocated.
TEST_F(Lifecycle, PreloadRefusesAnArchiveOfTwoGigabytes) {
	const std::string path = env.root() + "/huge.orz";
	FILE*             f = fopen(path.c_str(), "wb");
	ASSERT_NE(nullptr, f);
	// ftruncate makes a 2048 MiB file without writing any data.
	ASSERT_EQ(0, ftruncate(fileno(f), off_t(2048) * 1024 * 1024));
	fclose(f);
	::testing::internal::CaptureStdout();
	EXPECT_FALSE(game.m_mountResources(path.c_str(), true));
	EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStdout().find("Missing Resource File"));
	// A null path is refused as well.
	EXPECT_FALSE(game.m_mountResources(nullptr, true));
	game.m_unmountResources();
}
