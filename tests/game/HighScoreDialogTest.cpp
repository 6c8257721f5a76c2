// The high-score table: where a new entry goes, and Clear All with its
// question; the table holds a pause of the game clock while it is open.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/input/KeyCodes.h"
#include "tests/game/DialogTestSupport.h"

namespace {

// Places on the screen: the table at (23, 17) with OK at (290, 378) and
// Clear All at (60, 378); the question centred, 320 x 200, its 100 x 36
// buttons in a row at 146, Yes at 55 and No at 165.
const int kOkX = 23 + 290 + 20, kOkY = 17 + 378 + 10;
// Each click lands 20 px right and 10 px below its button's top-left; Clear All is at (103, 405).
const int kClearX = 23 + 60 + 20, kClearY = 17 + 378 + 10;
// The question's origin is ((640 − 320) / 2, (480 − 200) / 2) = (160, 140), so Yes is clicked at
// (235, 296).
const int kYesX = 160 + 55 + 20, kYesY = 140 + 146 + 10;
const int kNoX = 160 + 165 + 20, kNoY = 140 + 146 + 10;

// Zeroing the whole record first makes the padding and the tail of the name known, so s_bytes
// comparisons hold. Copying size − 1 characters keeps the last byte 0.
ZBHighScore s_entry(const char* name, uint32_t score, int32_t level) {
	ZBHighScore e;
	memset(&e, 0, sizeof(e));
	e.m_marker = ZBHighScore::MARKER;
	strncpy(e.m_name, name, sizeof(e.m_name) - 1);
	e.m_score = score;
	e.m_level = level;
	return e;
}

// The record's raw bytes, padding included, as they are stored.
std::string s_bytes(const ZBHighScore& e) {
	return std::string(reinterpret_cast<const char*>(&e), sizeof(e));
}

// A full table of five, saved.
void s_setTable(Zorbin& game) {
	const char* names[] = { "Ann", "Ben", "Cat", "Dan", "Eve" };
	for (int i = 0; i < 5; ++i) {
		// Scores 500, 400, 300, 200, 100 at levels 5 to 1.
		game.m_highScores[i] = s_entry(names[i], uint32_t(500 - 100 * i), 5 - i);
	}
	game.m_saveHighScores();
}

// The table closes before its question opens: the question is the one
// running dialog without text lines.
bool s_questionUp() {
	return runningDialogs().size() == 1 && topDialogTexts().empty();
}

std::vector<std::string> s_names(Zorbin& game) {
	std::vector<std::string> names;
	for (const ZBHighScore& e : game.m_highScores) {
		names.push_back(e.m_name);
	}
	return names;
}

struct InsertCase {
	const char*              label;
	uint32_t                 score;
	bool                     ranks;
	std::vector<std::string> order;
};

// A score equal to the fifth does not rank, and a score equal to the best goes below it, so
// placing an entry needs a strictly higher score.
const InsertCase kInsertCases[] = {
	{ "NewBestDropsTheFifth", 600, true, { "New", "Ann", "Ben", "Cat", "Dan" } },
	{ "MiddleShiftsTheRest", 350, true, { "Ann", "Ben", "New", "Cat", "Dan" } },
	{ "JustAboveTheFifthReplacesIt", 101, true, { "Ann", "Ben", "Cat", "Dan", "New" } },
	{ "TieWithTheFifthDoesNotRank", 100, false, { "Ann", "Ben", "Cat", "Dan", "Eve" } },
	{ "TieWithTheBestGoesBelowIt", 500, true, { "Ann", "New", "Ben", "Cat", "Dan" } },
};

class HighScoreDialogInsert : public ::testing::TestWithParam<InsertCase> {};

} // namespace

