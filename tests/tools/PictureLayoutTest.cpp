// Every picture fits where the game draws it: the sizes the screen layout
// allows, pictures that swap with each other of one size, and buttons that
// never overlap (a hit test counts the right and bottom edges as inside).
#include <gtest/gtest.h>

#include "tests/tools/GeneratedArchive.h"

// Works as in the content test: a failed decode is reported by name and leaves a 0 x 0 picture,
// which then fails the size checks that follow.
static DecodedPicture s_load(const std::string& name) {
	DecodedPicture p;
	EXPECT_TRUE(GeneratedArchive::get().picture(name, p)) << name;
	return p;
}

// Inclusive bounds on a picture's width and height; why names the place the game draws it and is
// shown in failure messages.
struct SizeLimit {
	const char* file;
	int         minW, maxW, minH, maxH;
	const char* why;
};

// Many maxima are the room between a draw position and an edge. timer.tga may be at most 443 - 43
// = 400 wide and 437 - 402 = 35 high. The font sheet's minimum of 84 is 7 rows of 12 px, which
// holds codes 16 to 127 at 16 a row.
static const SizeLimit s_limits[] = {
	{ "background.jpg", 640, 640, 480, 480, "the whole screen" },
	{ "loading.jpg", 640, 640, 480, 480, "the whole loading screen" },
	{ "arena.jpg", 420, 420, 420, 420, "the arena from (23, 17), around the board at (107, 101)" },
	{ "font_zero.tga", 1, 18, 1, 18, "18 px digit step; bursts to go rectangle is 18 px below y 267" },
	{ "font_eight.tga", 1, 18, 1, 18, "18 px digit step; bursts to go rectangle is 18 px below y 267" },
	{ "font_comma.tga", 1, 13, 1, 15, "13 px step; drawn 3 px lower inside the 18 px row" },
	{ "font.tga", 128, 128, 84, 84 + 12 * 8, "16 cells of 8 x 12 a row, codes 16 to 127 at least" },
	{ "timer.tga", 100, 443 - 43, 8, 437 - 402, "bar from (43, 402) inside the arena" },
	{ "bites00.tga", 1, 10, 1, 437 - 402, "the timer's blink repaints 10 px past the bar's end" },
	{ "bites01.tga", 1, 10, 1, 437 - 402, "the timer's blink repaints 10 px past the bar's end" },
	{ "bites02.tga", 1, 10, 1, 437 - 402, "the timer's blink repaints 10 px past the bar's end" },
	{ "progress.tga", 100, 640 - 2 * 63, 4, 480 - 350, "bar from (63, 350)" },
	{ "level.tga", 1, 380 - 181 - 54, 1, 260 - 172, "banner and a two-digit level after it in the bonus area" },
	{ "time_bonus.tga", 1, 380 - 151, 1, 210 - 172, "above the bonus number at y 210" },
	{ "startlevel_bonus.tga", 1, 380 - 143, 1, 210 - 172, "above the bonus number at y 210" },
	{ "cursor.tga", 8, 32, 8, 32, "a pointer" },
	{ "tutorial_1.jpg", 100, 443 - 60, 20, 437 - 355, "caption from (60, 355) inside the arena" },
	{ "icon_click_to_start_lit.tga", 60, 443 - 114, 20, 437 - 388, "button from (114, 388) inside the arena" },
	{ "logo.tga", 20, 252, 16, 480 - 443, "from (1, 443) to the screen's bottom" },
	{ "gameover.jpg", 300, 640 - 23, 300, 480 - 17, "dialog at (23, 17)" },
	{ "entername.jpg", 300, 640 - 23, 300, 480 - 17, "dialog at (23, 17)" },
	{ "highscores.jpg", 400, 640 - 23, 400, 480 - 17, "dialog at (23, 17)" },
	{ "options_dialog.jpg", 300, 640, 300, 480, "centred dialog" },
};

class PictureSize : public ::testing::TestWithParam<SizeLimit> {};

TEST_P(PictureSize, FitsItsPlaceOnTheScreen) {
	const SizeLimit& l = GetParam();
	DecodedPicture   p = s_load(l.file);
	EXPECT_GE(p.width, l.minW) << l.file << ": " << l.why;
	EXPECT_LE(p.width, l.maxW) << l.file << ": " << l.why;
	EXPECT_GE(p.height, l.minH) << l.file << ": " << l.why;
	EXPECT_LE(p.height, l.maxH) << l.file << ": " << l.why;
}

