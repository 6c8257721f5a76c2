// The command line's translation into "+set" strings, its exits, the
// full-screen setting and the search for the program and its resources.
#include "engine/platform/CommandLine.h"
#include "engine/platform/ProcessGlobals.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Printed before the translated string so s_result can find it among anything else the child
// wrote.
const char kMarker[] = "RESULT:";

// Runs parseArguments in a child (it may exit) and returns what it printed,
// with the translated string after kMarker when it came back.
ChildResult s_parse(const std::vector<std::string>& args, const std::string& home = "") {
	// Runs in a child because parseArguments can exit, for example with status 42 after help or a
	// bad demo name; HOME points at a temporary folder so a fullscreen option writes its settings
	// file there.
	return runInChild([&] {
		if (!home.empty())
			setenv("HOME", home.c_str(), 1);
		std::vector<char*> argv;
		argv.push_back(const_cast<char*>("tumblix"));
		for (const std::string& a : args)
			argv.push_back(const_cast<char*>(a.c_str()));
		// 2000 bytes exceeds the longest accepted translation, whose demo name alone may reach
		// 1023 characters.
		char buffer[2000];
		bool ok = parseArguments(buffer, sizeof(buffer), static_cast<int>(argv.size()), argv.data(), "Tumblix");
		// The "|" and ok flag come last so s_result can cut at the last "|" even if the translated
		// string holds one itself.
		printf("%s%s|%d", kMarker, buffer, ok ? 1 : 0);
	});
}

std::string s_result(const ChildResult& r) {
	size_t at = r.output.find(kMarker);
	if (at == std::string::npos)
		return "<no result>";
	// sizeof(kMarker) counts the terminating zero, so subtracting 1 skips exactly the 7 visible
	// characters of the marker.
	std::string s = r.output.substr(at + sizeof(kMarker) - 1);
	return s.substr(0, s.rfind('|'));
}

struct ParseCase {
	std::vector<std::string> args;
	int                      status;   // expected exit status
	const char*              expected; // the "+set" string, or text the output holds
};

class ParseArguments : public ::testing::TestWithParam<ParseCase> {};

// A status of 0 compares the whole translated string; any other status only needs expected
// somewhere in the output, since the text around it is not checked.
TEST_P(ParseArguments, TranslatesOrExits) {
	const ParseCase& c = GetParam();
	TempDir          home;
	ChildResult      r = s_parse(c.args, home.path());
	EXPECT_EQ(r.exitStatus, c.status) << r.output;
	if (c.status == 0)
		EXPECT_EQ(s_result(r), c.expected);
	else
		EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
}

// Options match in any case with one or two dashes. The sound, sprite cursor (dropped by
// --swcursor), demo, trace and journal settings appear in that fixed order whatever the argument
// order. "-demo" takes the next word even if it looks like an option, the last demo wins and
// repeats appear once. -benchmark and -tutorial pass through lowercased while "-x" and "+set"
// vanish. A demo name with a space, a semicolon, nothing, or 1024 characters exits 42 with the
// name quoted, so it never adds words to the string.
INSTANTIATE_TEST_SUITE_P(
		Table, ParseArguments,
		::testing::Values(
				ParseCase{ {}, 0, "+set qv_spriteCursor 0 " },
				ParseCase{ { "-s", "--swcursor" }, 0, "+set c_soundDriver null " },
				ParseCase{ { "--NOSOUND", "-SwCursor" }, 0, "+set c_soundDriver null " },
				ParseCase{ { "-demo", "run.dem", "-trace", "-journal" },
						   0,
						   "+set qv_spriteCursor 0 +set qv_demoFile run.dem +set qv_trace 1 +set qv_journal 1 " },
				ParseCase{ { "--journal", "--trace", "-s" },
						   0,
						   "+set c_soundDriver null +set qv_spriteCursor 0 +set qv_trace 1 +set qv_journal 1 " },
				ParseCase{ { "-demo", "-trace" }, 0, "+set qv_spriteCursor 0 +set qv_demoFile -trace " },
				ParseCase{
						{ "-demo", "a.dem", "--demo", "b.dem" }, 0, "+set qv_spriteCursor 0 +set qv_demoFile b.dem " },
				ParseCase{ { "-benchmark", "-tutorial" }, 0, "+set qv_spriteCursor 0 -benchmark -tutorial " },
				ParseCase{ { "-TUTORIAL", "-x", "+set", "-Benchmark" },
						   0,
						   "+set qv_spriteCursor 0 -benchmark -tutorial " },
				ParseCase{ { "-trace", "-trace" }, 0, "+set qv_spriteCursor 0 +set qv_trace 1 " },
				ParseCase{ { "-demo" }, 42, "Failed to specify demo file, e.g. -demo demo.dem\n" },
				ParseCase{ { "-trace", "--demo" }, 42, "Failed to specify demo file, e.g. -demo demo.dem\n" },
				ParseCase{ { "-demo", "my demo.dem" }, 42, "'my demo.dem'" },
				ParseCase{ { "-demo", "a;+set qv_trace 1" }, 42, "'a;+set qv_trace 1'" },
				ParseCase{ { "-demo", "" }, 42, "''" },
				ParseCase{ { "-demo", std::string(1024, 'd') }, 42, "longer than 1023" },
				ParseCase{ { "--HELP" }, 42, "Options:\n" }, ParseCase{ { "-s", "-h", "-demo" }, 42, "Options:\n" }));

