// The full screens: the game's background with its side panel, the arena
// and the pictures that take its place (pause, info screens), the loading
// screen and the tutorial captions.
#include <cmath>

#include "tools/kerbgen/CandyArt.h"
#include "tools/kerbgen/Encoders.h"
#include "tools/kerbgen/Pictures.h"

// Where the game draws: the arena's corner on the screen, the board inside
// the arena, the HUD's digits and the click-to-continue button.
static const int ARENA_X = 23, ARENA_Y = 17, ARENA_SIZE = 420;
// The board's corner within the arena picture: 6 cells of 42 px make a 252 px well, with one cell
// of chute above it and one to its left.
static const int BOARD_X = 84, BOARD_Y = 84, CELL = 42, CELLS = 6;
// Screen positions minus the arena's corner, so they place things on arena-sized pictures: START_X
// is 114 - 23 = 91 and START_Y is 388 - 17 = 371.
static const int START_X = 114 - ARENA_X, START_Y = 388 - ARENA_Y;
static const int START_W = 238, START_H = 40;
// The timer bar's place within the arena: 43 - 23 = 20 and 402 - 17 = 385.
static const int TIMER_X = 43 - ARENA_X, TIMER_Y = 402 - ARENA_Y;

// A fixed-seed generator, so that scattered decorations come out the same
// in every build.
class Scatter {
public:
	// The same seed always gives the same sequence, so each picture built from it is repeatable.
	explicit Scatter(uint32_t seed) : m_state(seed) {}
	// A linear congruential step whose uint32_t arithmetic wraps modulo 2^32. The top 24 bits
	// divided by 2^24 give a value in [0, 1).
	double next() {
		m_state = m_state * 1664525u + 1013904223u;
		return (m_state >> 8) / double(1 << 24);
	}

private:
	uint32_t m_state;
};

// Each sprinkle takes four values in a fixed order: x, y, angle and half-length (3 to 6 px, so
// strokes are 6 to 12 px long). Changing the count or the order moves every later sprinkle. Tints
// cycle with i % 4.
static void s_sky(Canvas& c, uint32_t seed) {
	cairo_t* cr = c.cr();
	cairo_rectangle(cr, 0, 0, c.width(), c.height());
	c.fillVertical(THEME_SKY_TOP, THEME_SKY_BOTTOM, 0, c.height());
	cairo_new_path(cr);
	// faint sugar sprinkles
	Scatter   rnd(seed);
	const Rgb tints[] = { THEME_BUTTON, THEME_GOLD, { 0.4, 0.8, 1.0 }, { 0.6, 1.0, 0.5 } };
	for (int i = 0; i < 140; ++i) {
		double     x = rnd.next() * c.width(), y = rnd.next() * c.height();
		double     a = rnd.next() * M_PI, l = 3 + rnd.next() * 3;
		const Rgb& t = tints[i % 4];
		cairo_move_to(cr, x - l * cos(a), y - l * sin(a));
		cairo_line_to(cr, x + l * cos(a), y + l * sin(a));
		c.setRgb(t, 0.16);
		cairo_set_line_width(cr, 2.2);
		cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
		cairo_stroke(cr);
	}
}

// Bakes the unlit button into an info screen at (x, y). The panel pictures ship only the lit form
// to draw over it.
static void s_unlitStartButton(Canvas& c, int x, int y) {
	Canvas b(START_W, START_H);
	drawButton(b, "CLICK TO CONTINUE", false, 17);
	c.paint(b, x, y);
}

