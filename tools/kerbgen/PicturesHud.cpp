// The HUD's pictures: digits and comma, the 8 x 12 text font, the timer bar
// and its bites, the state banners, the cursor, the tutorial hand and the
// loading bar.
#include <cmath>

#include "tools/kerbgen/Encoders.h"
#include "tools/kerbgen/Pictures.h"

static const int DIGIT_W = 16, DIGIT_H = 18;   // on the HUD's 18 px step, inside its 18 px rows
static const int COMMA_W = 10, COMMA_H = 15;   // drawn 3 px below the digits' top
static const int GLYPH_W = 8, GLYPH_H = 12;    // text font cells, 16 a row from code 16
static const int TIMER_W = 360, TIMER_H = 18;
static const int BITE_W = 18;

// Draws s centred by its ink inside a w-wide canvas, baseline at y.
static void s_inkCentred(Canvas& c, const std::string& s, double y, const TextStyle& st) {
	cairo_t* cr = c.cr();
	cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
	cairo_set_font_size(cr, st.size);
	cairo_text_extents_t e;
	cairo_text_extents(cr, s.c_str(), &e);
	double x = (c.width() - e.width) / 2 - e.x_bearing;
	c.text(s, x, y, TA_LEFT, st);
}

// The largest size up to want at which s fits into width.
static double s_fitSize(Canvas& c, const std::string& s, double want, double width, TextStyle st) {
	st.size = want;
	while (st.size > 6 && c.textWidth(s, st) + 2 * st.edgeW + st.shadow > width) {
		st.size -= 0.5;
	}
	return st.size;
}

static TextStyle s_digitStyle() {
	TextStyle st;
	st.size = 19;
	st.top = { 1, 1, 0.92 };
	st.bottom = { 1, 0.78, 0.2 };
	st.edge = THEME_INK;
	st.edgeW = 1.6;
	return st;
}

static void s_digits(std::vector<GenFile>& out) {
	static const char* names[10] = { "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine" };
	for (int d = 0; d < 10; ++d) {
		Canvas c(DIGIT_W, DIGIT_H);
		s_inkCentred(c, std::string(1, char('0' + d)), 16, s_digitStyle());
		addTga(out, std::string("font_") + names[d] + ".tga", c);
	}
	// The comma's top sits 3 px below the digits', so its mark lands on
	// their baseline.
	Canvas c(COMMA_W, COMMA_H);
	s_inkCentred(c, ",", 16 - 3 - 1, s_digitStyle());
	addTga(out, "font_comma.tga", c);
}

// The text font: light glyphs with a one-pixel dark edge, because the
// renderer draws the sheet's own colours.
static void s_fontSheet(std::vector<GenFile>& out) {
	const int cols = 16, rows = (128 - 16) / 16;
	const int w = cols * GLYPH_W, h = rows * GLYPH_H;
	cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
	cairo_t* cr = cairo_create(mask);
	cairo_font_options_t* fo = cairo_font_options_create();
	// Crisp one-bit glyphs: at 8 x 12 pixels grey edges would only blur
	// into the dark outline.
	cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
	cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_FULL);
	cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_ON);
	cairo_set_font_options(cr, fo);
	cairo_font_options_destroy(fo);
	cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
	// slightly narrowed, so that wide letters keep a pixel for their edge
	cairo_matrix_t fm;
	cairo_matrix_init_scale(&fm, 11 * 0.95, 11);
	cairo_set_font_matrix(cr, &fm);
	cairo_set_source_rgba(cr, 0, 0, 0, 1);
	for (int code = 33; code < 127; ++code) {
		char s[2] = { char(code), 0 };
		int cx = (code % 16) * GLYPH_W, cy = (code / 16 - 1) * GLYPH_H;
		cairo_save(cr);
		cairo_rectangle(cr, cx + 1, cy, GLYPH_W - 2, GLYPH_H);
		cairo_clip(cr);
		cairo_move_to(cr, cx + 1, cy + 9);
		cairo_show_text(cr, s);
		cairo_restore(cr);
	}
	cairo_destroy(cr);
	cairo_surface_flush(mask);
	const uint8_t* m = cairo_image_surface_get_data(mask);
	const int ms = cairo_image_surface_get_stride(mask);

	Canvas sheet(w, h);
	cairo_surface_flush(sheet.surface());
	uint8_t* px = cairo_image_surface_get_data(sheet.surface());
	const int ps = cairo_image_surface_get_stride(sheet.surface());
	const Rgb ink = { 1.0, 0.97, 0.86 }, edge = { 0.12, 0.03, 0.10 };
	for (int y = 0; y < h; ++y) {
		for (int x = 0; x < w; ++x) {
			// the edge: the glyph grown by one pixel, never across its cell
			int x0 = x - x % GLYPH_W, y0 = y - y % GLYPH_H;
			unsigned grown = 0;
			for (int dy = -1; dy <= 1; ++dy) {
				for (int dx = -1; dx <= 1; ++dx) {
					int sx = x + dx, sy = y + dy;
					if (sx < x0 || sx >= x0 + GLYPH_W || sy < y0 || sy >= y0 + GLYPH_H) {
						continue;
					}
					unsigned v = m[sy * ms + sx];
					grown = v > grown ? v : grown;
				}
			}
			double ga = m[y * ms + x] / 255.0, ea = grown / 255.0;
			double a = ga + ea * (1 - ga);
			double r = 0, g = 0, b = 0;
			if (a > 0) {
				r = (ink.r * ga + edge.r * ea * (1 - ga)) / a;
				g = (ink.g * ga + edge.g * ea * (1 - ga)) / a;
				b = (ink.b * ga + edge.b * ea * (1 - ga)) / a;
			}
			uint32_t A = uint32_t(lround(a * 255));
			uint32_t R = uint32_t(lround(r * A)), G = uint32_t(lround(g * A)), B = uint32_t(lround(b * A));
			reinterpret_cast<uint32_t*>(px + y * ps)[x] = (A << 24) | (R << 16) | (G << 8) | B;
		}
	}
	cairo_surface_mark_dirty(sheet.surface());
	cairo_surface_destroy(mask);
	addTga(out, "font.tga", sheet);
}