TEST_P(HighScoreDialogInsert, EntryTakesItsPlaceIsSavedAndShown) {
	const InsertCase& c = GetParam();
	DRAW_GAME_OR_SKIP(game);
	dialogReset(game);
	s_setTable(game);
	const std::string before = storeBytes();
	const ZBHighScore old[5] = { game.m_highScores[0], game.m_highScores[1], game.m_highScores[2], game.m_highScores[3],
								 game.m_highScores[4] };
	game.m_score = c.score;
	game.m_levelIndex = 8;

	bool shown = false;
	{
		// OK is clicked at 200 ms; the quit at 300 is a guard, and fallbackQuits() == 0 shows it
		// was not needed.
		DemoPlayer player(game, { demoStamp(100), demoClick(200, kOkX, kOkY), demoQuit(300) });
		player.onPoll = [&](Zorbin&, int) { shown = shown || !runningDialogs().empty(); };
		game.m_addHighScore("New");
		EXPECT_EQ(player.fallbackQuits(), 0);
	}

	EXPECT_EQ(s_names(game), c.order);
	EXPECT_EQ(shown, c.ranks) << "the table is shown exactly when the score ranks";
	if (!c.ranks) {
		EXPECT_EQ(storeBytes(), before) << "nothing saved";
		return;
	}
	// Every entry below the new one is the old one above it, unchanged.
	const std::map<std::string, std::string> stored = storeEntries();
	// from walks the old table: each entry that is not New must be the next old one, so entries
	// below New shift down by one and the old fifth is gone.
	int                                      from = 0;
	for (int i = 0; i < 5; ++i) {
		const ZBHighScore& e = game.m_highScores[i];
		if (c.order[i] == "New") {
			EXPECT_EQ(s_bytes(e), s_bytes(s_entry("New", c.score, 9)));
		} else {
			EXPECT_EQ(s_bytes(e), s_bytes(old[from++])) << "entry " << i;
		}
		// Entries are stored under the keys HS:0 to HS:4.
		EXPECT_EQ(stored.at("HS:" + std::to_string(i)), s_bytes(e)) << "stored entry " << i;
	}
}

INSTANTIATE_TEST_SUITE_P(Table, HighScoreDialogInsert, ::testing::ValuesIn(kInsertCases),
						 [](const ::testing::TestParamInfo<InsertCase>& info) { return info.param.label; });

// A name too long for the record is cut, and the record stays terminated.
TEST(HighScoreDialog, LongNameIsCutToTheRecord) {
	DRAW_GAME_OR_SKIP(game);
	dialogReset(game);
	game.m_score = 10;
	DemoPlayer player(game, { demoQuit(100) });
	// Forty characters; only the first 31 are kept.
	game.m_addHighScore("0123456789012345678901234567890123456789");
	EXPECT_EQ(std::string(game.m_highScores[0].m_name), "0123456789012345678901234567890");
}

namespace {

struct ClearCase {
	const char*         label;
	std::vector<HEvent> answer; // after the Clear All click at +100
	bool                cleared;
};

// Only Yes clears; Enter and closing the window both leave the table as it was.
const ClearCase kClearCases[] = {
	{ "YesStoresTheDefaults", { demoClick(200, kYesX, kYesY) }, true },
	{ "NoKeepsTheTable", { demoClick(200, kNoX, kNoY) }, false },
	{ "EnterIsNo", { demoKey(200, 13, KC_RETURN) }, false },
	{ "WindowCloseKeepsTheTable", { demoQuit(200) }, false },
};

class HighScoreDialogClear : public ::testing::TestWithParam<ClearCase> {};

} // namespace

