// Text lines: editing by key, the limits of the text, what is shown, the
// caret and the blink on the clock, the shared repaint of blinking lines and
// pasting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/input/KeyCodes.h"
#include "ui/QVDialogItemButton.h"
#include "ui/QVDialogItemTextLine.h"
#include "tests/support/FakeClock.h"
#include "tests/ui/QVDialogTestSupport.h"

namespace {

// A key press holding only a character; the key code and pointer keep HEvent's defaults.
HEvent s_key(int character) {
	HEvent e;
	e.type = ET_KEYDOWN;
	e.character = uint8_t(character);
	return e;
}

// A time stamp event carrying the given time in milliseconds.
HEvent s_stamp(uint64_t ms) {
	HEvent e;
	e.type = ET_TIMESTAMP;
	e.time = KyTime::fromTime64(ms);
	return e;
}

class TextLineTest : public ::testing::Test {
protected:
	// The dialog at (30, 20) puts the line's corner at (35, 26) on the screen.
	void SetUp() override {
		background.make(display, 120, 40, 0x204060);
		dialog.setBackground(&background.sprite);
		dialog.setPosition(30, 20);
		line.setEditable(true);
		line.setPosition(5, 6);
		dialog.addItem(&line);
		// The blink refresh time is shared by every text line, so it is reset before each test so
		// that no earlier test's time stamps carry over.
		QVDialogItemTextLine::s_lastBlinkRefresh = KyTime();
		dialog.invalidated.clear();
	}
	void TearDown() override {
		dialog.removeAllItems();
		// The clipboard reader is shared too, so a test's reader must not reach the next test.
		QVDialogItemTextLine::setClipboardReader(nullptr);
	}
	// Counts only repaints of the whole dialog, which is what key edits and blink refreshes
	// record.
	int dialogRepaints() const {
		int n = 0;
		for (const HRect& r : dialog.invalidated) {
			n += r == dialog.getBounds();
		}
		return n;
	}

