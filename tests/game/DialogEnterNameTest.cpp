// Entering a name: the line starts with the login name cut to 16 characters,
// takes typed keys with the focus, and however the dialog ends its text goes
// into the table, which is saved and shown.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/input/KeyCodes.h"
#include "game/TBEnterNameDialog.h"
#include "tests/game/DialogTestSupport.h"

namespace {

const char* s_login = nullptr;

char* s_stubLogin(char* buffer, int size) {
	if (s_login == nullptr) {
		return nullptr;
	}
	strncpy(buffer, s_login, size_t(size));
	return buffer;
}

// Typed text as key presses 10 ms apart: '\b' is Backspace, '\r' Enter and
// '\x1b' the window's close.
std::vector<HEvent> s_typing(const std::string& keys) {
	std::vector<HEvent> demo;
	int                 t = 100;
	for (char c : keys) {
		const uint8_t u = uint8_t(c);
		if (c == '\x1b') {
			demo.push_back(demoQuit(t));
		} else if (c == '\b') {
			demo.push_back(demoKey(t, 8, KC_BACK));
		} else if (c == '\r') {
			demo.push_back(demoKey(t, 13, KC_RETURN));
		} else {
			demo.push_back(demoKey(t, u, (u >= 'a' && u <= 'z') ? KC_A + (u - 'a') : 0));
		}
		t += 10;
	}
	// The high-score table that follows ends with the window's close.
	demo.push_back(demoQuit(t + 100));
	return demo;
}

struct NameCase {
	const char* label;
	const char* login; // null: no login name
	std::string keys;
	std::string shownFirst; // the name line as it opens
	std::string recorded;
};

const NameCase kNameCases[] = {
	{ "TypedWithBackspace", nullptr, "Ab\bc\r", "", "Ac" },
	{ "WindowCloseRecordsTheLoginName", "stubbed", "\x1b", "stubbed", "stubbed" },
	{ "WindowCloseOnAnEmptyLineRecordsAnEmptyName", nullptr, "\x1b", "", "" },
	{ "SeventeenthKeyIgnored", nullptr, "abcdefghijklmnopq\r", "", "abcdefghijklmnop" },
	{ "LongLoginNameCutToSixteen", "abcdefghijklmnopqrst", "\r", "abcdefghijklmnop", "abcdefghijklmnop" },
	{ "LoginNameEditedByBackspace", "kim", "\b\bo\r", "kim", "ko" },
	// A name is data: printed as a format it would read arguments that
	// are not there.
	{ "PercentSignsKeptAsTyped", nullptr, "%s%n%x\r", "", "%s%n%x" },
	// Bytes of 128 and above are typed text like any other.
	{ "HighBytesKept", nullptr, "x\xe9\xff\r", "", "x\xe9\xff" },
};

class DialogEnterName : public ::testing::TestWithParam<NameCase> {
protected:
	void TearDown() override {
		TBEnterNameDialog::setLoginNameReader(nullptr);
		s_login = nullptr;
	}
};

} // namespace

TEST_P(DialogEnterName, RecordsTheLineInTheTableAndTheStore) {
	const NameCase& c = GetParam();
	DRAW_GAME_OR_SKIP(game);
	dialogReset(game);
	s_login = c.login;
	TBEnterNameDialog::setLoginNameReader(s_stubLogin);
	game.m_score = 3000000000u; // beyond a signed int
	game.m_levelIndex = 6;

	std::vector<std::string> opened, table;
	{
		DemoPlayer player(game, s_typing(c.keys));
		player.onPoll = [&](Zorbin&, int) {
			const std::vector<std::string> texts = topDialogTexts();
			if (opened.empty() && texts.size() == 2) {
				opened = texts;
			}
			if (texts.size() == 15) {
				table = texts;
			}
		};
		game.m_enterName();
		EXPECT_EQ(player.fallbackQuits(), 0);
	}

	// Score line first, then the name line with the focus.
	ASSERT_EQ(opened.size(), 2u);
	EXPECT_EQ(opened[0], "3000000000");
	EXPECT_EQ(opened[1], c.shownFirst);

	EXPECT_EQ(std::string(game.m_highScores[0].m_name), c.recorded);
	EXPECT_EQ(game.m_highScores[0].m_score, 3000000000u);
	EXPECT_EQ(game.m_highScores[0].m_level, 7);
	EXPECT_EQ(game.m_highScores[0].m_marker, 257);
	EXPECT_EQ(std::string(game.m_highScores[1].m_name), "Tov");

	// Saved: the stored record is the entry's 44 bytes.
	const std::string stored = storeEntries()["HS:0"];
	ASSERT_EQ(stored.size(), 44u);
	EXPECT_EQ(0, memcmp(stored.data(), &game.m_highScores[0], 44));

	// Shown: the table's first row is the new entry, printed as it is.
	ASSERT_EQ(table.size(), 15u);
	EXPECT_EQ(table[0], c.recorded);
	EXPECT_EQ(table[1], "3000000000");
	EXPECT_EQ(table[2], "7");
	EXPECT_EQ(table[3], "Tov");
}

INSTANTIATE_TEST_SUITE_P(Names, DialogEnterName, ::testing::ValuesIn(kNameCases),
						 [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.label; });