TEST_P(HighScoreDialogClear, AnswerDecidesTheTableAndThePauseBalances) {
	const ClearCase& c = GetParam();
	DRAW_GAME_OR_SKIP(game);
	dialogReset(game);
	s_setTable(game);
	const std::string before = storeBytes();
	const int64_t     clock = gameClock(game);

	// Clear All at 100 ms, the answer at 200, stamps at 300 and 310 so the table shown again is
	// polled, OK at 400 and a guard quit at 500.
	std::vector<HEvent> demo = { demoStamp(50), demoClick(100, kClearX, kClearY) };
	demo.insert(demo.end(), c.answer.begin(), c.answer.end());
	demo.push_back(demoStamp(300));
	demo.push_back(demoStamp(310));
	demo.push_back(demoClick(400, kOkX, kOkY));
	demo.push_back(demoQuit(500));

	int                      pauseInQuestion = -1;
	std::vector<std::string> after;
	{
		DemoPlayer player(game, demo);
		player.onPoll = [&](Zorbin& g, int now) {
			if (s_questionUp()) {
				pauseInQuestion = g.m_getPauseCount();
			}
			if (now >= 300 && !s_questionUp()) {
				after = topDialogTexts();
			}
		};
		game.m_showHighScores();
		EXPECT_EQ(player.fallbackQuits(), 0);
		// Closed by OK on the table shown again, not by the guard's quit.
		EXPECT_EQ(game.HPuzzleGame::m_now.getTime64(), uint64_t(DEMO_BASE_MS + 400));
	}
	// Two pauses are held while the question is up: the table's and the question's.
	EXPECT_EQ(pauseInQuestion, 2) << "the table's pause and the question's";
	EXPECT_EQ(game.m_getPauseCount(), 0);
	EXPECT_EQ(gameClock(game), clock) << "the game clock stood still behind the table";

	// Three texts per row (name, score, level) for five rows, so row i is at 3i to 3i + 2.
	ASSERT_EQ(after.size(), 15u);
	if (c.cleared) {
		const char*                              defaults[] = { "Tov", "Sorin", "Lumi", "Bram", "Nessa" };
		const std::map<std::string, std::string> stored = storeEntries();
		for (int i = 0; i < 5; ++i) {
			// The defaults score 0 at level 1.
			EXPECT_EQ(s_bytes(game.m_highScores[i]), s_bytes(s_entry(defaults[i], 0, 1)));
			EXPECT_EQ(stored.at("HS:" + std::to_string(i)), s_bytes(s_entry(defaults[i], 0, 1)));
			// shown at once in the table run again
			EXPECT_EQ(after[3 * i], defaults[i]);
			EXPECT_EQ(after[3 * i + 1], "0");
			EXPECT_EQ(after[3 * i + 2], "1");
		}
	} else {
		EXPECT_EQ(storeBytes(), before);
		EXPECT_EQ(s_names(game), (std::vector<std::string>{ "Ann", "Ben", "Cat", "Dan", "Eve" }));
		EXPECT_EQ(after[0], "Ann");
		EXPECT_EQ(after[1], "500");
		EXPECT_EQ(after[2], "5");
	}
}

INSTANTIATE_TEST_SUITE_P(Answers, HighScoreDialogClear, ::testing::ValuesIn(kClearCases),
						 [](const ::testing::TestParamInfo<ClearCase>& info) { return info.param.label; });

TEST(HighScoreDialog, ClearAllTwiceBeforeOk) {
	DRAW_GAME_OR_SKIP(game);
	dialogReset(game);
	s_setTable(game);
	int  questions = 0;
	bool wasUp = false;
	{
		DemoPlayer player(game,
						  { demoClick(100, kClearX, kClearY), demoClick(200, kNoX, kNoY), demoStamp(300),
							demoClick(400, kClearX, kClearY), demoClick(500, kYesX, kYesY), demoStamp(600),
							demoClick(700, kOkX, kOkY), demoQuit(800) });
		player.onPoll = [&](Zorbin&, int) {
			// Counts each time the question appears, not each poll, so two Clear All clicks give
			// 2.
			const bool up = s_questionUp();
			questions += up && !wasUp ? 1 : 0;
			wasUp = up;
		};
		game.m_showHighScores();
		EXPECT_EQ(player.fallbackQuits(), 0);
	}
	EXPECT_EQ(questions, 2);
	EXPECT_EQ(std::string(game.m_highScores[0].m_name), "Tov");
	EXPECT_EQ(game.m_getPauseCount(), 0);
}

// The klaxon would loop on behind a table that pauses the game.
TEST(HighScoreDialog, OpeningTheTableStopsTheAlarm) {
	DRAW_GAME_OR_SKIP(game);
	dialogReset(game);
	game.m_alarmPlaying = true;
	bool playingInside = true;
	{
		DemoPlayer player(game, { demoStamp(100), demoQuit(200) });
		// The alarm flag is sampled only while a dialog runs, so it must already be off by the
		// time the table is up.
		player.onPoll = [&](Zorbin& g, int) {
			if (!runningDialogs().empty()) {
				playingInside = g.m_alarmPlaying;
			}
		};
		game.m_showHighScores();
	}
	EXPECT_FALSE(playingInside);
	EXPECT_EQ(game.m_getPauseCount(), 0);
}