// The arena without cells: a frame, the board well with its 6 x 6 cells, the
// chutes above and to the left that refills come through, and the groove
// the timer bar runs in.
static void s_arenaBase(Canvas& c, bool cells) {
	// With cells false, the well is left bare; the pause picture covers it anyway.
	cairo_t* cr = c.cr();
	cairo_rectangle(cr, 0, 0, ARENA_SIZE, ARENA_SIZE);
	c.fillVertical(THEME_PANEL.darker(0.15), THEME_PANEL.darker(0.6), 0, ARENA_SIZE);
	cairo_new_path(cr);
	c.roundRect(3, 3, ARENA_SIZE - 6, ARENA_SIZE - 6, 16);
	c.setRgb(THEME_GOLD, 0.85);
	cairo_set_line_width(cr, 2.5);
	cairo_stroke(cr);

	const double wx = BOARD_X, wy = BOARD_Y, ws = CELL * CELLS;
	// chutes: the reserve row above the well and the reserve column left of it
	cairo_rectangle(cr, wx, wy - CELL, ws, CELL);
	// Runs from clear at the outer edge to 35% black at the well, so each chute darkens toward the
	// board. The column chute below uses the same stops across x.
	cairo_pattern_t* p = cairo_pattern_create_linear(0, wy - CELL, 0, wy);
	cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
	cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.35);
	cairo_set_source(cr, p);
	cairo_fill(cr);
	cairo_pattern_destroy(p);
	cairo_rectangle(cr, wx - CELL, wy, CELL, ws);
	p = cairo_pattern_create_linear(wx - CELL, 0, wx, 0);
	cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
	cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.35);
	cairo_set_source(cr, p);
	cairo_fill(cr);
	cairo_pattern_destroy(p);

	// The well reaches 7 px past the cells on each side, from 77 to 343.
	c.inset(wx - 7, wy - 7, ws + 14, ws + 14, 12, THEME_WELL);
	if (cells) {
		for (int y = 0; y < CELLS; ++y) {
			for (int x = 0; x < CELLS; ++x) {
				// A checkerboard by (x + y) & 1: cell (0, 0) gets lighter(0.04) and cell (1, 0)
				// gets lighter(0.1). Each cell is a 39 px square inset 1.5 px.
				Rgb base = ((x + y) & 1) ? THEME_WELL.lighter(0.1) : THEME_WELL.lighter(0.04);
				c.roundRect(wx + x * CELL + 1.5, wy + y * CELL + 1.5, CELL - 3, CELL - 3, 7);
				c.fillVertical(base.lighter(0.08), base.darker(0.1), wy + y * CELL, wy + (y + 1) * CELL);
				c.setRgb({ 1, 1, 1 }, 0.06);
				cairo_set_line_width(cr, 1);
				cairo_stroke(cr);
			}
		}
	}
	// the groove the timer bar runs in
	c.inset(TIMER_X - 4, TIMER_Y - 3, 360 + 18 + 8, 18 + 6, 12, THEME_WELL);
}

// The 640 x 480 backdrop: the sky, a shadow and gold frame around the arena's place at (23, 17),
// and the side panel with the title, the candies and the wells for the HUD digits.
static void s_background(std::vector<GenFile>& out) {
	Canvas   c(640, 480);
	cairo_t* cr = c.cr();
	s_sky(c, 7);
	// frame around the arena
	c.roundRect(ARENA_X - 6, ARENA_Y - 6, ARENA_SIZE + 12, ARENA_SIZE + 12, 18);
	c.setRgb({ 0, 0, 0 }, 0.45);
	cairo_fill(cr);
	c.roundRect(ARENA_X - 4, ARENA_Y - 4, ARENA_SIZE + 8, ARENA_SIZE + 8, 16);
	c.setRgb(THEME_GOLD);
	cairo_set_line_width(cr, 3);
	cairo_stroke(cr);

	// side panel
	const double px = 447, py = 8, pw = 188, ph = 469;
	// The panel runs from x 447 to 635, so its axis lies at 541.
	c.roundRect(px, py, pw, ph, 16);
	c.fillVertical(THEME_PANEL, THEME_PANEL.darker(0.5), py, py + ph);
	c.setRgb(THEME_GOLD, 0.9);
	cairo_set_line_width(cr, 2.5);
	cairo_stroke(cr);
	c.text("TUMBLIX", px + pw / 2, 62, TA_CENTRE, titleStyle(34));
	drawCandy(cr, CANDY_RED, 478, 90, 26);
	drawCandy(cr, CANDY_YELLOW, 510, 92, 26);
	drawCandy(cr, CANDY_BLUE, 542, 90, 26);
	drawCandy(cr, CANDY_GREEN, 574, 92, 26);
	drawCandy(cr, CANDY_PURPLE, 606, 90, 26);

	// HUD: the digits end at x 611 (score) and 566 (level, to go)
	c.text("SCORE", 547, 142, TA_CENTRE, labelStyle(15));
	// Wells behind the HUD digits: the score from 466 to 629, level and to-go from 516 to 580.
	c.inset(466, 148, 163, 30, 8, THEME_WELL);
	c.text("LEVEL", 510, 224, TA_RIGHT, labelStyle(15));
	c.inset(516, 203, 64, 30, 8, THEME_WELL);
	c.text("TO GO", 510, 280, TA_RIGHT, labelStyle(15));
	c.inset(516, 258, 64, 30, 8, THEME_WELL);
	// A divider across the panel at y 300, 16 px in from each side.
	cairo_move_to(cr, px + 16, 300);
	cairo_line_to(cr, px + pw - 16, 300);
	c.setRgb(THEME_GOLD, 0.5);
	cairo_set_line_width(cr, 1.5);
	cairo_stroke(cr);
	addJpeg(out, "background.jpg", c);
}

