// The dialogs: game over, entering a name, the high-score table, the
// options and the two yes/no questions, each a background with its text
// and buttons whose places the dialogs fix.
#include <cmath>

#include "tools/kerbgen/CandyArt.h"
#include "tools/kerbgen/Encoders.h"
#include "tools/kerbgen/Pictures.h"

static void s_buttonPair(std::vector<GenFile>& out, const std::string& file, const std::string& litFile,
						 const std::string& label, int w, int h, double fontSize, const Rgb& body = THEME_BUTTON) {
	Canvas normal(w, h);
	drawButton(normal, label, false, fontSize, body);
	addTga(out, file, normal);
	Canvas lit(w, h);
	drawButton(lit, label, true, fontSize, body);
	addTga(out, litFile, lit);
}

static void s_gameOver(std::vector<GenFile>& out) {
	Canvas c(420, 420);
	drawScreenFrame(c, "");
	c.text("GAME OVER", 210, 120, TA_CENTRE, titleStyle(48));
	c.paragraph("The timer has run out. Well played!", 40, 170, 340, 20, TA_CENTRE, bodyStyle(16));
	const Candy row[] = { CANDY_RED, CANDY_ORANGE, CANDY_YELLOW, CANDY_GREEN, CANDY_BLUE, CANDY_PURPLE };
	for (int i = 0; i < 6; ++i) {
		drawCandy(c.cr(), row[i], 210 + (i - 2.5) * 44, 240, 40);
	}
	addJpeg(out, "gameover.jpg", c);
	// The button appears after a moment at (101, 293) of the dialog.
	s_buttonPair(out, "icon_continue.tga", "icon_continue_lit.tga", "CONTINUE", 218, 40, 17);
}

static void s_enterName(std::vector<GenFile>& out) {
	Canvas c(420, 420);
	drawScreenFrame(c, "NEW HIGH SCORE!");
	c.text("Your score", 210, 108, TA_CENTRE, labelStyle(16));
	// the score line is centred on x 212, 12 px high from y 138
	c.inset(112, 130, 200, 28, 8, THEME_WELL);
	c.paragraph("You made it into the table of the five best scores.", 40, 192, 340, 18, TA_CENTRE, bodyStyle(14));
	c.text("Type your name:", 30, 258, TA_LEFT, labelStyle(15));
	// the name line starts at (32, 273): sixteen 8 px characters
	c.inset(26, 267, 148, 24, 6, THEME_WELL);
	c.paragraph("Then press OK or Enter.", 190, 285, 200, 18, TA_LEFT, bodyStyle(13));
	addJpeg(out, "entername.jpg", c);
	s_buttonPair(out, "icon_ok.tga", "icon_ok_lit.tga", "OK", 62, 34, 16);
}

static void s_highScores(std::vector<GenFile>& out) {
	Canvas c(420, 420);
	drawScreenFrame(c, "HIGH SCORES");
	cairo_t* cr = c.cr();
	c.text("The five best games so far", 210, 90, TA_CENTRE, bodyStyle(14));
	const Candy row[] = { CANDY_RED, CANDY_ORANGE, CANDY_YELLOW, CANDY_GREEN, CANDY_BLUE, CANDY_PURPLE };
	for (int i = 0; i < 6; ++i) {
		drawCandy(cr, row[i], 210 + (i - 2.5) * 34, 120, 28);
	}
	TextStyle head = labelStyle(14);
	c.text("NAME", 33, 160, TA_LEFT, head);
	c.text("SCORE", 338, 160, TA_RIGHT, head);
	c.text("LEVEL", 395, 160, TA_RIGHT, head);
	// five rows of 12 px text from y 177, 44 px apart
	for (int j = 0; j < 5; ++j) {
		double y = 177 + 44 * j;
		c.inset(24, y - 9, 378, 30, 8, THEME_WELL);
		drawCandy(cr, j == 0 ? CANDY_YELLOW : CANDY_PURPLE, 14, y + 6, 18);
	}
	addJpeg(out, "highscores.jpg", c);
	s_buttonPair(out, "highscores_ok.tga", "highscores_ok_lit.tga", "OK", 100, 32, 16);
	s_buttonPair(out, "highscores_clearall.tga", "highscores_clearall_lit.tga", "CLEAR ALL", 130, 32, 14,
				 hexRgb(0x8A5AC8));
}

// A question box: 320 x 200, its two buttons in one row 146 px down.
static void s_question(std::vector<GenFile>& out, const char* file, const char* title, const char* text) {
	Canvas   c(320, 200);
	cairo_t* cr = c.cr();
	cairo_rectangle(cr, 0, 0, 320, 200);
	c.fillVertical(THEME_SKY_TOP, THEME_SKY_BOTTOM, 0, 200);
	cairo_new_path(cr);
	c.roundRect(3, 3, 314, 194, 16);
	c.fillVertical(THEME_PANEL, THEME_PANEL.darker(0.5), 0, 200);
	c.setRgb(THEME_GOLD);
	cairo_set_line_width(cr, 3);
	cairo_stroke(cr);
	c.text(title, 160, 44, TA_CENTRE, titleStyle(26));
	c.paragraph(text, 24, 80, 272, 19, TA_CENTRE, bodyStyle(14));
	addJpeg(out, file, c);
}