// A striped candy stick filling the canvas.
static void s_candyStick(Canvas& c, const Rgb& body, const Rgb& stripe) {
	cairo_t* cr = c.cr();
	const double w = c.width(), h = c.height();
	cairo_new_path(cr);
	c.roundRect(0.5, 0.5, w - 1, h - 1, h / 2 - 0.5);
	cairo_save(cr);
	cairo_clip_preserve(cr);
	c.fillVertical(body.lighter(0.3), body.darker(0.2), 0, h);
	cairo_new_path(cr);
	for (double x = -h; x < w + h; x += 14) {
		cairo_move_to(cr, x, h);
		cairo_line_to(cr, x + h, 0);
		cairo_line_to(cr, x + h + 6, 0);
		cairo_line_to(cr, x + 6, h);
		cairo_close_path(cr);
	}
	c.setRgb(stripe, 0.8);
	cairo_fill(cr);
	cairo_rectangle(cr, 0, 2, w, h * 0.35);
	c.sheen(1, h * 0.45, 0.65, 0);
	cairo_restore(cr);
	c.roundRect(0.5, 0.5, w - 1, h - 1, h / 2 - 0.5);
	c.setRgb(body.darker(0.6));
	cairo_set_line_width(cr, 1);
	cairo_stroke(cr);
}

static void s_timer(std::vector<GenFile>& out) {
	Canvas bar(TIMER_W, TIMER_H);
	s_candyStick(bar, hexRgb(0xF0407A), { 1, 0.95, 0.95 });
	addTga(out, "timer.tga", bar);

	// The bitten end of the stick, in three shapes that alternate as time
	// runs out; each starts flush with the bar's cut.
	for (int k = 0; k < 3; ++k) {
		Canvas c(BITE_W, TIMER_H);
		cairo_t* cr = c.cr();
		const double h = TIMER_H;
		cairo_move_to(cr, 0, 0.5);
		cairo_line_to(cr, 7, 0.5);
		// scalloped bite marks
		const double bumps[3][3] = { { 3.5, 8.5, 5.0 }, { 6.0, 3.0, 7.0 }, { 4.5, 6.5, 3.5 } };
		for (int i = 0; i < 3; ++i) {
			double y0 = i * h / 3, y1 = (i + 1) * h / 3;
			cairo_curve_to(cr, 7 + bumps[k][i], y0 + 1, 7 + bumps[k][i], y1 - 1, 7, y1 - (i == 2 ? 0.5 : 0));
		}
		cairo_line_to(cr, 0, h - 0.5);
		cairo_close_path(cr);
		cairo_save(cr);
		cairo_clip_preserve(cr);
		Rgb body = hexRgb(0xF0407A);
		c.fillVertical(body.lighter(0.45), body.darker(0.1), 0, h);
		cairo_restore(cr);
		c.setRgb(body.darker(0.6));
		cairo_set_line_width(cr, 1);
		cairo_stroke(cr);
		// crumbs
		const double crumbs[3][4] = { { 15, 4, 13, 13 }, { 14, 10, 16, 15 }, { 16, 6, 13, 2 } };
		for (int i = 0; i < 2; ++i) {
			cairo_arc(cr, crumbs[k][2 * i], crumbs[k][2 * i + 1], 1.3, 0, 2 * M_PI);
			c.setRgb({ 1, 0.8, 0.85 });
			cairo_fill(cr);
		}
		char name[16];
		snprintf(name, sizeof name, "bites%02d.tga", k);
		addTga(out, name, c);
	}
}