static void s_arena(std::vector<GenFile>& out) {
	Canvas c(ARENA_SIZE, ARENA_SIZE);
	s_arenaBase(c, true);
	addJpeg(out, "arena.jpg", c);
}

// Builds on the bare arena and covers the whole well with a wrapper 4 px larger than the cells, so
// no candy layout shows while the clock is stopped.
static void s_pause(std::vector<GenFile>& out) {
	Canvas c(ARENA_SIZE, ARENA_SIZE);
	s_arenaBase(c, false);
	cairo_t* cr = c.cr();
	// a wrapper drawn over the board, so nothing of it can be studied
	const double wx = BOARD_X, wy = BOARD_Y, ws = CELL * CELLS;
	c.roundRect(wx - 4, wy - 4, ws + 8, ws + 8, 10);
	c.fillVertical(THEME_BUTTON.darker(0.35), THEME_BUTTON.darker(0.7), wy, wy + ws);
	cairo_new_path(cr);
	cairo_save(cr);
	c.roundRect(wx - 4, wy - 4, ws + 8, ws + 8, 10);
	cairo_clip(cr);
	// Stripes 12 px wide every 28 px, each rising from the wrapper's bottom to its top. The first
	// one starts ws to the left so the slanted stripes also cover the left part, and the clip
	// trims them to the rounded rectangle.
	for (double x = wx - ws; x < wx + ws; x += 28) {
		cairo_move_to(cr, x, wy + ws + 4);
		cairo_line_to(cr, x + ws + 8, wy - 4);
		cairo_line_to(cr, x + ws + 20, wy - 4);
		cairo_line_to(cr, x + 12, wy + ws + 4);
		cairo_close_path(cr);
	}
	c.setRgb({ 1, 1, 1 }, 0.07);
	cairo_fill(cr);
	cairo_restore(cr);
	c.text("PAUSED", ARENA_SIZE / 2.0, 200, TA_CENTRE, titleStyle(44));
	c.paragraph("The clock is stopped. Click here or press RESUME to play on.", wx + 16, 240, ws - 32, 20, TA_CENTRE,
				bodyStyle(14));
	addJpeg(out, "pause.jpg", c);
}

static void s_loading(std::vector<GenFile>& out) {
	Canvas   c(640, 480);
	cairo_t* cr = c.cr();
	s_sky(c, 11);
	const Candy ring[] = { CANDY_RED,    CANDY_ORANGE, CANDY_YELLOW,     CANDY_GREEN,     CANDY_BLUE,
						   CANDY_PURPLE, CANDY_WILD,   CANDY_PEPPERMINT, CANDY_LIFESAVER, CANDY_BEAR };
	// Ten candies 36 degrees apart on an ellipse with radii 230 and 112 around (320, 184); i = 0
	// sits at the top, at (320, 72).
	for (int i = 0; i < 10; ++i) {
		double a = -M_PI / 2 + i * 2 * M_PI / 10;
		drawCandy(cr, ring[i], 320 + 230 * cos(a), 184 + 112 * sin(a), 48);
	}
	c.text("TUMBLIX", 320, 205, TA_CENTRE, titleStyle(72));
	c.text("a sweet sliding puzzle", 320, 245, TA_CENTRE, bodyStyle(18));
	c.text("Loading...", 320, 335, TA_CENTRE, labelStyle(16));
	// At 522 by 30, the well leaves 4 px around the 514 x 22 progress bar.
	c.inset(59, 346, 522, 30, 14, THEME_WELL);
	addJpeg(out, "loading.jpg", c);
}

