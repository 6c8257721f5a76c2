/*
 * Defines the three shared text styles and the common widgets: buttons, the pointer and the framed
 * screen background. All of them are drawn onto a Canvas or a cairo context. genPictures passes
 * one output list to each picture group in a fixed order, then releases cairo's and fontconfig's
 * static caches.
 */
#include "tools/kerbgen/Pictures.h"

#include <fontconfig/fontconfig.h>

TextStyle titleStyle(double size) {
	TextStyle st;
	st.size = size;
	st.top = { 1.0, 0.95, 0.55 };
	st.bottom = { 1.0, 0.62, 0.12 };
	st.edge = THEME_INK;
	// The outline and shadow grow with the size, e.g. size 32 gives edgeW 3.67 and shadow 3.29.
	st.edgeW = size / 12 + 1;
	st.shadow = size / 14 + 1;
	return st;
}

TextStyle bodyStyle(double size) {
	TextStyle st;
	st.size = size;
	st.bold = true;
	st.top = THEME_CREAM;
	st.bottom = THEME_CREAM.darker(0.08);
	st.edgeW = 0;
	return st;
}

TextStyle labelStyle(double size) {
	TextStyle st;
	st.size = size;
	st.top = { 1, 1, 1 };
	st.bottom = { 0.95, 0.88, 1.0 };
	st.edge = THEME_INK;
	// e.g. size 20 gives an outline of 2.6.
	st.edgeW = size / 10 + 0.6;
	return st;
}

void drawButton(Canvas& c, const std::string& label, bool lit, double fontSize, const Rgb& body) {
	const double w = c.width(), h = c.height();
	cairo_t*     cr = c.cr();
	if (lit) {
		// the glow stays inside the picture, so normal and lit share one size
		for (int i = 3; i >= 1; --i) {
			c.roundRect(i * 0.5, i * 0.5, w - i, h - i, h / 2);
			c.setRgb(THEME_GOLD, 0.22);
			cairo_fill(cr);
		}
	}
	Rgb b = lit ? body.lighter(0.3) : body;
	// The plate is inset 2 pixels, and a radius of half its height makes a pill.
	c.plate(2, 2, w - 4, h - 4, (h - 4) / 2, b, 2);
	TextStyle st = labelStyle(fontSize);
	if (lit) {
		st.top = { 1, 1, 0.8 };
		st.bottom = THEME_GOLD;
	}
	// e.g. h=40 and font 20 put the baseline at 27.2, which roughly centres the glyphs.
	double base = h / 2 + fontSize * 0.36;
	c.text(label, w / 2, base, TA_CENTRE, st);
}

void drawPointer(cairo_t* cr, double x, double y, double scale) {
	cairo_save(cr);
	cairo_translate(cr, x, y);
	cairo_scale(cr, scale, scale);
	// The 0.8 offset keeps the half of the 1.5-unit outline that lies outside the shape from
	// reaching left of or above (x, y).
	cairo_move_to(cr, 0.8, 0.8);
	cairo_line_to(cr, 0.8, 20);
	cairo_line_to(cr, 5.5, 15.5);
	cairo_line_to(cr, 9, 24);
	cairo_line_to(cr, 12.5, 22.5);
	cairo_line_to(cr, 9, 14.5);
	cairo_line_to(cr, 15, 14.5);
	cairo_close_path(cr);
	cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
	cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 24);
	cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
	cairo_pattern_add_color_stop_rgb(p, 1, 1, 0.8, 0.9);
	cairo_set_source(cr, p);
	cairo_fill_preserve(cr);
	cairo_pattern_destroy(p);
	cairo_set_source_rgb(cr, THEME_INK.r, THEME_INK.g, THEME_INK.b);
	cairo_set_line_width(cr, 1.5);
	cairo_stroke(cr);
	cairo_restore(cr);
}

void drawScreenFrame(Canvas& c, const std::string& title) {
	const double w = c.width(), h = c.height();
	cairo_t*     cr = c.cr();
	cairo_rectangle(cr, 0, 0, w, h);
	c.fillVertical(THEME_SKY_TOP.lighter(0.05), THEME_SKY_BOTTOM, 0, h);
	// fillVertical kept the sky rectangle, so the path must be cleared; otherwise the panel would
	// be filled together with it.
	cairo_new_path(cr);
	c.roundRect(4, 4, w - 8, h - 8, 18);
	// The gold border stroke then consumes the path that this fill kept.
	c.fillVertical(THEME_PANEL.darker(0.1), THEME_PANEL.darker(0.55), 0, h);
	c.setRgb(THEME_GOLD, 0.9);
	cairo_set_line_width(cr, 3);
	cairo_stroke(cr);
	c.roundRect(9, 9, w - 18, h - 18, 14);
	c.setRgb(THEME_BUTTON_LIT, 0.5);
	cairo_set_line_width(cr, 1.5);
	cairo_stroke(cr);
	if (!title.empty()) {
		// The title baseline is fixed at 50 pixels, whatever the canvas height.
		c.text(title, w / 2, 50, TA_CENTRE, titleStyle(32));
	}
}

void genPictures(std::vector<GenFile>& out) {
	genScreenPictures(out);
	genHudPictures(out);
	genTilePictures(out);
	genPanelPictures(out);
	genDialogPictures(out);
	// Hand back the font caches cairo and fontconfig keep for the process,
	// so that the leak checker of the sanitizer build sees a clean exit.
	cairo_debug_reset_static_data();
	FcFini();
}