// gtest parameter names may hold only letters, digits and underscores, so every other character
// becomes '_'; background.jpg runs as background_jpg.
INSTANTIATE_TEST_SUITE_P(Archive, PictureSize, ::testing::ValuesIn(s_limits),
						 [](const ::testing::TestParamInfo<SizeLimit>& info) {
							 std::string n;
							 for (const char* c = info.param.file; *c; ++c) {
								 n += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
							 }
							 return n;
						 });

// Every name tilePictureNames gives must decode to exactly 42 x 42, one board cell.
TEST(PictureLayout, EveryTileAndExplosionFrameIsOneBoardCell) {
	for (const std::string& name : tilePictureNames()) {
		DecodedPicture p = s_load(name);
		EXPECT_EQ(p.width, 42) << name;
		EXPECT_EQ(p.height, 42) << name;
	}
}

// Groups of pictures that replace each other in one place.
static const std::vector<std::vector<std::string>> s_sameSize = {
	{ "arena.jpg", "pause.jpg", "info_start.jpg", "info_blackjellybean.jpg", "info_hint.jpg", "info_wildcard.jpg",
	  "info_red.jpg", "info_green.jpg", "info_blue.jpg" },
	{ "tutorial_1.jpg", "tutorial_2.jpg", "tutorial_3.jpg", "tutorial_4.jpg", "tutorial_5.jpg", "tutorial_6.jpg" },
	{ "icon_pause.tga", "icon_pause_lit.tga", "icon_resume.tga", "icon_resume_lit.tga" },
	{ "icon_options.tga", "icon_options_lit.tga" },
	{ "icon_highscores.tga", "icon_highscores_lit.tga" },
	{ "icon_restart.tga", "icon_restart_lit.tga" },
	{ "icon_exit.tga", "icon_exit_lit.tga" },
	{ "logo.tga", "logo_lit.tga" },
	{ "timer.tga", "bites00.tga" },
	{ "bites00.tga", "bites01.tga", "bites02.tga" },
	{ "font_zero.tga", "font_one.tga", "font_two.tga", "font_three.tga", "font_four.tga", "font_five.tga",
	  "font_six.tga", "font_seven.tga", "font_eight.tga", "font_nine.tga" },
	{ "icon_continue.tga", "icon_continue_lit.tga" },
	{ "icon_ok.tga", "icon_ok_lit.tga" },
	{ "highscores_ok.tga", "highscores_ok_lit.tga" },
	{ "highscores_clearall.tga", "highscores_clearall_lit.tga" },
	{ "restart_areyousure_OK.tga", "restart_areyousure_OK_lit.tga" },
	{ "restart_areyousure_CANCEL.tga", "restart_areyousure_CANCEL_lit.tga" },
	{ "highscores_areyousure_yes.tga", "highscores_areyousure_yes_lit.tga" },
	{ "highscores_areyousure_no.tga", "highscores_areyousure_no_lit.tga" },
	{ "options_icon_ok.tga", "options_icon_ok_lit.tga" },
	{ "options_icon_on.tga", "options_icon_on_lit.tga", "options_icon_off.tga", "options_icon_off_lit.tga" },
	{ "options_icon_space.tga", "options_icon_space_lit.tga", "options_icon_candies.tga",
	  "options_icon_candies_lit.tga" },
	{ "options_icon_1.tga", "options_icon_1_lit.tga" },
	{ "options_icon_6.tga", "options_icon_6_lit.tga" },
	{ "options_icon_10.tga", "options_icon_10_lit.tga" },
	{ "options_icon_14.tga", "options_icon_14_lit.tga" },
	{ "options_icon_18.tga", "options_icon_18_lit.tga" },
	{ "options_icon_22.tga", "options_icon_22_lit.tga" },
};

TEST(PictureLayout, PicturesThatSwapInOnePlaceShareOneSize) {
	// Each picture in a group is measured against the group's first. bites00.tga is in two groups:
	// its height must match the timer bar's, and its full size must match the other bites'.
	for (const auto& group : s_sameSize) {
		DecodedPicture first = s_load(group[0]);
		for (size_t i = 1; i < group.size(); ++i) {
			DecodedPicture p = s_load(group[i]);
			EXPECT_EQ(p.height, first.height) << group[i] << " vs " << group[0];
			if (group[0] != "timer.tga") { // the bite only matches the bar's height
				EXPECT_EQ(p.width, first.width) << group[i] << " vs " << group[0];
			}
		}
	}
}

