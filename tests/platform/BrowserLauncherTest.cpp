// The browser launcher against stub browsers on a private PATH: which row
// wins, how each row is started, and what never reaches a browser.
#include "engine/platform/BrowserLauncher.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace {

// A stub records its name and each argument in brackets, then "END".
// It exits 1 for "-remote", so the netscape row's fallback can be seen.
const char kStub[] = "#!/bin/sh\n"
					 "{ printf '%s\\n' \"${0##*/}\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; echo END; } >> "
					 "\"$STUB_LOG\"\n"
					 "[ \"$1\" = \"-remote\" ] && exit 1\n"
					 "exit 0\n";

// Each test gets a fresh temporary folder that is the whole PATH, so only the stubs a test adds
// can be found as browsers, and the shared log in that folder shows what started and with which
// arguments.
class BrowserLauncher : public ::testing::Test {
protected:
	void addStub(const std::string& name) { writeWholeFile(m_dir.file(name), kStub, 0755); }

	// Launches in a child with DISPLAY set or not and waits for the stubs'
	// log to hold `ends` complete runs (background starts finish later).
	ChildResult launch(const std::string& url, bool display, int ends = 1) {
		std::string path = m_dir.path();
		std::string log = m_dir.file("log");
		ChildResult r = runInChild([&] {
			// PATH holds only the stub folder, and STUB_LOG tells every stub where to append its
			// record.
			setenv("PATH", path.c_str(), 1);
			setenv("STUB_LOG", log.c_str(), 1);
			// DISPLAY decides whether graphical browsers and the xterm wrapper may be used, as the
			// no-display tests below show.
			if (display)
				setenv("DISPLAY", ":99", 1);
			else
				unsetenv("DISPLAY");
			launchBrowser(url.c_str());
		});
		// Polls every 10 ms for up to 30 s. With ends at 0 the condition is false at once, so the
		// log is read immediately and must already be empty. A timeout is not reported here; the
		// log comparison afterwards shows the shortfall.
		const auto  until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
		while (s_count(readWholeFile(log), "END\n") < ends && std::chrono::steady_clock::now() < until)
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		m_log = readWholeFile(log);
		return r;
	}

	// Counts hits by stepping one byte past each one; "END\n" cannot overlap itself, so this is
	// the number of finished stub runs.
	static int s_count(const std::string& text, const std::string& what) {
		int n = 0;
		for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
			++n;
		return n;
	}

	TempDir     m_dir;
	std::string m_log;
};

// galeon is picked over opera and lynx although all three exist, and it gets only the URL.
TEST_F(BrowserLauncher, FirstBrowserInTableOrderWins) {
	addStub("opera");
	addStub("galeon");
	addStub("lynx");
	ChildResult r = launch("http://www.example.org/", true);
	EXPECT_EQ(r.exitStatus, 0);
	EXPECT_EQ(m_log, "galeon\n[http://www.example.org/]\nEND\n");
}

TEST_F(BrowserLauncher, EachRowStartsItsCommand) {
	struct Row {
		const char* program;
		const char* expected;
	};
	const Row rows[] = {
		{ "mozilla", "mozilla\n[U]\nEND\n" },
		{ "gnome-moz-remote", "gnome-moz-remote\n[--newwin]\n[U]\nEND\n" },
		{ "opera", "opera\n[-page=U]\nEND\n" },
		{ "NetPositive", "NetPositive\n[U]\nEND\n" },
	};
	for (const Row& row : rows) {
		// Removing the log and every stub first leaves exactly one browser on PATH per row, so
		// each record belongs to that row alone.
		unlink(m_dir.file("log").c_str());
		for (const Row& other : rows)
			unlink(m_dir.file(other.program).c_str());
		addStub(row.program);
		std::string expected(row.expected);
		// "[U]" stands for the URL as its own argument and "=U]" for the URL joined to an option,
		// as in opera's "-page=".
		for (size_t at; (at = expected.find("[U]")) != std::string::npos;)
			expected.replace(at, 3, "[https://example.org/a]");
		for (size_t at; (at = expected.find("=U]")) != std::string::npos;)
			expected.replace(at, 3, "=https://example.org/a]");
		launch("https://example.org/a", true);
		EXPECT_EQ(m_log, expected) << row.program;
	}
}

