/*
 * Builds the list of picture files for the 163 sprite table entries in index order, once, on the
 * first call to spriteTableFiles. s_buildTable appends groups of names in index order: screens and
 * fonts, tutorial pages, icons and logos, candy tiles with their explosion frames, the wild tile,
 * the sweet tiles, generic frames and digits. s_frame makes the frame file names, and "" stands
 * for an entry without a file.
 */
#include "tests/support/SpriteTable.h"

static std::string s_frame(const std::string& kind, int frame) {
	// Frames below 10 get a leading zero, so frame 3 is "anim_tile_red_ex03.tga" and frame 10 is
	// "anim_tile_red_ex10.tga".
	return "anim_tile_" + kind + (frame < 10 ? "_ex0" : "_ex") + std::to_string(frame) + ".tga";
}

static std::vector<std::string> s_buildTable() {
	std::vector<std::string> t = { "background.jpg", "font.tga",          "timer.tga",      "progress.tga",
								   "arena.jpg",      "loading.jpg",       "info_start.jpg", "info_blackjellybean.jpg",
								   "info_hint.jpg",  "info_wildcard.jpg", "info_red.jpg",   "info_green.jpg",
								   "info_blue.jpg" };
	// The tutorial pages take entries 13 to 18.
	for (int page = 1; page <= 6; ++page) {
		t.push_back("tutorial_" + std::to_string(page) + ".jpg");
	}
	// The "" in this list falls at entry 25, after the cursor at 24; the list covers entries 19 to
	// 45.
	for (const char* name : { "tutorial_hand.tga",
							  "pause.jpg",
							  "level.tga",
							  "time_bonus.tga",
							  "startlevel_bonus.tga",
							  "cursor.tga",
							  "",
							  "icon_pause.tga",
							  "icon_resume.tga",
							  "logo.tga",
							  "logo_lit.tga",
							  "icon_resume_lit.tga",
							  "icon_pause_lit.tga",
							  "icon_options.tga",
							  "icon_options_lit.tga",
							  "icon_highscores.tga",
							  "icon_highscores_lit.tga",
							  "icon_restart.tga",
							  "icon_restart_lit.tga",
							  "icon_exit.tga",
							  "icon_exit_lit.tga",
							  "icon_click_to_start_lit.tga",
							  "partnerlogo.tga",
							  "partnerlogo_lit.tga",
							  "bites00.tga",
							  "bites01.tga",
							  "bites02.tga" }) {
		t.push_back(name);
	}
	// Each candy and the blocker: its tile, then its eleven explosion frames.
	for (const char* kind : { "red", "blue", "green", "yellow", "orange", "purple", "blocker" }) {
		// Twelve entries for each kind, from 46: the red tile at 46, its frames at 47 to 57, up to
		// the blocker's at 118 to 129.
		t.push_back(std::string("tile_") + kind + ".tga");
		for (int frame = 0; frame <= 10; ++frame) {
			t.push_back(s_frame(kind, frame));
		}
	}
	// The wild tile (130) has a single frame (131).
	t.push_back("tile_wild.tga");
	t.push_back(s_frame("wild", 0));
	for (const char* kind : { "bear", "cherries", "chocolate", "grapefruit", "lifesaver", "peppermint", "worm" }) {
		t.push_back(std::string("tile_") + kind + ".tga");
	}
	// Entries 139 to 149, with the same zero padding as s_frame but no "_ex".
	for (int frame = 0; frame <= 10; ++frame) {
		t.push_back("anim_tile_generic" + std::string(frame < 10 ? "0" : "") + std::to_string(frame) + ".tga");
	}
	t.push_back("font_comma.tga");
	for (const char* digit : { "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine" }) {
		t.push_back(std::string("font_") + digit + ".tga");
	}
	// Entries 161 and 162, after the digits at 151 to 160, have no file.
	t.push_back("");
	t.push_back("");
	return t;
}

const std::vector<std::string>& spriteTableFiles() {
	// A function-local static is built on the first call only, and C++ makes that first build safe
	// across threads.
	static const std::vector<std::string> s_table = s_buildTable();
	return s_table;
}
