#include "engine/core/Messages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string s_frame(const std::string& heading, const std::string& text)
{
    const std::string border = "+-" + std::string(heading.size(), '-') + "-+\n";
    return "\n\n" + border + "| " + heading + " |\n" + border + text + "\n\n";
}

TEST(MessageSinks, ShowMessageBoxFormatsAndFrames)
{
    testing::internal::CaptureStdout();
    const int result = showMessageBox(49, "Error", "HZIPFile::read - could not open current file '%s'", "a.tga");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(out, s_frame("(!) Error", "HZIPFile::read - could not open current file 'a.tga'"));
}

TEST(MessageSinks, AlertUsesItsTitleAndNoIcon)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(alert("Out of bound vector operator, %s", "Vec3"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n\n+-------+\n| Alert |\n+-------+\nOut of bound vector operator, Vec3\n\n");

    testing::internal::CaptureStdout();
    alert("%s", "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n\n+-------+\n| Alert |\n+-------+\n\n\n");
}

TEST(MessageSinks, LongMessagesAreCutAt1023)
{
    const std::string longText(2000, 'x');
    testing::internal::CaptureStdout();
    showMessageBox(0, "Warning", "%s", longText.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), s_frame("Warning", std::string(1023, 'x')));
}

TEST(MessageSinks, VerifyFailedShowsOnlyTheFirst)
{
    testing::internal::CaptureStdout();
    verifyFailed("first %d", 1);
    verifyFailed("second %d", 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), s_frame("Verify Failed", "first 1"));
}

TEST(MessageSinks, DebugSinksAndLogWithoutFilePrintNothing)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    debugPrint("%s has not implemented clone()", "HObject");
    debugTrace("trace %d", 3);
    logPrint("...Creating display device\n");
    setLogFile(nullptr);
    logPrint("...after clearing\n");
    logWrite("direct\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
