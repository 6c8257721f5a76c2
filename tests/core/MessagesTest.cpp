/*
 * Tests the message sinks and the trace log. Message boxes and alerts are printed to stdout inside
 * a text frame, and a failed verify shows its box only once per process. The trace log writes each
 * formatted line to the file given to setLogFile as one write followed by a flush. It writes
 * nothing once the file is cleared, and the debug sinks print nothing at all. RecordingFile stands
 * in for the trace file, keeping each write and whether a flush followed it.
 */
#include "engine/core/ErrorManager.h"
#include "engine/core/File.h"
#include "engine/core/Messages.h"
#include "engine/files/StandardFileSystem.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Only a platform's own sink would implement it, and never own it through it.
static_assert(std::is_abstract<HErrorManager>::value, "HErrorManager is an interface");
static_assert(!std::has_virtual_destructor<HErrorManager>::value, "HErrorManager has no virtual destructor");

// Builds the expected frame: two newlines, a dash border two wider than the heading, the heading
// line, the border again, the text, and two newlines.
std::string s_frame(const std::string& heading, const std::string& text) {
	const std::string border = "+-" + std::string(heading.size(), '-') + "-+\n";
	return "\n\n" + border + "| " + heading + " |\n" + border + text + "\n\n";
}

TEST(MessageSinks, ShowMessageBoxFormatsAndFrames) {
	testing::internal::CaptureStdout();
	// The text is formatted printf-style, and the call returns 1.
	const int result = showMessageBox(49, "Error", "HZIPFile::read - could not open current file '%s'", "a.tga");
	const std::string out = testing::internal::GetCapturedStdout();
	EXPECT_EQ(result, 1);
	EXPECT_EQ(out, s_frame("(!) Error", "HZIPFile::read - could not open current file 'a.tga'"));
}

TEST(MessageSinks, AlertUsesItsTitleAndNoIcon) {
	testing::internal::CaptureStdout();
	EXPECT_EQ(alert("Out of bound vector operator, %s", "Vec3"), 1);
	EXPECT_EQ(testing::internal::GetCapturedStdout(),
			  "\n\n+-------+\n| Alert |\n+-------+\nOut of bound vector operator, Vec3\n\n");

	testing::internal::CaptureStdout();
	// Empty text still yields the full frame, with an empty line where the text would be.
	alert("%s", "");
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n\n+-------+\n| Alert |\n+-------+\n\n\n");
}

TEST(MessageSinks, LongMessagesAreCutAt1023) {
	const std::string longText(2000, 'x');
	testing::internal::CaptureStdout();
	showMessageBox(0, "Warning", "%s", longText.c_str());
	// Formatted text beyond 1023 characters is dropped.
	EXPECT_EQ(testing::internal::GetCapturedStdout(), s_frame("Warning", std::string(1023, 'x')));
}

// Once shown, the verify box stays shut for the rest of the process: the
// calls run in a child, so this process (a later test, the next round of a
// repeated run) still has its first box to show.
TEST(MessageSinks, VerifyFailedShowsOnlyTheFirst) {
	// Run in a child process: it must exit with status 0, printing the first box and nothing for
	// the second call.
	const ChildResult r = runInChild([] {
		verifyFailed("first %d", 1);
		verifyFailed("second %d", 2);
	});
	EXPECT_EQ(r.exitStatus, 0) << r.output;
	EXPECT_EQ(r.output, s_frame("Verify Failed", "first 1"));
}

// A trace file that keeps what it is sent: each write as one chunk, and
// which of them a flush followed.
class RecordingFile : public HFile {
public:
	int32_t read(void*, int32_t) override { return 0; }
	int32_t write(const void* buffer, int32_t length) override {
		chunks.emplace_back(static_cast<const char*>(buffer), static_cast<size_t>(length));
		flushed.push_back(false);
		// Reports 0 bytes written when told to fail, so the logger sees each write fail.
		return m_bFailWrites ? 0 : length;
	}
	int  rewind() override { return 1; }
	void flush() override {
		// A flush before any write has no chunk to mark.
		if (!flushed.empty())
			flushed.back() = true;
	}
	void failWrites() { m_bFailWrites = true; }

	std::vector<std::string> chunks;
	std::vector<bool>        flushed;

private:
	bool m_bFailWrites = false;
};

TEST(TraceLog, EveryLineIsWrittenAndFlushed) {
	RecordingFile trace;
	setLogFile(&trace);
	logPrint("...Creating %s device\n", "display");
	logWrite("raw text");
	platformLog("platform text");
	// An empty line is still written, as a zero-length chunk, and flushed.
	logPrint("%s", "");
	setLogFile(nullptr);
	// After the file is cleared, neither logPrint nor platformLog reaches the recorded chunks.
	logPrint("...after the file was cleared\n");
	platformLog("...after the file was cleared\n");
	EXPECT_EQ(trace.chunks,
			  (std::vector<std::string>{ "...Creating display device\n", "raw text", "platform text", "" }));
	EXPECT_EQ(trace.flushed, (std::vector<bool>{ true, true, true, true }));
}

TEST(TraceLog, LongLinesAreCutAt1023) {
	RecordingFile trace;
	setLogFile(&trace);
	logPrint("%s", std::string(2000, 'y').c_str());
	setLogFile(nullptr);
	ASSERT_EQ(trace.chunks.size(), 1u);
	EXPECT_EQ(trace.chunks[0], std::string(1023, 'y'));
}

TEST(TraceLog, FailedWritesAreIgnored) {
	RecordingFile trace;
	trace.failWrites();
	setLogFile(&trace);
	testing::internal::CaptureStdout();
	logPrint("line\n");
	logPrint("line\n");
	// A failed write prints nothing to the console, and the next line is still attempted: two
	// chunks are recorded.
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
	setLogFile(nullptr);
	EXPECT_EQ(trace.chunks.size(), 2u);
}

TEST(TraceLog, TraceFileOnDiskIsCurrentWhileOpen) {
	// mkdtemp replaces the X's in place, giving a fresh directory that is removed at the end.
	char dir[] = "/tmp/tx_trace_XXXXXX";
	ASSERT_NE(mkdtemp(dir), nullptr);
	HStandardFileSystem fs;
	ASSERT_TRUE(fs.init(dir));
	HFile* trace = fs.openFileForWrite("trace.txt");
	ASSERT_NE(trace, nullptr);
	setLogFile(trace);
	logPrint("...Creating display device\n");
	logPrint("...Creating input device\n");

	// Read back while the file is still open: every line was flushed.
	std::ifstream     in(std::string(dir) + "/trace.txt", std::ios::binary);
	std::stringstream bytes;
	bytes << in.rdbuf();
	EXPECT_EQ(bytes.str(), "...Creating display device\n...Creating input device\n");

	// The file is detached from the log before it is closed, so no later line is written to a
	// closed file.
	setLogFile(nullptr);
	trace->close();
	fs.shutdown();
	std::remove((std::string(dir) + "/trace.txt").c_str());
	std::remove(dir);
}

TEST(MessageSinks, DebugSinksAndLogWithoutFilePrintNothing) {
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	debugPrint("%s has not implemented clone()", "HObject");
	debugTrace("trace %d", 3);
	logPrint("...Creating display device\n");
	setLogFile(nullptr);
	logPrint("...after clearing\n");
	logWrite("direct\n");
	// With no log file set, neither the log calls nor the debug sinks write to stdout or stderr.
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