TEST_F(BrowserLauncher, NetscapeFallsBackWhenTheRemoteCommandFails) {
	addStub("netscape");
	// Two runs are awaited: the "-remote openURL(...,new-window)" attempt, which the stub fails
	// with status 1, then the plain start with the URL.
	launch("http://a.example.org/", true, 2);
	EXPECT_EQ(m_log,
			  "netscape\n[-remote]\n[openURL(http://a.example.org/,new-window)]\nEND\n"
			  "netscape\n[http://a.example.org/]\nEND\n");
}

TEST_F(BrowserLauncher, TextBrowsersRunInAnXtermWithDisplayAndPlainWithout) {
	addStub("lynx");
	addStub("xterm");
	launch("http://b.example.org/", true);
	// With DISPLAY the text browser is wrapped in an xterm titled "Web Browser" and passed by the
	// full path found on PATH.
	EXPECT_EQ(m_log, "xterm\n[-T]\n[Web Browser]\n[-e]\n[" + m_dir.file("lynx") + "]\n[http://b.example.org/]\nEND\n");

	// The log is removed so the second record is compared alone.
	unlink(m_dir.file("log").c_str());
	launch("http://b.example.org/", false);
	EXPECT_EQ(m_log, "lynx\n[http://b.example.org/]\nEND\n");
}

TEST_F(BrowserLauncher, GraphicalBrowsersAreNotUsedWithoutDisplay) {
	addStub("mozilla");
	// ends is 0 because nothing should start; the child still exits 0 and prints the URL it could
	// not open.
	ChildResult r = launch("http://c.example.org/", false, 0);
	EXPECT_EQ(r.exitStatus, 0);
	EXPECT_EQ(m_log, "");
	EXPECT_NE(r.output.find("You should be looking at [http://c.example.org/],\n"
							" but we can't launch a browser.\n"),
			  std::string::npos)
			<< r.output;
}

TEST_F(BrowserLauncher, UrlReachesTheBrowserUnchangedAsOneArgument) {
	addStub("links");
	// Spaces, quotes, a semicolon, $(...) and backticks would all act if a shell read this; the
	// stub must get it as one unchanged argument, and no "pwned" file may appear in the current
	// folder.
	const std::string url = "http://x.example.org/a b?q=\"1\"&r='2';touch pwned;$(id)`id`";
	launch(url, false);
	EXPECT_EQ(m_log, "links\n[" + url + "]\nEND\n");
	EXPECT_NE(access("pwned", F_OK), 0);
}

TEST_F(BrowserLauncher, OtherSchemesAndOptionsAreRefused) {
	addStub("links");
	// A non-web scheme, an option-like word, an embedded newline and an empty string are each
	// refused before any browser starts.
	const char* refused[] = { "file:///etc/passwd", "-x", "javascript:alert(1)", "http://a.example.org/\nsecond", "" };
	for (const char* url : refused) {
		unlink(m_dir.file("log").c_str());
		ChildResult r = launch(url, false, 0);
		EXPECT_EQ(r.exitStatus, 0);
		EXPECT_EQ(m_log, "") << url;
		EXPECT_NE(r.output.find("but we can't launch a browser."), std::string::npos) << url;
	}
}

TEST_F(BrowserLauncher, EmptyPathEntryIsTheCurrentFolder) {
	addStub("lynx");
	std::string dir = m_dir.path();
	std::string log = m_dir.file("log");
	runInChild([&] {
		// Exit 3 on a failed chdir leaves the log empty, so the comparison below fails rather than
		// passing by chance.
		if (chdir(dir.c_str()) != 0)
			_exit(3);
		// The empty entry after "/nonexistent:" stands for the current folder, where lynx was
		// added.
		setenv("PATH", "/nonexistent:", 1);
		setenv("STUB_LOG", log.c_str(), 1);
		unsetenv("DISPLAY");
		launchBrowser("http://d.example.org/");
	});
	EXPECT_EQ(readWholeFile(log), "lynx\n[http://d.example.org/]\nEND\n");
}

// Scheme matching ignores case and a space is allowed, but null, other schemes, DEL (0x7f) and tab
// are refused.
TEST(BrowserUrl, OnlyWebAddressesWithoutControlBytes) {
	EXPECT_TRUE(isLaunchableURL("http://example.org/"));
	EXPECT_TRUE(isLaunchableURL("HTTPS://example.org/path?a=1 b"));
	EXPECT_FALSE(isLaunchableURL(nullptr));
	EXPECT_FALSE(isLaunchableURL("ftp://example.org/"));
	EXPECT_FALSE(isLaunchableURL("http://example.org/\x7f"));
	EXPECT_FALSE(isLaunchableURL("http://example.org/\t"));
}

} // namespace
