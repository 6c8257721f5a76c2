// The installed programs from the outside: what they do with the command
// line, without a sound card, on a fatal signal and when the player leaves.
#include <algorithm>
#include <csignal>
#include <regex>
#include <unistd.h>

#include "tests/e2e/GameTest.h"

namespace {

const char* const kPrograms[] = { "tumblix", "tumblix-static" };

// ---------------------------------------------------------------------------
// Command lines that end before any window opens.

struct CommandLineCase {
	const char*              name;
	std::vector<std::string> args;
	int                      status;
	std::vector<std::string> lines; // each must be a whole line of the output
};

class CommandLineTest : public ::testing::TestWithParam<std::tuple<const char*, CommandLineCase>> {};

TEST_P(CommandLineTest, EndsWithStatusAndText) {
	const std::string      program = std::get<0>(GetParam());
	const CommandLineCase& c = std::get<1>(GetParam());
	const InstalledGame&   installed = InstalledGame::get();
	ASSERT_TRUE(installed.ok()) << installed.error();
	REQUIRE_PROGRAM(program);
	TempDir                  home;
	std::vector<std::string> args{ installed.program(program) };
	args.insert(args.end(), c.args.begin(), c.args.end());
	// No X server at all: these must end before they need one.
	const ChildResult r = runProgramWithEnv(args, { "HOME=" + home.path(), "DISPLAY" }, 20000);
	EXPECT_EQ(r.exitStatus, c.status) << r.output;
	for (const std::string& line : c.lines) {
		EXPECT_NE(("\n" + r.output).find("\n" + line + "\n"), std::string::npos) << "no line \"" << line << "\" in\n"
																				 << r.output;
	}
}

const std::vector<std::string> kHelp = {
	"Tumblix",
	"Options:",
	"   --help         -h    Print this information and exit.",
	"   --nosound      -s    Don't play any sound/music.",
	"   --swcursor           Use the pretty software cursor (may be slower).",
	"   --fullscreen   -f    Force fullscreen mode.",
	"   --windowed     -w    Force windowed mode.",
};

const CommandLineCase kCommandLines[] = {
	{ "ShortHelp", { "-h" }, 42, kHelp },
	{ "LongHelpAnyCase", { "--HELP" }, 42, kHelp },
	{ "HelpAfterOtherOptions", { "-s", "-w", "--help" }, 42, kHelp },
	{ "DemoWithoutFile", { "-demo" }, 42, { "Failed to specify demo file, e.g. -demo demo.dem" } },
};

INSTANTIATE_TEST_SUITE_P(Programs, CommandLineTest,
						 ::testing::Combine(::testing::ValuesIn(kPrograms), ::testing::ValuesIn(kCommandLines)),
						 [](const ::testing::TestParamInfo<CommandLineTest::ParamType>& info) {
							 std::string p = std::get<0>(info.param);
							 return (p == "tumblix" ? std::string("dynamic_") : std::string("static_")) +
									 std::get<1>(info.param).name;
						 });

// ---------------------------------------------------------------------------
// A fatal signal: the crash report names the functions on the stack and the
// status tells the signal.

struct SignalCase {
	int         number;
	const char* name;
};

class CrashTest : public GameTest, public ::testing::WithParamInterface<std::tuple<const char*, SignalCase>> {};

TEST_P(CrashTest, PrintsStackDumpAndEndsWith127PlusSignal) {
	const std::string program = std::get<0>(GetParam());
	const SignalCase& s = std::get<1>(GetParam());
	REQUIRE_PROGRAM(program);
	GameSession& game = newSession();
	// Without sound no audio thread runs, so the signal lands in the main loop.
	startToWindow(game, program, { "-s" });
	if (HasFatalFailure()) {
		return;
	}
	ASSERT_TRUE(game.process().sendSignal(s.number));
	ASSERT_TRUE(game.process().waitForExit(20000)) << "still running after the signal";
	EXPECT_EQ(game.process().termSignal(), 0) << "the signal ended it, not the crash handler";
	EXPECT_EQ(game.process().exitStatus(), 127 + s.number);
	const std::string out = game.output();
	EXPECT_NE(out.find(std::string("Signal ") + s.name + " received.\n\nStack dump:\n{\n"), std::string::npos) << out;
	EXPECT_NE(out.find("}\n\n"), std::string::npos) << out;
	// Frames of the program itself are named: main, and the game's own loop.
	EXPECT_TRUE(std::regex_search(out, std::regex("\t[^\n]*\\(main\\+0x[0-9a-f]+\\)"))) << out;
	EXPECT_TRUE(std::regex_search(out, std::regex("\t[^\n]*\\(_Z[^\n]*PuzzleGame[^\n]*\\+0x[0-9a-f]+\\)"))) << out;
}

const SignalCase kSignals[] = {
	{ SIGSEGV, "SIGSEGV" }, { SIGABRT, "SIGABRT" }, { SIGFPE, "SIGFPE" },
	{ SIGBUS, "SIGBUS" },   { SIGILL, "SIGILL" },   { SIGQUIT, "SIGQUIT" },
};

INSTANTIATE_TEST_SUITE_P(Programs, CrashTest,
						 ::testing::Combine(::testing::ValuesIn(kPrograms), ::testing::ValuesIn(kSignals)),
						 [](const ::testing::TestParamInfo<CrashTest::ParamType>& info) {
							 std::string p = std::get<0>(info.param);
							 return (p == "tumblix" ? std::string("dynamic_") : std::string("static_")) +
									 std::get<1>(info.param).name;
						 });

// ---------------------------------------------------------------------------
// An X display that cannot be opened: the game says so and ends with status
// 0, as after every failed start-up, and the session tells that apart from a
// game that ended.

// A display number no server has taken (no socket, no lock file).
std::string s_displayWithoutServer(const std::string& taken) {
	for (int n = atoi(taken.c_str() + 1) + 1000;; ++n) {
		const std::string number = std::to_string(n);
		if (access(("/tmp/.X11-unix/X" + number).c_str(), F_OK) != 0 &&
			access(("/tmp/.X" + number + "-lock").c_str(), F_OK) != 0) {
			return ":" + number;
		}
	}
}

class NoDisplayTest : public GameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NoDisplayTest, IsReportedAsAScreenThatDidNotOpen) {
	REQUIRE_PROGRAM(GetParam());
	GameSession&      game = newSession();
	const std::string display = s_displayWithoutServer(m_display.name());
	ASSERT_TRUE(game.start(InstalledGame::get().program(GetParam()), {}, { "DISPLAY=" + display }));
	EXPECT_FALSE(game.findWindow(kStartTimeoutMs));
	// SDL's words: "No available video device" when there is no server at all.
	const std::string failure = game.screenFailure();
	EXPECT_EQ(failure.rfind("initScreen: SDL_Init() failed: ", 0), 0u) << game.output();
	EXPECT_NE(failure.find("(DISPLAY " + display + ")"), std::string::npos) << failure;
	EXPECT_NE(game.lastError().find("the game could not open its screen: " + failure), std::string::npos)
			<< game.lastError();
	EXPECT_FALSE(game.waitForEnd(kStartTimeoutMs));
	EXPECT_EQ(game.process().exitStatus(), 0) << game.output();
}

