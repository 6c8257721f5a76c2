// The look tool: it reads the build's archive through the engine, puts every
// picture on a contact sheet and composes each game screen from the pictures
// at their places, saying so when a picture is missing, cannot be loaded or
// shows the colour key.
#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/support/ChildProcess.h"

TEST(ContactSheet, ComposesEveryScreenFromTheArchiveWithoutAComplaint) {
	TempDir     dir;
	ChildResult r = runProgram({ TX_KERBSHEET, std::string(TX_BINARY_DIR) + "/Resources/kerbon.orz",
								 dir.file("sheet.png"), dir.file("screens") });
	EXPECT_EQ(r.exitStatus, 0);
	EXPECT_EQ(r.output, "");
	const std::string png("\x89PNG\r\n\x1a\n", 8);
	for (const char* name : { "sheet.png", "screens/play.png", "screens/tutorial.png", "screens/start.png",
							  "screens/info_blackjellybean.png", "screens/options.png", "screens/highscores.png",
							  "screens/restart.png", "screens/loading.png" }) {
		EXPECT_EQ(readWholeFile(dir.file(name)).substr(0, 8), png) << name;
	}
}

TEST(ContactSheet, RefusesAnArchiveItCannotMount) {
	TempDir dir;
	writeWholeFile(dir.file("bad.orz"), "not a zip archive");
	ChildResult r = runProgram({ TX_KERBSHEET, dir.file("bad.orz"), dir.file("sheet.png") });
	EXPECT_EQ(r.exitStatus, 1);
	EXPECT_NE(r.output.find("cannot mount"), std::string::npos) << r.output;
}

TEST(ContactSheet, SaysSoWhenItCannotWriteTheSheet) {
	TempDir     dir;
	ChildResult r = runProgram({ TX_KERBSHEET, std::string(TX_BINARY_DIR) + "/Resources/kerbon.orz",
								 dir.file("no/such/folder/sheet.png") });
	EXPECT_EQ(r.exitStatus, 1);
	EXPECT_NE(r.output.find("cannot write"), std::string::npos) << r.output;
}