// A patch of the board: rows of cells of size s, the first row's middle at
// y, centred across the arena; CANDY_COUNT leaves a cell empty (the gap).
// Returns the x of the first cell's left edge.
static double s_grid(Canvas& c, const std::vector<std::vector<Candy>>& rows, double y, double s) {
	// Rows must be non-empty; n comes from the first row and every row is read to that length. For
	// 6 cells of 36, x0 = (420 - 216) / 2 = 102. The well drawn first is 4 px larger than the
	// cells.
	cairo_t*     cr = c.cr();
	const size_t n = rows[0].size();
	const double x0 = (ARENA_SIZE - s * n) / 2, y0 = y - s / 2;
	c.inset(x0 - 4, y0 - 4, s * n + 8, s * rows.size() + 8, 8, THEME_WELL);
	for (size_t r = 0; r < rows.size(); ++r) {
		for (size_t i = 0; i < n; ++i) {
			// the cells of the arena's well, so that the gap reads as a cell
			double cx = x0 + s * i, cy = y0 + s * r;
			Rgb    base = ((i + r) & 1) ? THEME_WELL.lighter(0.1) : THEME_WELL.lighter(0.04);
			c.roundRect(cx + 1.5, cy + 1.5, s - 3, s - 3, s / 6);
			c.fillVertical(base.lighter(0.08), base.darker(0.1), cy, cy + s);
			cairo_new_path(cr);
			// CANDY_COUNT is the gap marker: the cell stays an empty square of the well.
			if (rows[r][i] != CANDY_COUNT) {
				drawCandy(cr, rows[r][i], cx + s / 2, cy + s / 2, s);
			}
		}
	}
	return x0;
}

// Wraps a single row as a one-row grid, so it returns the same left edge.
static double s_row(Canvas& c, const std::vector<Candy>& row, double y, double s) {
	return s_grid(c, { row }, y, s);
}

// The shaft stops 6 px short of the tip so its round cap does not poke through the head. The
// head's sides are 10 px long at 0.5 rad either side of the shaft.
static void s_arrow(Canvas& c, double x0, double y0, double x1, double y1, const Rgb& col) {
	cairo_t* cr = c.cr();
	double   a = atan2(y1 - y0, x1 - x0);
	cairo_move_to(cr, x0, y0);
	cairo_line_to(cr, x1 - 6 * cos(a), y1 - 6 * sin(a));
	c.setRgb(col);
	cairo_set_line_width(cr, 3);
	cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
	cairo_stroke(cr);
	cairo_move_to(cr, x1, y1);
	cairo_line_to(cr, x1 - 10 * cos(a - 0.5), y1 - 10 * sin(a - 0.5));
	cairo_line_to(cr, x1 - 10 * cos(a + 0.5), y1 - 10 * sin(a + 0.5));
	cairo_close_path(cr);
	cairo_fill(cr);
}

// A green tick when good, or a red cross, on a 12 px disc with a white rim; both marks are stroked
// in white.
static void s_mark(Canvas& c, double x, double y, bool good) {
	cairo_t* cr = c.cr();
	cairo_arc(cr, x, y, 12, 0, 2 * M_PI);
	c.setRgb(good ? Rgb{ 0.2, 0.7, 0.25 } : Rgb{ 0.85, 0.15, 0.15 });
	cairo_fill_preserve(cr);
	c.setRgb({ 1, 1, 1 });
	cairo_set_line_width(cr, 2);
	cairo_stroke(cr);
	cairo_set_line_width(cr, 3);
	cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
	if (good) {
		cairo_move_to(cr, x - 5.5, y + 0.5);
		cairo_line_to(cr, x - 1.5, y + 5);
		cairo_line_to(cr, x + 6, y - 5);
	} else {
		cairo_move_to(cr, x - 5, y - 5);
		cairo_line_to(cr, x + 5, y + 5);
		cairo_move_to(cr, x + 5, y - 5);
		cairo_line_to(cr, x - 5, y + 5);
	}
	cairo_stroke(cr);
}

// Text runs 30 px in from each side, 360 px wide.
static const double TEXT_X = 30, TEXT_W = ARENA_SIZE - 60;
static const double CS = 36; // cell size of the diagrams

