// The side panel's buttons (normal and lit, one size per pair), the
// click-to-continue button of the info screens and the maker's logo.
#include <cmath>

#include "tools/kerbgen/CandyArt.h"
#include "tools/kerbgen/Encoders.h"
#include "tools/kerbgen/Pictures.h"

#ifndef TX_COMPANY_NAME
// The name drawn on the logo when the build does not define TX_COMPANY_NAME; s_logo shrinks
// whatever name it gets until it fits.
#define TX_COMPANY_NAME "Tumblix Makers"
#endif

// SYM_NONE makes s_symbol return without drawing, so a button can carry a label alone.
enum Symbol { SYM_NONE, SYM_PAUSE, SYM_PLAY, SYM_GEAR, SYM_STAR, SYM_RESTART, SYM_EXIT };

// Strokes the current path as a light line with a dark edge.
static void s_edgedStroke(cairo_t* cr, double width, const Rgb& ink) {
	// The dark pass is 1.8 times as wide as the light one, so 0.4 of the width shows as an edge on
	// each side; stroke_preserve keeps the path for the light pass, and the final stroke clears
	// it.
	cairo_set_line_width(cr, width * 1.8);
	cairo_set_source_rgb(cr, THEME_INK.r, THEME_INK.g, THEME_INK.b);
	cairo_stroke_preserve(cr);
	cairo_set_line_width(cr, width);
	cairo_set_source_rgb(cr, ink.r, ink.g, ink.b);
	cairo_stroke(cr);
}

// Draws in a frame moved to (cx, cy), with r as the half-height. Filled shapes break out of the
// switch into the shared outline-and-fill at the end. RESTART strokes its arc at once and leaves
// only the arrowhead for that fill. EXIT strokes and returns early. Every exit path restores the
// saved state.
static void s_symbol(cairo_t* cr, Symbol sym, double cx, double cy, double r, const Rgb& ink) {
	cairo_save(cr);
	cairo_translate(cr, cx, cy);
	cairo_new_path(cr);
	switch (sym) {
		case SYM_PAUSE:
			cairo_rectangle(cr, -r * 0.7, -r, r * 0.5, 2 * r);
			cairo_rectangle(cr, r * 0.2, -r, r * 0.5, 2 * r);
			break;
		case SYM_PLAY:
			cairo_move_to(cr, -r * 0.6, -r);
			cairo_line_to(cr, r * 0.9, 0);
			cairo_line_to(cr, -r * 0.6, r);
			cairo_close_path(cr);
			break;
		case SYM_GEAR:
			// Eight bars 0.44r wide and 2r long through the centre, turned 45 degrees apart, form
			// the teeth.
			for (int i = 0; i < 8; ++i) {
				cairo_save(cr);
				cairo_rotate(cr, i * M_PI / 4);
				cairo_rectangle(cr, -r * 0.22, -r, r * 0.44, 2 * r);
				cairo_restore(cr);
			}
			// Starts a new sub-path so that cairo_arc does not join the hub circle to the last bar
			// with a line.
			cairo_new_sub_path(cr);
			cairo_arc(cr, 0, 0, r * 0.72, 0, 2 * M_PI);
			break;
		case SYM_STAR:
			for (int i = 0; i < 10; ++i) {
				// Ten points 36 degrees apart from the top, even ones at 1.1r and odd ones at
				// 0.45r. For example, i = 1 lies at -54 degrees on the inner radius.
				double a = -M_PI / 2 + i * M_PI / 5, rr = (i & 1) ? r * 0.45 : r * 1.1;
				if (i == 0) {
					cairo_move_to(cr, rr * cos(a), rr * sin(a));
				} else {
					cairo_line_to(cr, rr * cos(a), rr * sin(a));
				}
			}
			cairo_close_path(cr);
			break;
		case SYM_RESTART:
			// The sweep from -0.35 pi to 1.35 pi leaves a 0.3 pi opening at the upper right, where
			// the triangle below forms the arrowhead.
			cairo_arc(cr, 0, 0, r * 0.8, -M_PI * 0.35, M_PI * 1.35);
			s_edgedStroke(cr, r * 0.23, ink);
			cairo_move_to(cr, r * 0.25, -r * 1.0);
			cairo_line_to(cr, r * 1.05, -r * 0.85);
			cairo_line_to(cr, r * 0.6, -r * 0.15);
			cairo_close_path(cr);
			break;
		case SYM_EXIT:
			cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
			cairo_move_to(cr, -r * 0.7, -r * 0.7);
			cairo_line_to(cr, r * 0.7, r * 0.7);
			cairo_move_to(cr, r * 0.7, -r * 0.7);
			cairo_line_to(cr, -r * 0.7, r * 0.7);
			s_edgedStroke(cr, r * 0.34, ink);
			cairo_restore(cr);
			return;
		case SYM_NONE: cairo_restore(cr); return;
	}
	// Shared finish: a 2.2 px dark outline first, then the ink fill over it, using the even-odd
	// rule.
	cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
	cairo_set_source_rgb(cr, THEME_INK.r, THEME_INK.g, THEME_INK.b);
	cairo_set_line_width(cr, 2.2);
	cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
	cairo_stroke_preserve(cr);
	cairo_set_source_rgb(cr, ink.r, ink.g, ink.b);
	cairo_fill(cr);
	cairo_restore(cr);
}

