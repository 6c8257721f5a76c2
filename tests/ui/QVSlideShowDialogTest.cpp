// Slide shows: turning the pages with next and previous, which buttons show
// on the first and the last page, a smaller page leaving nothing of a larger
// one behind, and the window's close button being ignored.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/input/KeyCodes.h"
#include "ui/QVSlideShowDialog.h"
#include "tests/support/FrameworkHarness.h"
#include "tests/ui/QVDialogTestSupport.h"

namespace {

// Three pages and six 30x20 button pictures (close, next and previous, each with a lit form),
// packed into the archive the game reads. The first two numbers of each picture are its size: the
// first two pages are 200x150 and the third is 120x80. The pages differ from one another, so the
// screen probe sees a change at every turn.
std::vector<std::pair<std::string, std::string>> s_showPictures() {
	return {
		{ "page1.tga", tgaBytes(200, 150, 200, 0, 0) },       { "page2.tga", tgaBytes(200, 150, 0, 200, 0) },
		{ "page3.tga", tgaBytes(120, 80, 0, 0, 200) },        { "close.tga", tgaBytes(30, 20, 90, 90, 90) },
		{ "close_lit.tga", tgaBytes(30, 20, 250, 250, 250) }, { "next.tga", tgaBytes(30, 20, 90, 90, 0) },
		{ "next_lit.tga", tgaBytes(30, 20, 250, 250, 0) },    { "prev.tga", tgaBytes(30, 20, 0, 90, 90) },
		{ "prev_lit.tga", tgaBytes(30, 20, 0, 250, 250) },
	};
}

// The pages in show order; a count below three uses only the first names.
const char* const kPages[] = { "page1.tga", "page2.tga", "page3.tga" };

class SlideShowTest : public ::testing::Test {
protected:
	void SetUp() override {
		ASSERT_TRUE(game.start("+set qv_spriteCursor 0"));
		game.script.setClock(&env.clock);
		game.script.quitWhenDone = false;
	}
	void TearDown() override { game.stop(); }

	// Builds the dialog at (50, 40) without running it, so tests can press its buttons directly;
	// each test that uses it frees the sprites and items itself at the end.
	void setUpShow(QVSlideShowDialog& show, int pages) {
		show.setup(50, 40, game.m_pDisplayDevice, game.m_pFileSystem, "close.tga", "close_lit.tga", "next.tga",
				   "next_lit.tga", "prev.tga", "prev_lit.tga", kPages, pages);
	}
	// Runs the whole show through the game's modal loop and returns what it ends with; a show
	// closed by its close button returns 1 here.
	int runShow(int pages) {
		return game.m_slideShow(50, 40, "close.tga", "close_lit.tga", "next.tga", "next_lit.tga", "prev.tga",
								"prev_lit.tga", kPages, pages);
	}