// 1023 characters is the longest accepted name; the table shows 1024 refused.
TEST(ParseArgumentsLimits, LongestDemoNameFitsAndTooSmallBufferReportsFailure) {
	std::string name(1023, 'n');
	ChildResult r = s_parse({ "-demo", name });
	EXPECT_EQ(r.exitStatus, 0);
	EXPECT_EQ(s_result(r), "+set qv_spriteCursor 0 +set qv_demoFile " + name + " ");

	// A 10-byte buffer gets the first 9 characters of "+set qv_spriteCursor 0 " and a terminating
	// zero, and the call returns false; it runs in this process because no option here makes it
	// exit.
	char  small[10];
	char  arg0[] = "tumblix";
	char* argv[] = { arg0 };
	EXPECT_FALSE(parseArguments(small, sizeof(small), 1, argv, "Tumblix"));
	EXPECT_STREQ(small, "+set qv_s");
}

TEST(HelpText, IsPrintedLineByLineAndExits42) {
	ChildResult r = runInChild([] {
		// The callback supplies the first help line; the rest is fixed text with the macros
		// spliced in at compile time.
		setHelpTitleFunction([]() -> const char* { return "Tumblix Deluxe"; });
		printHelp();
	});
	// printHelp ends the child itself with status 42.
	EXPECT_EQ(r.exitStatus, 42);
	std::string expected = std::string("Tumblix Deluxe\n") +
			" by " TX_COMPANY_NAME "\n"
			" " TX_COMPANY_URL "\n"
			"\n"
			"Options:\n"
			"   --help         -h    Print this information and exit.\n"
			"   --nosound      -s    Don't play any sound/music.\n"
			"   --swcursor           Use the pretty software cursor (may be slower).\n"
			"   --fullscreen   -f    Force fullscreen mode.\n"
			"   --windowed     -w    Force windowed mode.\n"
			"\n";
	EXPECT_EQ(r.output, expected);
}

// The settings file holds one entry: "Fullscreen", 0, a 4-byte length of 4
// and the value, all little-endian.
std::string s_fullscreenEntry(uint8_t value) {
	// Value 1 gives "Fullscreen", a zero byte, 04 00 00 00, then 01 00 00 00: 19 bytes in all.
	std::string e("Fullscreen");
	e.push_back('\0');
	e += std::string("\x04\x00\x00\x00", 4);
	e.push_back(static_cast<char>(value));
	e += std::string(3, '\0');
	return e;
}

// "-f -w" stores 0 and "--windowed --FULLSCREEN" stores 1, so the later option decides, and
// neither adds anything to the translated string.
TEST(FullscreenSetting, LastOfSeveralOptionsWinsInTheSettingsFile) {
	TempDir     home;
	ChildResult r = s_parse({ "-f", "-w" }, home.path());
	EXPECT_EQ(r.exitStatus, 0) << r.output;
	EXPECT_EQ(s_result(r), "+set qv_spriteCursor 0 ");
	EXPECT_EQ(readWholeFile(home.path() + "/.orvalis/registry_Orvalis_Tumblix"), s_fullscreenEntry(0));

	r = s_parse({ "--windowed", "--FULLSCREEN" }, home.path());
	EXPECT_EQ(readWholeFile(home.path() + "/.orvalis/registry_Orvalis_Tumblix"), s_fullscreenEntry(1));
}

