// A journal of a played game, played back as a demo, gives the same game:
// the same board after every move and the same score, level and state at
// every time stamp, and so does a second playback.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/ZBGameState.h"
#include "game/Zorbin.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TestPlayer.h"

namespace {
struct RunRecord {
	std::map<int, GameSnapshot> atTimestamp; // by record index of the time stamp
	std::vector<GameSnapshot>   boards;      // each board after a move, once it settled
	GameSnapshot                last;
	int                         records = 0;
};

// Keeps what a run showed: the state after every time stamp, and the board
// each time the game comes back to waiting for a move.
GameDriver::Observer s_recorder(RunRecord& run) {
	return [&run](int record, const HEvent& event, const GameSnapshot& state) {
		run.last = state;
		if (event.type != ET_TIMESTAMP) {
			return;
		}
		run.atTimestamp[record] = state;
		const bool settled = state.state == GS_PLAYING;
		if (settled && (run.boards.empty() || !run.boards.back().sameBoard(state))) {
			run.boards.push_back(state);
		}
	};
}

void s_expectSameRun(const RunRecord& expected, const RunRecord& actual, const char* which) {
	EXPECT_EQ(expected.records, actual.records) << which;
	ASSERT_EQ(expected.atTimestamp.size(), actual.atTimestamp.size()) << which;
	for (const auto& entry : expected.atTimestamp) {
		auto it = actual.atTimestamp.find(entry.first);
		ASSERT_NE(actual.atTimestamp.end(), it) << which << ": no time stamp at record " << entry.first;
		ASSERT_EQ(entry.second, it->second) << which << ": record " << entry.first << "\nrecorded:\n"
											<< entry.second.describe() << "played back:\n"
											<< it->second.describe();
	}
	ASSERT_EQ(expected.boards.size(), actual.boards.size()) << which;
	EXPECT_EQ(expected.last, actual.last) << which;
}

TEST(Replay, AJournalOfTheTutorialAndTwoLevelsPlaysBackTheSameGame) {
	// The recording: a player goes through the tutorial's five cells and
	// plays levels 2 and 3 with its mouse, journalled like live input.
	GameDriver::Options options;
	options.didTutorial = 0;
	options.journal = true;
	RunRecord   recorded;
	std::string journal;
	int         tutorialMoves = 0;
	{
		GameDriver driver(options);
		TestPlayer player(TestPlayer::MOUSE);
		player.setStop([&](const Zorbin& game) {
			if (game.m_levelIndex == 0 && game.m_settings.m_didTutorial == 0) {
				tutorialMoves = player.movesMade();
			}
			return game.m_levelIndex >= 3 || game.m_state == GS_QUIT;
		});
		recorded.records =
				driver.runLive([&](GameDriver& d, uint64_t now) { return player.act(d, now); }, s_recorder(recorded));
		journal = readWholeFile(driver.folder().file("journal.bin"));
		ASSERT_GT(recorded.records, 0);
		EXPECT_EQ(size_t(recorded.records) * HEvent::RECORD_SIZE, journal.size());
		EXPECT_EQ(journal, driver.journal());
	}
	EXPECT_EQ(5, tutorialMoves);
	EXPECT_EQ(4, recorded.last.level);
	EXPECT_GT(recorded.last.score, 3000u);
	ASSERT_GE(recorded.boards.size(), 10u);

	// Two playbacks of that journal as a demo.
	for (const char* which : { "first playback", "second playback" }) {
		GameDriver::Options replay;
		replay.didTutorial = 0;
		GameDriver driver(replay);
		writeWholeFile(driver.folder().file("journal.bin"), journal);
		RunRecord played;
		played.records = driver.runDemoFile("journal.bin", s_recorder(played));
		s_expectSameRun(recorded, played, which);
	}
}

// A crafted demo whose events all have the time 0 never seeds the generator
// from an event; its game still starts, and replays the same way.
TEST(Replay, ADemoWithoutTimesStillStartsAGame) {
	std::vector<HEvent> records = { demo::timestamp(0), demo::keyDown(0, 13, '\r'), demo::keyUp(0, 13, '\r'),
									demo::timestamp(0) };
	records.push_back(demo::quit(0));
	GameSnapshot first;
	for (int run = 0; run < 2; ++run) {
		GameDriver driver;
		RunRecord  played;
		EXPECT_EQ(int(records.size()), driver.runDemo(records, s_recorder(played)));
		EXPECT_EQ(GS_QUIT, played.last.state);
		EXPECT_EQ(1, played.last.level);
		EXPECT_TRUE(played.last.burstsToGo > 0);
		if (run == 0) {
			first = played.last;
		} else {
			EXPECT_TRUE(first.sameBoard(played.last));
		}
	}
}
}