// A placed picture: its file and top-left corner, in the coordinates of the
// screen or dialog it belongs to.
struct Placed {
	std::string file;
	int         x, y;
};

struct Box {
	int x1, y1, x2, y2; // x2, y2 one past, but hit tests count them as inside
};

// The box runs from the placed corner to one past the right and bottom edges; a 42 px wide picture
// at x 10 gives x1 10 and x2 52.
static Box s_box(const Placed& p) {
	DecodedPicture pic = s_load(p.file);
	return { p.x, p.y, p.x + pic.width, p.y + pic.height };
}

static void s_expectApartAndInside(const std::vector<Placed>& items, const Box& area, const char* where) {
	std::vector<Box> boxes;
	for (const Placed& p : items) {
		boxes.push_back(s_box(p));
		const Box& b = boxes.back();
		// A box counts as inside when its one-past edges reach no further than the area's x2 and
		// y2.
		EXPECT_TRUE(b.x1 >= area.x1 && b.y1 >= area.y1 && b.x2 <= area.x2 && b.y2 <= area.y2)
				<< where << ": " << p.file << " at (" << p.x << ", " << p.y << ") leaves its area";
	}
	for (size_t i = 0; i < boxes.size(); ++i) {
		for (size_t j = i + 1; j < boxes.size(); ++j) {
			const Box &a = boxes[i], &b = boxes[j];
			// The <= comparisons count shared edges as overlap. A box with x2 52 and another with
			// x1 52 fail, because a hit test on either would claim column 52.
			bool       touch = a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
			EXPECT_FALSE(touch) << where << ": " << items[i].file << " and " << items[j].file << " overlap";
		}
	}
}

TEST(PictureLayout, SidePanelButtonsStayApartOnTheScreen) {
	// Positions are in screen coordinates, and the area's right and bottom are given as 639 and
	// 479.
	s_expectApartAndInside({ { "icon_click_to_start_lit.tga", 114, 388 },
							 { "icon_pause.tga", 452, 315 },
							 { "icon_restart.tga", 470, 419 },
							 { "icon_options.tga", 473, 347 },
							 { "icon_highscores.tga", 451, 375 },
							 { "icon_exit.tga", 504, 445 },
							 { "logo.tga", 1, 443 } },
						   { 0, 0, 639, 479 }, "side panel");
}

TEST(PictureLayout, OptionsItemsStayApartInsideTheDialog) {
	DecodedPicture bg = s_load("options_dialog.jpg");
	// options_icon_on.tga and options_icon_off.tga are each placed twice at different spots, and
	// every placement is checked against all the others.
	s_expectApartAndInside({ { "options_icon_ok.tga", 188, 384 },
							 { "options_icon_on.tga", 178, 222 },
							 { "options_icon_off.tga", 115, 326 },
							 { "options_icon_on.tga", 110, 138 },
							 { "options_icon_off.tga", 114, 183 },
							 { "options_icon_candies.tga", 302, 96 },
							 { "options_icon_startlevel.tga", 15, 265 },
							 { "options_icon_1.tga", 19, 291 },
							 { "options_icon_6.tga", 46, 291 },
							 { "options_icon_10.tga", 87, 291 },
							 { "options_icon_14.tga", 135, 291 },
							 { "options_icon_18.tga", 185, 291 },
							 { "options_icon_22.tga", 231, 291 } },
						   { 0, 0, bg.width, bg.height }, "options");
}