	PictureDisplay       display{ 200, 100 };
	TestPicture          background;
	RecordingDialog      dialog;
	QVDialogItemTextLine line;
	// Further items some tests add; alive until TearDown has emptied the dialog.
	QVDialogItemButton   other;
	QVDialogItemTextLine second;
	QVDialogItemTextLine fixed;
};

struct EditCase {
	const char* name;
	const char* text;
	int         maxLength;
	bool        focused;
	int         character;
	const char* after;
	bool        accepted;
	bool        repainted;
};

// Sixteen characters, exactly filling a line whose maximum is 16.
const char kSixteen[] = "abcdefghijklmnop";

// A focused line repaints the dialog once for any key, even one it ignores or cannot fit; only
// Enter returns true; 0xE9 is stored as a byte like a letter; an unfocused line neither changes
// nor repaints.
const EditCase kEdits[] = {
	{ "Appends", "abc", 16, true, 'd', "abcd", false, true },
	{ "AppendsHighCharacter", "abc", 16, true, 0xE9, "abc\xE9", false, true },
	{ "FullLineIgnoresAndRepaints", kSixteen, 16, true, 'q', kSixteen, false, true },
	{ "BackspaceRemovesLast", "abc", 16, true, 8, "ab", false, true },
	{ "BackspaceOnEmpty", "", 16, true, 8, "", false, true },
	{ "TabIgnored", "abc", 16, true, 9, "abc", false, true },
	{ "EscapeIgnored", "abc", 16, true, 27, "abc", false, true },
	{ "NoCharacterIgnored", "abc", 16, true, 0, "abc", false, true },
	{ "EnterAccepted", "abc", 16, true, 13, "abc", true, true },
	{ "ZeroLengthTakesNothing", "", 0, true, 'a', "", false, true },
	{ "UnfocusedLineUntouched", "abc", 16, false, 'd', "abc", false, false },
	{ "UnfocusedEnterDeclined", "abc", 16, false, 13, "abc", false, false },
};

class TextLineEditTest : public TextLineTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(TextLineEditTest, KeyChangesTextAndRepaintsTheDialog) {
	const EditCase& c = GetParam();
	if (!c.focused) {
		dialog.addItem(&other); // the newest item takes the focus
	}
	// The maximum is set before the text, so the text is cut to it.
	line.setMaxLength(c.maxLength);
	line.setText(c.text);
	// setText repaints too; clearing leaves only the key's own repaint.
	dialog.invalidated.clear();
	EXPECT_EQ(line.handleEvent(s_key(c.character)), c.accepted);
	EXPECT_STREQ(line.getText(), c.after);
	EXPECT_EQ(line.getLength(), int(std::strlen(c.after)));
	EXPECT_EQ(dialogRepaints(), c.repainted ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, TextLineEditTest, ::testing::ValuesIn(kEdits),
						 [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// A non-editable line cannot take the focus and refuses both typed characters and Enter.
TEST_F(TextLineTest, FixedLineTakesNoKeysAndNoFocus) {
	line.setEditable(false);
	line.setText("score");
	EXPECT_FALSE(line.canFocus());
	EXPECT_FALSE(line.handleEvent(s_key('x')));
	EXPECT_FALSE(line.handleEvent(s_key(13)));
	EXPECT_STREQ(line.getText(), "score");
}

// The maximum is kept between 0 and 1023, so with its terminator the text never exceeds 1024
// bytes; setText cuts longer text to the maximum and typing past it adds nothing.
TEST_F(TextLineTest, LengthsAreKeptInsideTheBuffer) {
	line.setMaxLength(16);
	EXPECT_EQ(line.getMaxLength(), 16);
	EXPECT_EQ(line.getVisibleLength(), 16);
	const std::string huge(2000, 'h');
	line.setText(huge.c_str());
	EXPECT_EQ(std::string(line.getText()), std::string(16, 'h'));

	line.setMaxLength(5000);
	EXPECT_EQ(line.getMaxLength(), 1023);
	line.setText(huge.c_str());
	EXPECT_EQ(line.getLength(), 1023);
	for (int i = 0; i < 10; ++i) {
		line.handleEvent(s_key('x'));
	}
	EXPECT_EQ(line.getLength(), 1023) << "typing stops at the last byte of the text";

	line.setMaxLength(-4);
	EXPECT_EQ(line.getMaxLength(), 0);
	line.setText("abc");
	EXPECT_STREQ(line.getText(), "");
	line.setVisibleLength(-7);
	EXPECT_EQ(line.getVisibleLength(), 0);
}

// With 400 characters and 300 visible, drawing starts at character 100, the last 300, and the
// drawn string is expected to hold only their first 253.
TEST_F(TextLineTest, ShowsTheEndOfALongText) {
	FakeClock clock(1000); // an even half second: no caret
	line.setVisibleLength(300);
	std::string text;
	for (int i = 0; i < 400; ++i) {
		text += char('A' + i % 26);
	}
	line.setText(text.c_str());
	line.draw(&display, dialog.getBounds());
	ASSERT_EQ(display.texts.size(), 1u);
	EXPECT_EQ(display.texts[0].text, text.substr(100, 253));
	EXPECT_EQ(display.texts[0].x, 35) << "the position is relative to the dialog";
	EXPECT_EQ(display.texts[0].y, 26);

	// Only the last 3 characters of "short" show; a negative visible length is held at 0 and still
	// draws an empty string.
	line.setText("short");
	line.setVisibleLength(3);
	line.draw(&display, dialog.getBounds());
	EXPECT_EQ(display.texts.back().text, "ort");
	line.setVisibleLength(-2);
	line.draw(&display, dialog.getBounds());
	EXPECT_EQ(display.texts.back().text, "");
}

// The caret is a '|' after the text, shown only on the focused editable line when (ms / 500) is
// odd: 1500 and 1999 show it, 1000 and 2000 do not.
TEST_F(TextLineTest, CaretOnTheFocusedLineInOddHalfSeconds) {
	FakeClock clock(1000);
	line.setText("ann");
	fixed.setText("42");
	dialog.addItem(&fixed);
	dialog.setFocus(&line);
	struct Step {
		uint32_t    ms;
		const char* editable;
		const char* fixedText;
	};
	const Step steps[] = {
		{ 1000, "ann", "42" }, { 1500, "ann|", "42" }, { 1999, "ann|", "42" }, { 2000, "ann", "42" }
	};
	for (const Step& s : steps) {
		clock.set(s.ms);
		display.texts.clear();
		line.draw(&display, dialog.getBounds());
		fixed.draw(&display, dialog.getBounds());
		ASSERT_EQ(display.texts.size(), 2u);
		EXPECT_EQ(display.texts[0].text, s.editable) << "at " << s.ms;
		EXPECT_EQ(display.texts[1].text, s.fixedText) << "at " << s.ms;
	}
	dialog.setFocus(&fixed);
	clock.set(1500);
	display.texts.clear();
	line.draw(&display, dialog.getBounds());
	EXPECT_EQ(display.texts[0].text, "ann") << "no caret without the focus";
}

// A blinking line draws nothing in odd half seconds: 500 and 999 are hidden, 0, 499 and 1000
// drawn.
TEST_F(TextLineTest, BlinkingLineHiddenInOddHalfSeconds) {
	FakeClock clock(0);
	line.setEditable(false);
	line.setFlags(QVDialogItemTextLine::FLAG_BLINK);
	line.setText("GAME OVER");
	for (uint32_t ms : { 0u, 499u, 500u, 999u, 1000u }) {
		clock.set(ms);
		display.texts.clear();
		line.draw(&display, dialog.getBounds());
		EXPECT_EQ(display.texts.size(), (ms / 500) % 2 ? 0u : 1u) << "at " << ms;
	}
	line.setEnabled(false);
	clock.set(0);
	display.texts.clear();
	line.draw(&display, dialog.getBounds());
	EXPECT_TRUE(display.texts.empty()) << "a disabled line draws nothing";
}

// A stamp only sets the shared time while it is unset; a later stamp at least 251 ms after it
// repaints the dialog and stores its own time, while time stamps themselves are always refused.
TEST_F(TextLineTest, TimeStampsRepaintTheDialogEvery251Ms) {
	struct Run {
		const char*           name;
		std::vector<uint64_t> stamps;
		std::vector<uint64_t> repaintedAt;
	};
	// First run: 1000 sets the time, 1251 is 251 later and repaints, 1400 is only 149 after that,
	// 1502 is 251 after 1251. Second run: 0 leaves the time unset, 100 sets it, 350 is 250 later
	// and too soon, 351 repaints, 600 is only 249 after.
	const Run runs[] = {
		{ "first stamp sets the shared time", { 1000, 1100, 1251, 1400, 1502 }, { 1251, 1502 } },
		{ "a first stamp of 0 leaves it unset", { 0, 100, 350, 351, 600 }, { 351 } },
	};
	for (const Run& run : runs) {
		QVDialogItemTextLine::s_lastBlinkRefresh = KyTime();
		std::vector<uint64_t> repaints;
		for (uint64_t t : run.stamps) {
			dialog.invalidated.clear();
			EXPECT_FALSE(line.handleEvent(s_stamp(t)));
			if (dialogRepaints() > 0) {
				repaints.push_back(t);
			}
		}
		EXPECT_EQ(repaints, run.repaintedAt) << run.name;
	}
}

// At 1000 the first line sets the shared time; at 1300 it repaints and stores 1300, so the
// blinking line sees no time passed and adds no repaint; the fixed line never takes part.
TEST_F(TextLineTest, OneRepaintForSeveralLinesAndNoneForAFixedOne) {
	second.setFlags(QVDialogItemTextLine::FLAG_BLINK);
	dialog.addItem(&second);
	dialog.addItem(&fixed);
	for (uint64_t t : { 1000u, 1300u }) {
		dialog.invalidated.clear();
		for (QVDialogItem* item = dialog.getFirstItem(); item; item = item->getNext()) {
			item->handleEvent(s_stamp(t));
		}
	}
	EXPECT_EQ(dialogRepaints(), 1);

	// A line neither editable nor blinking must leave the shared time untouched.
	QVDialogItemTextLine alone;
	QVDialogItemTextLine::s_lastBlinkRefresh = KyTime();
	alone.handleEvent(s_stamp(5000));
	EXPECT_EQ(QVDialogItemTextLine::s_lastBlinkRefresh.getTime64(), 0u) << "a fixed line does not take part";
}

// Writes three blanks and then 'p's into the whole buffer; the text is longer than the buffer, so
// no terminator is written and the line must end the string itself.
bool s_longClipboard(char* buffer, int size) {
	std::string text = "   " + std::string(2000, 'p');
	std::strncpy(buffer, text.c_str(), size_t(size)); // fills the buffer without a terminator
	return true;
}

// A reader that reports nothing to paste.
bool s_emptyClipboard(char*, int) {
	return false;
}

TEST_F(TextLineTest, PasteSkipsBlanksAndObeysTheMaximum) {
	line.setMaxLength(16);
	line.setText("old");
	HEvent paste;
	paste.type = ET_PASTE;
	QVDialogItemTextLine::setClipboardReader(s_emptyClipboard);
	// A paste with nothing to read is still taken, and the text stays as it was.
	EXPECT_TRUE(line.handleEvent(paste));
	EXPECT_STREQ(line.getText(), "old");

	QVDialogItemTextLine::setClipboardReader(s_longClipboard);
	EXPECT_TRUE(line.handleEvent(paste));
	// Leading blanks are skipped and the rest, cut to the maximum of 16, replaces the old text
	// instead of adding to it.
	EXPECT_EQ(std::string(line.getText()), std::string(16, 'p'));

	// With no reader set, the line reads the platform's clipboard, which this test expects to be
	// empty.
	QVDialogItemTextLine::setClipboardReader(nullptr);
	line.setText("kept");
	EXPECT_TRUE(line.handleEvent(paste)) << "the platform's clipboard is empty";
	EXPECT_STREQ(line.getText(), "kept");

	QVDialogItemTextLine::setClipboardReader(s_longClipboard);
	// A line that is not editable refuses the paste and keeps its text.
	line.setEditable(false);
	EXPECT_FALSE(line.handleEvent(paste));
	EXPECT_STREQ(line.getText(), "kept");
}

TEST_F(TextLineTest, ClickFocusesOnlyInsideItsBounds) {
	dialog.addItem(&other);
	HEvent click;
	click.type = ET_KEYDOWN;
	click.key = KC_LBUTTON;
	click.x = 29;
	click.y = 19;
	EXPECT_TRUE(line.handleEvent(click)) << "without bounds only the point above and left of the corner hits";
	EXPECT_EQ(dialog.getFocus(), &line);

	dialog.setFocus(&other);
	*line.getRect() = HRect(5, 6, 50, 18);
	// The rectangle is relative to the dialog, so on the screen it covers x 35 to 80 and y 26 to
	// 38; (60, 30) lies inside.
	click.x = 60;
	click.y = 30;
	EXPECT_TRUE(line.handleEvent(click));
	EXPECT_EQ(dialog.getFocus(), &line);
	dialog.setFocus(&other);
	// x 81 lies one past the right edge at 80 on the screen, so the click misses and the focus
	// stays on the other item.
	click.x = 81;
	EXPECT_FALSE(line.handleEvent(click));
	EXPECT_EQ(dialog.getFocus(), &other);
}

// While the line's rectangle is unset, setText repaints the whole dialog; once it is set, only
// that rectangle moved by the dialog's (30, 20).
TEST_F(TextLineTest, SetTextRepaintsItsBoundsOnTheScreen) {
	line.setText("x");
	ASSERT_EQ(dialog.invalidated.size(), 1u);
	EXPECT_EQ(dialog.invalidated[0], dialog.getBounds()) << "no bounds: the whole dialog";
	*line.getRect() = HRect(5, 6, 50, 18);
	dialog.invalidated.clear();
	line.setText("y");
	ASSERT_EQ(dialog.invalidated.size(), 1u);
	EXPECT_EQ(dialog.invalidated[0], HRect(35, 26, 80, 38));
}

} // namespace