// A golden word; baseline is where the digits drawn beside or below it
// have theirs.
static void s_banner(std::vector<GenFile>& out, const char* name, const std::string& text, int w, int h,
                     double baseline) {
	Canvas c(w, h);
	TextStyle st = titleStyle(24);
	st.size = s_fitSize(c, text, 24, w, st);
	c.text(text, (w - st.shadow) / 2, baseline, TA_CENTRE, st);
	addTga(out, name, c);
}

static void s_cursor(std::vector<GenFile>& out) {
	Canvas c(20, 26);
	// The hot spot is the top-left pixel: the arrow's tip sits there.
	drawPointer(c.cr(), 0, 0, 1);
	addTga(out, "cursor.tga", c);
}

// The pointing hand of the tutorial. It is added onto the screen, so it is
// light on nothing; its fingertip is 11 px right of and 12 px below the
// corner of the cell it points at (the picture sits 49 px left of and 56 px
// above that corner).
static void s_hand(std::vector<GenFile>& out) {
	Canvas c(72, 80);
	cairo_t* cr = c.cr();
	const double s = 1.4;
	const double tipX = 60, tipY = 68;
	cairo_translate(cr, tipX - 18.4 * s, tipY - 18.4 * s);
	cairo_scale(cr, s, s);
	cairo_rotate(cr, 3 * M_PI / 4);
	// pointing up in this frame; the rotation turns it toward the lower right
	cairo_new_path(cr);
	c.roundRect(-3.6, -26, 7.2, 30, 3.6);      // index finger
	c.roundRect(-10, -6, 20, 22, 6);          // palm and folded fingers
	c.roundRect(-15, -3, 8, 13, 4);           // thumb
	c.roundRect(-6.5, 12, 13, 12, 3);         // wrist
	cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
	for (int i = 4; i >= 1; --i) {
		cairo_set_line_width(cr, i * 2.0 + 1.5);
		c.setRgb({ 1, 0.85, 0.35 }, 0.12);
		cairo_stroke_preserve(cr);
	}
	// Added light cannot darken, so the shape is told by a bright rim
	// around a dimmer, warm inside.
	c.setRgb({ 0.55, 0.42, 0.2 });
	cairo_fill_preserve(cr);
	c.setRgb({ 1, 0.97, 0.8 });
	cairo_set_line_width(cr, 1.6);
	cairo_stroke(cr);
	// folded fingers
	for (int i = 0; i < 3; ++i) {
		cairo_move_to(cr, 10, -1 + i * 5.5);
		cairo_line_to(cr, 2.5, -1 + i * 5.5);
	}
	cairo_set_line_width(cr, 1.2);
	cairo_stroke(cr);
	addTga(out, "tutorial_hand.tga", c);
}

static void s_progress(std::vector<GenFile>& out) {
	Canvas c(514, 22);
	s_candyStick(c, hexRgb(0xF7A21B), { 1, 0.97, 0.85 });
	addTga(out, "progress.tga", c);
}

void genHudPictures(std::vector<GenFile>& out) {
	s_digits(out);
	s_fontSheet(out);
	s_timer(out);
	s_banner(out, "level.tga", "LEVEL", 92, 22, 16);
	s_banner(out, "time_bonus.tga", "TIME BONUS", 164, 34, 26);
	s_banner(out, "startlevel_bonus.tga", "START BONUS", 180, 34, 26);
	s_cursor(out);
	s_hand(out);
	s_progress(out);
}
