// The recorded games (journals/) played back: each journal, recorded through
// the installed program from an empty home, must come to the outcome kept
// beside it: the same levels, score and final board, and the same settings
// file byte for byte with its high-score records. A change to a board, a
// timing or a score breaks them on purpose (journals/README says how to
// record one again).
#include <gtest/gtest.h>

#include "engine/input/Event.h"

#include "tests/e2e/GameTest.h"
#include "tests/e2e/RecordedGames.h"

namespace {

const char* const kGames[] = { "tutorial-level2", "start-level14", "arrow-keys", "game-over" };

// A checked-in journal and its outcome.
struct Recorded {
	std::string journal;
	Outcome     expected;
};

void s_load(const std::string& name, Recorded& recorded) {
	std::string& journal = recorded.journal;
	Outcome&     expected = recorded.expected;
	ASSERT_TRUE(readGzipFile(recordedJournalPath(name), journal)) << recordedJournalPath(name);
	ASSERT_FALSE(journal.empty());
	ASSERT_EQ(journal.size() % 44, 0u) << "a journal holds whole 44-byte records";
	expected = parseOutcome(readWholeFile(recordedOutcomePath(name)));
	ASSERT_FALSE(outcomeValue(expected, "settings-file").empty()) << recordedOutcomePath(name);
}

// Every line of the recorded outcome, and no other; the whole replayed
// outcome is shown once when anything differs.
void s_expectSame(const Outcome& expected, const Outcome& replayed) {
	bool same = expected.size() == replayed.size();
	for (const auto& line : expected) {
		const std::string got = outcomeValue(replayed, line.first);
		EXPECT_EQ(got, line.second) << line.first;
		same = same && got == line.second;
	}
	EXPECT_TRUE(same) << "replayed:\n" << formatOutcome(replayed, "");
}

class RecordedGame : public ::testing::TestWithParam<const char*> {
protected:
	void     SetUp() override { s_load(GetParam(), m_game); }
	Recorded m_game;
};

TEST_P(RecordedGame, ReplaysToItsRecordedOutcome) {
	s_expectSame(m_game.expected, replayJournal(m_game.journal, "player"));
}

INSTANTIATE_TEST_SUITE_P(Journals, RecordedGame, ::testing::ValuesIn(kGames),
						 [](const ::testing::TestParamInfo<const char*>& info) {
							 std::string name = info.param;
							 for (char& c : name) {
								 c = c == '-' ? '_' : c;
							 }
							 return name;
						 });

// The name entry starts with the user's login name (cut to 16 characters) or
// nothing; the recorded game erases it before typing, so the high-score
// record's bytes are the same for any user.
class RecordedGameOver : public ::testing::Test {
protected:
	void     SetUp() override { s_load("game-over", m_game); }
	Recorded m_game;
};

TEST_F(RecordedGameOver, HighScoreBytesDoNotDependOnTheLoginName) {
	const std::string& journal = m_game.journal;
	const Outcome&     expected = m_game.expected;
	for (const char* login : { static_cast<const char*>(nullptr), "a-login-name-of-30-characters!" }) {
		const Outcome replayed = replayJournal(journal, login);
		EXPECT_EQ(outcomeValue(replayed, "setting:HS:0"), outcomeValue(expected, "setting:HS:0"))
				<< (login ? login : "no login name");
		EXPECT_EQ(outcomeValue(replayed, "settings-file"), outcomeValue(expected, "settings-file"))
				<< (login ? login : "no login name");
	}
}

// A journal cut short inside the name entry, right after the first letter
// of the name: the replay still ends (the quits that follow a finished demo
// close the dialogs, as a closed window would) and the score is kept under
// the name as far as it was typed.
TEST_F(RecordedGameOver, JournalCutInsideTheNameEntryKeepsWhatWasTyped) {
	const std::string& journal = m_game.journal;
	size_t             cut = 0;
	for (size_t at = 0; at + 44 <= journal.size() && cut == 0; at += 44) {
		if (journal[at] == ET_KEYDOWN && journal[at + 32] == 'T') {
			cut = at + 44;
		}
	}
	ASSERT_NE(cut, 0u) << "no T typed";
	const Outcome replayed = replayJournal(journal.substr(0, cut), "player");
	EXPECT_EQ(outcomeValue(replayed, "state"), "16");
	const std::string entry = outcomeValue(replayed, "setting:HS:0");
	EXPECT_EQ(entry.substr(0, entry.find(" bytes=")), "name=\"T\" score=540 level=6 marker=257");
}

// Once through the installed program: "-demo" with the game-over journal,
// from an empty home, ends by itself (the journal ends with the exit button)
// and leaves the recorded settings file, high-score records and all. The
// demo plays at about the pace it was recorded at (some 40 s).
class RecordedGameProgram : public GameTest {
protected:
	void SetUp() override {
		GameTest::SetUp();
		if (!IsSkipped() && !HasFatalFailure()) {
			s_load("game-over", m_game);
		}
	}
	Recorded m_game;
};

TEST_F(RecordedGameProgram, InstalledProgramReplaysTheGameOver) {
	const std::string& journal = m_game.journal;
	const Outcome&     expected = m_game.expected;
	GameSession&       replay = newSession();
	writeWholeFile(replay.folder() + "/game-over.dem", journal);
	ASSERT_TRUE(replay.start(InstalledGame::get().program("tumblix"), { "-demo", "game-over.dem" }));
	ASSERT_TRUE(replay.waitForEnd(240000)) << replay.lastError();
	EXPECT_EQ(replay.process().exitStatus(), 0) << replay.output();
	const Outcome settings = describeSettings(readWholeFile(replay.settingsFile()));
	EXPECT_EQ(outcomeValue(settings, "setting:HS:0"), outcomeValue(expected, "setting:HS:0"));
	EXPECT_EQ(outcomeValue(settings, "settings-file"), outcomeValue(expected, "settings-file"));
}

} // namespace