static void s_questions(std::vector<GenFile>& out) {
	s_question(out, "restart_areyousure.jpg", "RESTART?",
			   "Start again from the first level? The score of this game will be lost.");
	s_buttonPair(out, "restart_areyousure_OK.tga", "restart_areyousure_OK_lit.tga", "OK", 100, 36, 16);
	s_buttonPair(out, "restart_areyousure_CANCEL.tga", "restart_areyousure_CANCEL_lit.tga", "CANCEL", 100, 36, 15,
				 hexRgb(0x8A5AC8));
	s_question(out, "highscores_areyousure.jpg", "CLEAR ALL?",
			   "Clear the table of high scores? The five best scores will be forgotten.");
	s_buttonPair(out, "highscores_areyousure_yes.tga", "highscores_areyousure_yes_lit.tga", "YES", 100, 36, 16);
	s_buttonPair(out, "highscores_areyousure_no.tga", "highscores_areyousure_no_lit.tga", "NO", 100, 36, 16,
				 hexRgb(0x8A5AC8));
}

// Start-level buttons sit at x 19, 46, 87, 135, 185 and 231 of the options
// dialog; each picture spans to the next button, with its badge placed so
// that the six badges look evenly spaced.
struct StartLevel {
	int level, x, w, badge; // badge centre within the picture
};
static const StartLevel s_levels[] = {
	{ 1, 19, 26, 14 },   { 6, 46, 40, 28 },   { 10, 87, 47, 28 },
	{ 14, 135, 49, 22 }, { 18, 185, 45, 14 }, { 22, 231, 40, 12 },
};
static const int LEVEL_H = 26;

static void s_levelIcon(std::vector<GenFile>& out, const StartLevel& l, bool lit) {
	Canvas       c(l.w, LEVEL_H);
	cairo_t*     cr = c.cr();
	const double r = 11.5, cx = l.badge, cy = LEVEL_H / 2.0;
	if (lit) {
		cairo_arc(cr, cx, cy, r + 1.5, 0, 2 * M_PI);
		c.setRgb(THEME_GOLD, 0.6);
		cairo_fill(cr);
	}
	cairo_arc(cr, cx, cy, r - 0.5, 0, 2 * M_PI);
	Rgb body = lit ? THEME_BUTTON_LIT : THEME_BUTTON.darker(0.15);
	c.fillVertical(body.lighter(0.35), body.darker(0.25), cy - r, cy + r);
	c.setRgb(body.darker(0.6));
	cairo_set_line_width(cr, 1.5);
	cairo_stroke(cr);
	TextStyle st = labelStyle(12);
	if (lit) {
		st.top = { 1, 1, 0.8 };
		st.bottom = THEME_GOLD;
	}
	c.text(std::to_string(l.level), cx, cy + 4.5, TA_CENTRE, st);
	addTga(out, "options_icon_" + std::to_string(l.level) + (lit ? "_lit" : "") + ".tga", c);
}

static void s_options(std::vector<GenFile>& out) {
	// 440 x 420, centred on the screen; the labels end where the
	// switches the dialog places begin.
	Canvas c(440, 420);
	drawScreenFrame(c, "OPTIONS");
	TextStyle lab = labelStyle(15);
	c.text("Arrow keys move", 292, 116, TA_RIGHT, lab);
	c.text("Sound", 100, 158, TA_RIGHT, lab);
	c.text("Music", 100, 203, TA_RIGHT, lab);
	c.text("Full screen", 168, 242, TA_RIGHT, lab);
	c.text("Alarm", 100, 346, TA_RIGHT, lab);
	// what each switch does, right of where it sits
	TextStyle note = bodyStyle(12);
	c.text("sound effects", 186, 157, TA_LEFT, note);
	c.text("the theme tune", 190, 202, TA_LEFT, note);
	c.text("or play in a window", 254, 241, TA_LEFT, note);
	c.text("a higher start", 284, 300, TA_LEFT, note);
	c.text("earns a bonus", 284, 315, TA_LEFT, note);
	c.text("when time runs short", 190, 346, TA_LEFT, note);
	addJpeg(out, "options_dialog.jpg", c);

	s_buttonPair(out, "options_icon_ok.tga", "options_icon_ok_lit.tga", "OK", 64, 30, 16);
	s_buttonPair(out, "options_icon_on.tga", "options_icon_on_lit.tga", "ON", 64, 28, 14, hexRgb(0x3DB24A));
	s_buttonPair(out, "options_icon_off.tga", "options_icon_off_lit.tga", "OFF", 64, 28, 14, hexRgb(0x8A5AC8));
	s_buttonPair(out, "options_icon_space.tga", "options_icon_space_lit.tga", "THE GAP", 120, 28, 13, hexRgb(0x3A8FD8));
	s_buttonPair(out, "options_icon_candies.tga", "options_icon_candies_lit.tga", "CANDIES", 120, 28, 13,
				 hexRgb(0xE8843A));
	Canvas label(260, 24);
	label.text("START LEVEL", 4, 18, TA_LEFT, labelStyle(15));
	addTga(out, "options_icon_startlevel.tga", label);
	for (const StartLevel& l : s_levels) {
		s_levelIcon(out, l, false);
		s_levelIcon(out, l, true);
	}
}

void genDialogPictures(std::vector<GenFile>& out) {
	s_gameOver(out);
	s_enterName(out);
	s_highScores(out);
	s_questions(out);
	s_options(out);
}
