// The generator as the build runs it: two runs make byte-identical
// archives, equal to the one the build left in Resources.
#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/support/ChildProcess.h"

static int s_run(const std::vector<std::string>& args) {
	return runProgram(args).exitStatus;
}

TEST(GeneratorRun, TwoRunsMakeTheSameArchiveAsTheBuild) {
	TempDir     dir;
	std::string one = dir.file("one.orz"), two = dir.file("two.orz");
	ASSERT_EQ(s_run({ TX_KERBGEN, one }), 0);
	ASSERT_EQ(s_run({ TX_KERBGEN, two }), 0);
	std::string a = readWholeFile(one), b = readWholeFile(two);
	std::string built = readWholeFile(std::string(TX_BINARY_DIR) + "/Resources/kerbon.orz");
	ASSERT_GT(a.size(), 100000u);
	EXPECT_TRUE(a == b) << "two runs differ";
	EXPECT_TRUE(a == built) << "the build's archive differs from a fresh run";
}

TEST(GeneratorRun, BadCommandLineIsRefusedWithUsage) {
	EXPECT_EQ(s_run({ TX_KERBGEN }), 2);
	EXPECT_EQ(s_run({ TX_KERBGEN, "a", "b" }), 2);
}