// Each paragraph returns the y that places the next diagram or text, so longer wording pushes the
// later parts down.
static void s_infoStart(std::vector<GenFile>& out) {
	Canvas c(ARENA_SIZE, ARENA_SIZE);
	drawScreenFrame(c, "HOW TO PLAY");
	const Candy O = CANDY_ORANGE, E = CANDY_COUNT;
	// a click on the last orange slides it and the two beside it into the gap
	double x0 = s_row(c, { CANDY_PURPLE, O, E, O, O, O }, 98, CS);
	// Runs from the middle of the last cell (5.5 cells) to over the gap (2.3 cells), 12 px below
	// the row, which ends at y 116.
	s_arrow(c, x0 + CS * 5.5, 128, x0 + CS * 2.3, 128, THEME_GOLD);
	drawPointer(c.cr(), x0 + CS * 5.5, 100, 1);
	double y = c.paragraph("Click a candy in the row or column of the empty cell: it and the candies "
						   "between slide one step toward the gap.",
						   TEXT_X, 152, TEXT_W, 18, TA_CENTRE, bodyStyle(13.5));
	x0 = s_row(c, { O, O, O, O, O, O }, y + 20, CS);
	s_mark(c, x0 + CS * 6 + 20, y + 20, true);
	y = c.paragraph("Six of one kind in a row or column burst for points and extra time.", TEXT_X, y + 60, TEXT_W, 18,
					TA_CENTRE, bodyStyle(13.5));
	c.paragraph("Burst the lines TO GO before the timer bar runs out.", TEXT_X, y + 6, TEXT_W, 18, TA_CENTRE,
				bodyStyle(13.5));
	s_unlitStartButton(c, START_X, START_Y);
	addJpeg(out, "info_start.jpg", c);
}

static void s_infoHint(std::vector<GenFile>& out) {
	Canvas c(ARENA_SIZE, ARENA_SIZE);
	drawScreenFrame(c, "HINT");
	const Candy P = CANDY_PURPLE, E = CANDY_COUNT;
	// five purples wait in the top row; the sixth comes up from below
	double x0 = s_grid(
			c, { { P, P, P, P, P, E }, { CANDY_GREEN, CANDY_YELLOW, CANDY_ORANGE, CANDY_GREEN, CANDY_ORANGE, P } }, 96,
			CS);
	// Rises beside the grid from the second row's middle, y 132, to 92, next to the empty
	// top-right cell.
	s_arrow(c, x0 + CS * 6 + 18, 96 + CS, x0 + CS * 6 + 18, 92, THEME_GOLD);
	drawPointer(c.cr(), x0 + CS * 5.5, 96 + CS + 2, 1);
	double y = c.paragraph("Gather five of one kind in a line first, then slide the sixth in to burst it.", TEXT_X, 176,
						   TEXT_W, 18, TA_CENTRE, bodyStyle(13.5));
	y = c.paragraph("A burst row fills up again from above; a burst column fills up from the left.", TEXT_X, y + 8,
					TEXT_W, 18, TA_CENTRE, bodyStyle(13.5));
	c.paragraph("Every burst adds time. The timer bar blinks when less than ten seconds are left.", TEXT_X, y + 8,
				TEXT_W, 18, TA_CENTRE, bodyStyle(13.5));
	s_unlitStartButton(c, START_X, START_Y);
	addJpeg(out, "info_hint.jpg", c);
}

static void s_infoBean(std::vector<GenFile>& out) {
	Canvas c(ARENA_SIZE, ARENA_SIZE);
	drawScreenFrame(c, "BLACK JELLY BEANS");
	const Candy B = CANDY_BLOCKER, R = CANDY_RED, E = CANDY_COUNT;
	// a click on the first red would push the bean toward the gap: refused
	double x0 = s_row(c, { R, R, B, E, R, R }, 98, CS);
	s_arrow(c, x0 + CS * 0.5, 128, x0 + CS * 3.2, 128, THEME_GOLD);
	drawPointer(c.cr(), x0 + CS * 0.5, 100, 1);
	s_mark(c, x0 + CS * 6 + 20, 98, false);
	double y = c.paragraph("A black jelly bean never moves: a slide that would push it is blocked.", TEXT_X, 152,
						   TEXT_W, 18, TA_CENTRE, bodyStyle(13.5));
	x0 = s_row(c, { R, R, B, CANDY_WILD, R, R }, y + 20, CS);
	s_mark(c, x0 + CS * 6 + 20, y + 20, true);
	c.paragraph("It bursts only in a line of one kind of candy that also holds a candy cane.", TEXT_X, y + 60, TEXT_W,
				18, TA_CENTRE, bodyStyle(13.5));
	s_unlitStartButton(c, START_X, START_Y);
	addJpeg(out, "info_blackjellybean.jpg", c);
}