TEST(FullscreenSetting, UnwritableStoreIsReportedAndTranslationGoesOn) {
	TempDir dir;
	// A plain file where the home folder should be: no settings folder fits.
	writeWholeFile(dir.file("home"), "x");
	// HOME names a plain file, so no settings folder can be made under it; the message is printed,
	// the status stays 0 and "-s" is still translated.
	ChildResult r = s_parse({ "-f", "-s" }, dir.file("home"));
	EXPECT_EQ(r.exitStatus, 0);
	EXPECT_NE(r.output.find("Failed to open registry. Can't change fullscreen state.\n"), std::string::npos)
			<< r.output;
	EXPECT_EQ(s_result(r), "+set c_soundDriver null +set qv_spriteCursor 0 ");
}

// Runs findExecutablePath in a child with the given PATH (null: unset),
// HOME and current folder; returns the path or "<null>".
std::string s_find(const char* argv0, const char* path, const char* home, const std::string& cwd) {
	// PATH, HOME and the current folder change only in the child, leaving this process as it was.
	ChildResult r = runInChild([&] {
		if (path)
			setenv("PATH", path, 1);
		else
			unsetenv("PATH");
		if (home)
			setenv("HOME", home, 1);
		if (!cwd.empty() && chdir(cwd.c_str()) != 0)
			_exit(3);
		char* found = findExecutablePath(argv0);
		// The found path is allocated by the call and freed here; a null result prints "<null>".
		printf("%s%s|", kMarker, found ? found : "<null>");
		free(found);
	});
	return s_result(r);
}

class ProgramSearch : public ::testing::Test {
protected:
	void SetUp() override {
		// The temporary folder is resolved first because the search returns resolved paths and the
		// folder's own path may pass through a link.
		char* real = realpath(m_dir.path().c_str(), nullptr);
		m_root = real;
		free(real);
		mkdir((m_root + "/bin").c_str(), 0755);
		mkdir((m_root + "/home").c_str(), 0755);
		mkdir((m_root + "/home/games").c_str(), 0755);
		mkdir((m_root + "/cwd").c_str(), 0755);
		// Three executables with one name in three folders show which PATH entry won; "plain" is
		// not executable, "tumblixdir" is a folder with a findable name, and "link" points at
		// bin/tumblix.
		writeWholeFile(m_root + "/bin/tumblix", "#!/bin/sh\n", 0755);
		writeWholeFile(m_root + "/home/games/tumblix", "#!/bin/sh\n", 0755);
		writeWholeFile(m_root + "/cwd/tumblix", "#!/bin/sh\n", 0755);
		writeWholeFile(m_root + "/cwd/plain", "not a program", 0644);
		mkdir((m_root + "/bin/tumblixdir").c_str(), 0755);
		symlink((m_root + "/bin/tumblix").c_str(), (m_root + "/cwd/link").c_str());
	}
	TempDir     m_dir;
	std::string m_root;
};

TEST_F(ProgramSearch, FindsTheProgramTheWayAShellWould) {
	const std::string bin = m_root + "/bin";
	const std::string home = m_root + "/home";
	const std::string cwd = m_root + "/cwd";
	// A name with a slash is resolved, links and ".." included.
	EXPECT_EQ(s_find("./link", "", nullptr, cwd), bin + "/tumblix");
	EXPECT_EQ(s_find("../bin/../bin/tumblix", "", nullptr, cwd), bin + "/tumblix");
	// Through PATH, in order: an empty entry is the current folder, "~" is HOME.
	EXPECT_EQ(s_find("tumblix", ("/nonexistent:" + bin + ":").c_str(), nullptr, cwd), bin + "/tumblix");
	EXPECT_EQ(s_find("tumblix", ("/nonexistent::" + bin).c_str(), nullptr, cwd), cwd + "/tumblix");
	EXPECT_EQ(s_find("tumblix", "~/games", home.c_str(), cwd), home + "/games/tumblix");
	// Not executable, a folder, or nowhere on PATH: the current folder.
	EXPECT_EQ(s_find("plain", ":", nullptr, cwd), cwd);
	EXPECT_EQ(s_find("tumblixdir", bin.c_str(), nullptr, cwd), cwd);
	EXPECT_EQ(s_find("tumblix", nullptr, nullptr, cwd), cwd);
}