TEST(PictureLayout, ScoreDialogButtonsStayInsideTheirBackgrounds) {
	DecodedPicture over = s_load("gameover.jpg");
	s_expectApartAndInside({ { "icon_continue.tga", 101, 293 } }, { 0, 0, over.width, over.height }, "game over");
	DecodedPicture name = s_load("entername.jpg");
	// the name line takes 16 characters of 8 px from (32, 273)
	EXPECT_LE(32 + 16 * 8, name.width);
	s_expectApartAndInside({ { "icon_ok.tga", 179, 366 } }, { 0, 0, name.width, name.height }, "enter name");
	DecodedPicture table = s_load("highscores.jpg");
	// The table must be at least 395 wide for the level column and 177 + 44 * 4 + 12 = 365 high
	// for the fifth row.
	EXPECT_LE(395, table.width) << "level column's right edge";
	EXPECT_LE(177 + 44 * 4 + 12, table.height) << "fifth row";
	s_expectApartAndInside({ { "highscores_ok.tga", 290, 378 }, { "highscores_clearall.tga", 60, 378 } },
						   { 0, 0, table.width, table.height }, "high scores");
}

// A question box places its two buttons from the sizes of its pictures.
static void s_expectQuestionFits(const char* bgName, const char* okName, const char* cancelName) {
	DecodedPicture bg = s_load(bgName), ok = s_load(okName), cancel = s_load(cancelName);
	EXPECT_LE(bg.width, 640);
	EXPECT_LE(bg.height, 480);
	// The buttons sit one and a half button heights above the box's bottom, at a quarter and three
	// quarters of the spare width. A 400 x 300 box with 80 x 40 buttons puts them at (80, 240) and
	// (240, 240), both ending at y 280.
	int row = bg.height - (ok.height * 3) / 2;
	s_expectApartAndInside(
			{ { okName, (bg.width - ok.width) / 4, row }, { cancelName, ((bg.width - cancel.width) * 3) / 4, row } },
			{ 0, 0, bg.width, bg.height }, bgName);
}

TEST(PictureLayout, QuestionBoxButtonsStayApartInsideTheBox) {
	s_expectQuestionFits("restart_areyousure.jpg", "restart_areyousure_OK.tga", "restart_areyousure_CANCEL.tga");
	s_expectQuestionFits("highscores_areyousure.jpg", "highscores_areyousure_yes.tga", "highscores_areyousure_no.tga");
}

TEST(PictureLayout, FullTimerBarWithItsWidestBiteStaysInsideTheArena) {
	DecodedPicture bar = s_load("timer.tga");
	for (const char* bite : { "bites00.tga", "bites01.tga", "bites02.tga" }) {
		// The bar starts at x 43 and the arena ends at 23 + 420 = 443, so bar and bite together
		// must fit in 400 px; a 380 px bar leaves 20 px for the widest bite.
		EXPECT_LE(43 + bar.width + s_load(bite).width, 23 + 420) << bite;
	}
}

TEST(PictureLayout, TutorialHandPointsIntoTheCellToClick) {
	DecodedPicture hand = s_load("tutorial_hand.tga");
	// The fingertip: the opaque pixel furthest toward the lower right.
	int tipX = -1, tipY = -1;
	for (int y = 0; y < hand.height; ++y) {
		for (int x = 0; x < hand.width; ++x) {
			// Only pixels with alpha above 128 count. Because the comparison is a strict >, the
			// first pixel met in row order keeps the tip among pixels with the same largest x + y.
			if (hand.at(x, y)[3] > 128 && x + y > tipX + tipY) {
				tipX = x;
				tipY = y;
			}
		}
	}
	// tipX is still -1 only when no pixel passed, so this requires the hand to have at least one
	// opaque pixel.
	ASSERT_GE(tipX, 0);
	const struct {
		int handX, handY, cellX, cellY;
	} steps[] = {
		{ 100, 45, 1, 0 }, { 142, 45, 2, 0 }, { 184, 45, 3, 0 }, { 184, 87, 3, 1 }, { 58, 87, 0, 1 },
	};
	// Each step gives the hand's top-left corner and the board cell it should point at. Cells are
	// 42 px apart from the board's origin at (107, 101).
	for (const auto& s : steps) {
		int x = s.handX + tipX, y = s.handY + tipY;
		int cx = 107 + 42 * s.cellX, cy = 101 + 42 * s.cellY;
		// The tip must fall strictly inside the cell, not on its border. With the hand at (100,
		// 45) and a tip offset of (60, 70), the tip is at (160, 115), inside cell (1, 0), which
		// spans 149 to 191 across and 101 to 143 down.
		EXPECT_TRUE(x > cx && x < cx + 42 && y > cy && y < cy + 42)
				<< "tip at (" << x << ", " << y << ") misses cell (" << s.cellX << ", " << s.cellY << ")";
	}
}