INSTANTIATE_TEST_SUITE_P(Programs, NoDisplayTest, ::testing::ValuesIn(kPrograms),
						 [](const ::testing::TestParamInfo<const char*>& info) {
							 return std::string(info.param) == "tumblix" ? "dynamic" : "static";
						 });

// ---------------------------------------------------------------------------
// The static program needs no shared library of its own: only the X client
// libraries, the sound servers SDL talks to, the C library and the loader.

std::vector<std::string> neededLibraries(const std::string& program, std::string& output) {
	const ChildResult r = runProgramWithEnv({ "/usr/bin/readelf", "-d", program }, { "LC_ALL=C" }, 20000);
	output = r.output;
	std::vector<std::string> out;
	const std::regex         needed("\\(NEEDED\\)[^\\[]*\\[([^\\]]+)\\]");
	for (std::sregex_iterator it(r.output.begin(), r.output.end(), needed), end; it != end; ++it) {
		out.push_back((*it)[1]);
	}
	return out;
}

TEST(StaticProgram, LinksOnlySystemLibrariesShared) {
	const InstalledGame& installed = InstalledGame::get();
	ASSERT_TRUE(installed.ok()) << installed.error();
	REQUIRE_PROGRAM("tumblix-static");
	const std::string program = installed.program("tumblix-static");
	// SDL's own needs that Debian has no static archive of (X11, ALSA,
	// PulseAudio), and the C library: the list the README gives.
	const std::vector<std::string> allowed = {
		"libX11.so.6",   "libXext.so.6", "libasound.so.2", "libpulse-simple.so.0",
		"libpulse.so.0", "libm.so.6",    "libc.so.6",      "ld-linux-x86-64.so.2",
	};
	std::string                    output;
	const std::vector<std::string> needed = neededLibraries(program, output);
	ASSERT_FALSE(needed.empty()) << output;
	for (const std::string& library : needed) {
		EXPECT_NE(std::find(allowed.begin(), allowed.end(), library), allowed.end())
				<< program << " needs " << library << " shared";
	}
	// And the loader finds everything, with none of the game's own libraries
	// coming in shared by another road.
	const ChildResult ldd = runProgramWithEnv({ "/usr/bin/ldd", program }, { "LC_ALL=C" }, 20000);
	EXPECT_EQ(ldd.exitStatus, 0) << ldd.output;
	EXPECT_EQ(ldd.output.find("not found"), std::string::npos) << ldd.output;
	for (const char* own : { "libSDL-1.2", "libstdc++", "libgcc_s", "libjpeg", "libpng", "liblua", "libvorbisfile" }) {
		EXPECT_EQ(ldd.output.find(own), std::string::npos) << own << " is linked shared:\n" << ldd.output;
	}
	// The dynamic program, for contrast, does take SDL shared.
	const ChildResult dynamic =
			runProgramWithEnv({ "/usr/bin/ldd", installed.program("tumblix") }, { "LC_ALL=C" }, 20000);
	EXPECT_NE(dynamic.output.find("libSDL-1.2"), std::string::npos) << dynamic.output;
}

} // namespace