struct PanelButton {
	const char* file; // normal picture; the lit one adds "_lit"
	const char* label;
	Symbol      symbol;
	int         w, h;
	double      fontSize;
};

// Sizes: each button fits between its place and the next button's, all
// centred on the panel's axis at x = 540.
static const PanelButton s_buttons[] = {
	{ "icon_pause", "PAUSE", SYM_PAUSE, 176, 30, 16 },
	{ "icon_resume", "RESUME", SYM_PLAY, 176, 30, 16 },
	{ "icon_options", "OPTIONS", SYM_GEAR, 134, 26, 14 },
	{ "icon_highscores", "HIGH SCORES", SYM_STAR, 178, 40, 16 },
	{ "icon_restart", "RESTART", SYM_RESTART, 140, 24, 13 },
	{ "icon_exit", "EXIT", SYM_EXIT, 72, 30, 14 },
};

// Centres symbol and label as one group: a 2r-wide symbol, a 6 px gap, then the text. For PAUSE at
// size 16, r = 6.72, so the group is tw + 19.44 wide. On a 30 px button the baseline sits at 15 +
// 5.76.
static void s_panelButton(std::vector<GenFile>& out, const PanelButton& b, bool lit) {
	Canvas c(b.w, b.h);
	drawButton(c, "", lit, b.fontSize);
	TextStyle st = labelStyle(b.fontSize);
	if (lit) {
		st.top = { 1, 1, 0.8 };
		st.bottom = THEME_GOLD;
	}
	double r = b.fontSize * 0.42;
	double tw = c.textWidth(b.label, st);
	double total = tw + 2 * r + 6;
	double x0 = (b.w - total) / 2;
	s_symbol(c.cr(), b.symbol, x0 + r, b.h / 2.0, r, lit ? Rgb{ 1, 0.95, 0.6 } : Rgb{ 1, 1, 1 });
	c.text(b.label, x0 + 2 * r + 6, b.h / 2.0 + b.fontSize * 0.36, TA_LEFT, st);
	addTga(out, std::string(b.file) + (lit ? "_lit" : "") + ".tga", c);
}

// The maker's logo: a candy and the maker's name, linking to its web page.
static void s_logo(std::vector<GenFile>& out, bool lit) {
	Canvas   c(210, 34);
	cairo_t* cr = c.cr();
	if (lit) {
		c.roundRect(1, 1, 208, 32, 14);
		c.setRgb(THEME_GOLD, 0.25);
		cairo_fill(cr);
	}
	drawCandy(cr, CANDY_PEPPERMINT, 20, 17, 34);
	TextStyle st = labelStyle(15);
	if (lit) {
		st.top = { 1, 1, 0.8 };
		st.bottom = THEME_GOLD;
	}
	std::string name = TX_COMPANY_NAME;
	// Shrinks in 0.5 steps until the name fits the 165 px after the candy, stopping at size 8 even
	// if it still does not fit.
	while (st.size > 8 && c.textWidth(name, st) > 165) {
		st.size -= 0.5;
	}
	c.text(name, 40, 22, TA_LEFT, st);
	addTga(out, lit ? "logo_lit.tga" : "logo.tga", c);
}

// Each panel button gives two files, the normal one before the lit one.
void genPanelPictures(std::vector<GenFile>& out) {
	for (const PanelButton& b : s_buttons) {
		s_panelButton(out, b, false);
		s_panelButton(out, b, true);
	}
	// Only the lit form: the info screens carry the normal one in their art.
	Canvas start(238, 40);
	drawButton(start, "CLICK TO CONTINUE", true, 17);
	addTga(out, "icon_click_to_start_lit.tga", start);
	s_logo(out, false);
	s_logo(out, true);
}