static void s_infoWild(std::vector<GenFile>& out) {
	Canvas c(ARENA_SIZE, ARENA_SIZE);
	drawScreenFrame(c, "CANDY CANES");
	drawCandy(c.cr(), CANDY_WILD, ARENA_SIZE / 2.0, 112, 84);
	double y =
			c.paragraph("A candy cane matches any kind of candy.", TEXT_X, 182, TEXT_W, 18, TA_CENTRE, bodyStyle(14));
	const Candy Y = CANDY_YELLOW;
	double      x0 = s_row(c, { Y, Y, CANDY_WILD, Y, Y, Y }, y + 22, CS);
	s_mark(c, x0 + CS * 6 + 20, y + 22, true);
	c.paragraph("Use it to finish a line that is one candy short.", TEXT_X, y + 64, TEXT_W, 18, TA_CENTRE,
				bodyStyle(13.5));
	s_unlitStartButton(c, START_X, START_Y);
	addJpeg(out, "info_wildcard.jpg", c);
}

// A soft glow behind the candy fades from 45% to clear between radius 10 and 70. The what text is
// joined to a plural verb, so callers pass a plural name.
static void s_infoNew(std::vector<GenFile>& out, const char* file, Candy kind, const char* what) {
	Canvas c(ARENA_SIZE, ARENA_SIZE);
	drawScreenFrame(c, "A NEW CANDY");
	cairo_t* cr = c.cr();
	cairo_arc(cr, ARENA_SIZE / 2.0, 150, 70, 0, 2 * M_PI);
	cairo_pattern_t* p = cairo_pattern_create_radial(ARENA_SIZE / 2.0, 150, 10, ARENA_SIZE / 2.0, 150, 70);
	cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.7, 0.45);
	cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.7, 0);
	cairo_set_source(cr, p);
	cairo_fill(cr);
	cairo_pattern_destroy(p);
	drawCandy(cr, kind, ARENA_SIZE / 2.0, 150, 120);
	c.paragraph(std::string(what) + " now join the board.", TEXT_X, 250, TEXT_W, 20, TA_CENTRE, bodyStyle(15));
	c.paragraph("One more kind to sort: plan your lines with care.", TEXT_X, 300, TEXT_W, 18, TA_CENTRE,
				bodyStyle(13.5));
	s_unlitStartButton(c, START_X, START_Y);
	addJpeg(out, file, c);
}

// The tutorial's captions, one for each step, drawn below the board.
static void s_tutorial(std::vector<GenFile>& out) {
	static const char* steps[6] = {
		"Click the candy under the glowing hand: it slides into the empty space.",
		"Well done! Click the next orange candy to move the gap along the row.",
		"Once more: keep sliding the oranges to the left.",
		"Now click the candy below the gap to complete the row of oranges.",
		"A full row bursts! Click the glowing candy to slide three candies at once.",
		"You are on your own now: burst the lines to go to finish the level.",
	};
	// Six 346 x 76 captions, numbered from 1 in both the heading and the file name, tutorial_1.jpg
	// to tutorial_6.jpg.
	for (int k = 0; k < 6; ++k) {
		Canvas   c(346, 76);
		cairo_t* cr = c.cr();
		cairo_rectangle(cr, 0, 0, 346, 76);
		c.fillVertical(THEME_PANEL.darker(0.3), THEME_PANEL.darker(0.6), 0, 76);
		cairo_new_path(cr);
		c.roundRect(2, 2, 342, 72, 10);
		c.setRgb(THEME_GOLD);
		cairo_set_line_width(cr, 2);
		cairo_stroke(cr);
		char head[32];
		// 32 bytes hold the longest heading, "TUTORIAL  6 / 6", and the name buffer below holds
		// "tutorial_6.jpg".
		snprintf(head, sizeof head, "TUTORIAL  %d / 6", k + 1);
		c.text(head, 173, 20, TA_CENTRE, labelStyle(12));
		c.paragraph(steps[k], 14, 40, 318, 17, TA_CENTRE, bodyStyle(13));
		char name[20];
		snprintf(name, sizeof name, "tutorial_%d.jpg", k + 1);
		addJpeg(out, name, c);
	}
}

// Files are appended to out in this call order.
void genScreenPictures(std::vector<GenFile>& out) {
	s_background(out);
	s_arena(out);
	s_pause(out);
	s_loading(out);
	s_infoStart(out);
	s_infoHint(out);
	s_infoBean(out);
	s_infoWild(out);
	s_infoNew(out, "info_red.jpg", CANDY_RED, "Red hearts");
	s_infoNew(out, "info_green.jpg", CANDY_GREEN, "Green triangles");
	s_infoNew(out, "info_blue.jpg", CANDY_BLUE, "Blue gems");
	s_tutorial(out);
}