	FrameworkTestEnv  env;
	// Members are built in declaration order, so env exists before this initializer calls
	// env.writeArchive; putting game above env would use env before it is constructed.
	FrameworkTestGame game{ env.writeArchive("show.orz", s_showPictures()) };
};

TEST_F(SlideShowTest, ButtonsArePlacedFromTheFirstPage) {
	QVSlideShowDialog show;
	setUpShow(show, 3);
	// The dialog takes the first page's size: 50 + 200 = 250 and 40 + 150 = 190.
	EXPECT_EQ(show.getBounds(), HRect(50, 40, 250, 190));
	// Button places are offsets from the dialog's corner (50, 40); each button is 30x20, the size
	// of its picture.
	EXPECT_EQ(*show.getCloseButton().getRect(), HRect(50 + 50, 40 + 125, 50 + 80, 40 + 145));
	EXPECT_EQ(*show.getPreviousButton().getRect(), HRect(50 + 133, 40 + 120, 50 + 163, 40 + 140));
	EXPECT_EQ(*show.getNextButton().getRect(), HRect(50 + 193, 40 + 120, 50 + 223, 40 + 140));
	// Close is the default item, which Enter activates, while the keyboard focus starts on next.
	EXPECT_EQ(show.getDefaultItem(), &show.getCloseButton());
	EXPECT_EQ(show.getFocus(), &show.getNextButton());
	show.freeSprites();
	show.removeAllItems();
}

// Each step presses a button, or none at the start, then checks the page, the background and which
// of previous and next are enabled. Pressing past either end leaves the page where it was.
TEST_F(SlideShowTest, NextAndPreviousTurnThePagesAndHideAtTheEnds) {
	QVSlideShowDialog show;
	setUpShow(show, 3);
	struct Step {
		const char*   what;
		QVDialogItem* press;
		int           page;
		bool          previous, next;
	};
	const Step steps[] = {
		{ "start", nullptr, 0, false, true },
		{ "next", &show.getNextButton(), 1, true, true },
		{ "next again", &show.getNextButton(), 2, true, false },
		{ "next past the end", &show.getNextButton(), 2, true, false },
		{ "previous", &show.getPreviousButton(), 1, true, true },
		{ "previous", &show.getPreviousButton(), 0, false, true },
		{ "previous past the start", &show.getPreviousButton(), 0, false, true },
	};
	for (const Step& s : steps) {
		if (s.press) {
			// Turning a page returns false, so the dialog stays open; only close returns true.
			EXPECT_FALSE(show.onItemActivated(s.press)) << s.what;
		}
		EXPECT_EQ(show.getCurrentPage(), s.page) << s.what;
		// The background is always the sprite of the current page.
		EXPECT_EQ(show.getBackground(), show.getPage(s.page)) << s.what;
		EXPECT_EQ(show.getPreviousButton().isEnabled(), s.previous) << s.what;
		EXPECT_EQ(show.getNextButton().isEnabled(), s.next) << s.what;
	}
	EXPECT_TRUE(show.onItemActivated(&show.getCloseButton()));
	show.freeSprites();
	show.removeAllItems();
}

TEST_F(SlideShowTest, SmallerPageRepaintsWhereTheLargerOneWas) {
	QVSlideShowDialog show;
	setUpShow(show, 3);
	// The first turn goes to page 2. The list is then cleared, so only the rectangles from the
	// turn to the smaller page 3 are checked.
	show.onItemActivated(&show.getNextButton());
	QVDialog::s_dialogDirtyRects.clear();
	show.onItemActivated(&show.getNextButton());
	EXPECT_EQ(show.getBounds(), HRect(50, 40, 170, 120));
	bool oldCovered = false;
	for (int i = 0; i < QVDialog::s_dialogDirtyRects.getCount(); ++i) {
		// One dirty rectangle must cover the whole 200x150 area of page 2, or its edges would stay
		// on screen around the 120x80 page.
		oldCovered |= QVDialog::s_dialogDirtyRects.getRect(i)->containsRect(HRect(50, 40, 250, 190));
	}
	EXPECT_TRUE(oldCovered);
	show.freeSprites();
	show.removeAllItems();
}

// With a single page both arrows are off and only close can be used.
TEST_F(SlideShowTest, OnePageShowsOnlyClose) {
	QVSlideShowDialog show;
	setUpShow(show, 1);
	EXPECT_FALSE(show.getPreviousButton().isEnabled());
	EXPECT_FALSE(show.getNextButton().isEnabled());
	EXPECT_TRUE(show.getCloseButton().isEnabled());
	show.freeSprites();
	show.removeAllItems();
}

// The next button lies at x 243..273 and y 160..180, so (250, 170) hits it. The show is run with a
// quit event in the middle and a click on the hidden next, and ends with Enter on the default
// close.
TEST_F(SlideShowTest, RunsUntilCloseIgnoringTheWindowAndFreesEverything) {
	RecordingDisplayDevice* display = game.display();
	// Counts are taken as differences, so surfaces made before the show don't count.
	const int               creates = display->surfaceCreates;
	const int               destroys = display->surfaceDestroys;
	// An empty batch delivers no events, so the show gets a round with no input before the first
	// click.
	game.script.add({});
	game.script.add({ mouseButton(true, 250, 170) }); // next: page 2
	game.script.add({ mouseButton(true, 250, 170) }); // next: page 3, next hides
	game.script.add({ systemEvent(ET_QUIT) });
	game.script.add({ mouseButton(true, 250, 170) }); // on the hidden next: nothing
	game.script.add({});
	game.script.add({ keyDown(KC_RETURN, 13) }); // close is the default
	std::vector<uint16_t> shown;                 // inside every page, at each change
	ScreenProbe           probe;
	probe.look = [&]() {
		// (60, 50) lies inside all three pages, the 120x80 one included, so every page shows
		// there.
		const uint16_t now = display->pixel(60, 50);
		// Only changes are kept, so repeated frames of one page add nothing.
		if (shown.empty() || shown.back() != now) {
			shown.push_back(now);
		}
	};
	game.m_eventQueue.addEventSource(&probe);
	EXPECT_EQ(runShow(3), 1);
	// The probe is removed before the test returns, because its lambda holds references to locals
	// of the test.
	game.m_eventQueue.removeEventSource(&probe);
	EXPECT_EQ(shown.size(), 4u) << "what was there before, pages 1, 2 and 3, and nothing after the hidden next";
	// Nine surfaces, one for each picture in the archive, are made and all of them are released
	// when the show ends.
	EXPECT_EQ(display->surfaceCreates - creates, 9);
	EXPECT_EQ(display->surfaceDestroys - destroys, 9);
	EXPECT_TRUE(game.events.empty()) << "the quit went nowhere";
	EXPECT_EQ(game.script.pending(), 0u);
}

TEST_F(SlideShowTest, OnePageShowRunsAndClosesByEnter) {
	game.script.add({ keyDown(KC_RETURN, 13) });
	EXPECT_EQ(runShow(1), 1);
	EXPECT_EQ(game.script.pending(), 0u);
}

// A count of zero or below, a null page name, a null button name or a null page list makes the
// show return 1 at once.
TEST_F(SlideShowTest, NoPagesOrMissingNamesDoNotRun) {
	game.script.add({ keyDown(KC_RETURN, 13) });
	const int creates = game.display()->surfaceCreates;
	EXPECT_EQ(runShow(0), 1);
	EXPECT_EQ(runShow(-3), 1);
	const char* const holes[] = { "page1.tga", nullptr };
	EXPECT_EQ(game.m_slideShow(0, 0, "close.tga", "close_lit.tga", "next.tga", "next_lit.tga", "prev.tga",
							   "prev_lit.tga", holes, 2),
			  1);
	EXPECT_EQ(game.m_slideShow(0, 0, "close.tga", nullptr, "next.tga", "next_lit.tga", "prev.tga", "prev_lit.tga",
							   kPages, 3),
			  1);
	EXPECT_EQ(game.m_slideShow(0, 0, "close.tga", "close_lit.tga", "next.tga", "next_lit.tga", "prev.tga",
							   "prev_lit.tga", nullptr, 3),
			  1);
	// The queued Enter would close any loop that did start; zero polls and no new surfaces show
	// that none ran.
	EXPECT_EQ(game.script.polls, 0);
	EXPECT_EQ(game.display()->surfaceCreates, creates);
}

} // namespace