TEST_F(ProgramSearch, ProgramThatIsGoneKeepsItsGivenPath) {
	// A name with a slash whose file is missing is joined to the current folder as written, "./"
	// kept, and an absolute one is returned unchanged.
	EXPECT_EQ(s_find("./gone/tumblix", "", nullptr, m_root + "/cwd"), m_root + "/cwd/./gone/tumblix");
	EXPECT_EQ(s_find("/no/such/bin/tumblix", "", nullptr, ""), "/no/such/bin/tumblix");
}

TEST_F(ProgramSearch, ResourceDirIsBesideTheProgramsFolder) {
	std::string nested = m_root + "/opt/games/tumblix/bin";
	mkdir((m_root + "/opt").c_str(), 0755);
	mkdir((m_root + "/opt/games").c_str(), 0755);
	mkdir((m_root + "/opt/games/tumblix").c_str(), 0755);
	mkdir(nested.c_str(), 0755);
	writeWholeFile(nested + "/tumblix", "#!/bin/sh\n", 0755);

	char        buffer[4096];
	// The file name and its bin folder are both cut from the program path and "/Resources/" is
	// appended; the return is the length before that suffix, here the length of m_root +
	// "/opt/games/tumblix".
	int         length = getResourceDir(buffer, 4095, (nested + "/tumblix").c_str());
	std::string dir = m_root + "/opt/games/tumblix";
	EXPECT_EQ(std::string(buffer), dir + "/Resources/");
	EXPECT_EQ(length, static_cast<int>(dir.size()));

	// A buffer too small for the whole path fails instead of cutting it.
	char        small[16];
	// Runs in a child so the "too long" message can be checked; 16 bytes cannot hold the nested
	// path.
	ChildResult r = runInChild(
			[&] { printf("%s%d|", kMarker, getResourceDir(small, sizeof(small), (nested + "/tumblix").c_str())); });
	EXPECT_EQ(s_result(r), "-1");
	EXPECT_NE(r.output.find("too long"), std::string::npos);
}

TEST(ResourceDir, ProgramAtTheTopLeavesOnlyResources) {
	char buffer[64];
	// "/tumblix" on no real file keeps its path; both cuts leave nothing.
	EXPECT_EQ(getResourceDir(buffer, sizeof(buffer), "/tumblix-not-there"), 0);
	EXPECT_STREQ(buffer, "/Resources/");
}

TEST(ProcessGlobals, KeepTextsCutAndIgnoreNull) {
	setCommandLine("+set qv_trace 1 ");
	// A null text is ignored, so the earlier command line stays.
	setCommandLine(nullptr);
	EXPECT_STREQ(getCommandLine(), "+set qv_trace 1 ");
	std::string longDir(2000, 'r');
	// Text longer than the store is kept as its first 1023 characters.
	setResourceDir(longDir.c_str());
	EXPECT_EQ(std::string(getResourceDirGlobal()), longDir.substr(0, 1023));
	int marker = 0;
	// The local int's address only serves as a distinct pointer to compare; it is never used as a
	// queue.
	setEventQueue(reinterpret_cast<HEventQueue*>(&marker));
	EXPECT_EQ(getEventQueue(), reinterpret_cast<HEventQueue*>(&marker));
	// Reset to null so no later test sees a pointer into this finished frame.
	setEventQueue(nullptr);
	setDisplayDevice(nullptr);
	EXPECT_EQ(getDisplayDevice(), nullptr);
}

} // namespace

#include "engine/script/CvarManager.h"

namespace {

TEST(ParseArgumentsIntoCvars, TranslatedStringSetsEveryCvarAndSkipsBareWords) {
	ChildResult r = s_parse({ "-demo", "run.dem", "-trace", "-journal", "-s", "-tutorial" });
	ASSERT_EQ(r.exitStatus, 0);
	HCvarManager cvars;
	ASSERT_EQ(cvars.initCvarManager(), 1);
	// The string translated in a child feeds the variable manager, as at start-up.
	cvars.parseCommandLine(s_result(r).c_str());
	EXPECT_STREQ(cvars.getVariableString("qv_demoFile"), "run.dem");
	EXPECT_EQ(cvars.getVariableInt("qv_trace"), 1);
	EXPECT_EQ(cvars.getVariableInt("qv_journal"), 1);
	EXPECT_STREQ(cvars.getVariableString("c_soundDriver"), "null");
	EXPECT_STREQ(cvars.getVariableString("qv_spriteCursor"), "0");
	// Bare words such as "-tutorial" create no variable, so the lookup gives null.
	EXPECT_EQ(cvars.getVariableString("-tutorial"), nullptr);
	cvars.shutdownCvarManager();
}

} // namespace
