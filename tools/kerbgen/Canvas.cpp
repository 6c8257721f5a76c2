/*
 * Wraps one cairo ARGB32 surface and its context, and builds the shared shapes and text on top of
 * plain cairo paths. Path helpers such as roundRect only add a sub-path. fillVertical then paints
 * that path and keeps it for a following stroke, while sheen paints it and consumes it. plate and
 * inset combine these steps inside cairo_save/restore. text and paragraph select the font before
 * measuring, so widths always match the glyphs drawn. straightBgra turns the finished
 * premultiplied surface into straight-alpha bytes.
 */
#include "tools/kerbgen/Canvas.h"

#include <cmath>

Rgb hexRgb(uint32_t rgb) {
	// Each 8-bit channel maps onto 0..1, e.g. 0xFF8000 gives {1, 0.502, 0}.
	return { ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0 };
}

Canvas::Canvas(int width, int height) : m_width(width), m_height(height) {
	// The canvas owns both the surface and the context and releases them in its destructor;
	// copying is deleted so that neither is released twice.
	m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
	m_cr = cairo_create(m_surface);
	// Fixed font options, so that the pictures do not depend on the desktop's
	// font configuration.
	cairo_font_options_t* fo = cairo_font_options_create();
	cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
	cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_SLIGHT);
	cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_ON);
	cairo_set_font_options(m_cr, fo);
	cairo_font_options_destroy(fo);
}

Canvas::~Canvas() {
	// The context is destroyed before the surface it draws on.
	cairo_destroy(m_cr);
	cairo_surface_destroy(m_surface);
}

std::vector<uint8_t> Canvas::straightBgra() const {
	// Flushing makes pending drawing reach the pixel memory before it is read.
	cairo_surface_flush(m_surface);
	const uint8_t*       src = cairo_image_surface_get_data(m_surface);
	int                  stride = cairo_image_surface_get_stride(m_surface);
	// The output is packed at width*4 bytes a row, while cairo's stride may be wider, so source
	// rows are addressed through the stride.
	std::vector<uint8_t> out(size_t(m_width) * m_height * 4);
	for (int y = 0; y < m_height; ++y) {
		// cairo keeps native-endian premultiplied ARGB words.
		const uint32_t* row = reinterpret_cast<const uint32_t*>(src + size_t(y) * stride);
		uint8_t*        o = &out[size_t(y) * m_width * 4];
		for (int x = 0; x < m_width; ++x, o += 4) {
			uint32_t p = row[x];
			unsigned a = p >> 24;
			unsigned r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
			// Fully transparent pixels get black colour, since a premultiplied zero alpha carries
			// no colour and dividing by it is impossible.
			if (a == 0) {
				r = g = b = 0;
			} else if (a != 255) {
				// Un-premultiply with rounding, e.g. a=128 and stored r=64 give (64*255+64)/128 =
				// 128.
				r = (r * 255 + a / 2) / a;
				g = (g * 255 + a / 2) / a;
				b = (b * 255 + a / 2) / a;
				// This guards against a stored channel above its alpha, which would give more than
				// 255.
				r = r > 255 ? 255 : r;
				g = g > 255 ? 255 : g;
				b = b > 255 ? 255 : b;
			}
			// The bytes are written as B, G, R, A whatever the machine's endianness.
			o[0] = uint8_t(b);
			o[1] = uint8_t(g);
			o[2] = uint8_t(r);
			o[3] = uint8_t(a);
		}
	}
	return out;
}

void Canvas::roundRect(double x, double y, double w, double h, double r) {
	// The radius is capped at half the shorter side, so a 40 x 20 rectangle with r=18 uses r=10
	// and becomes a pill.
	r = std::fmin(r, std::fmin(w, h) / 2);
	// A new sub-path keeps the first arc from being joined to any current point. The corners then
	// run clockwise from the top right.
	cairo_new_sub_path(m_cr);
	cairo_arc(m_cr, x + w - r, y + r, r, -M_PI / 2, 0);
	cairo_arc(m_cr, x + w - r, y + h - r, r, 0, M_PI / 2);
	cairo_arc(m_cr, x + r, y + h - r, r, M_PI / 2, M_PI);
	cairo_arc(m_cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
	cairo_close_path(m_cr);
}

void Canvas::setRgb(const Rgb& c, double alpha) {
	cairo_set_source_rgba(m_cr, c.r, c.g, c.b, alpha);
}

void Canvas::fillVertical(const Rgb& top, const Rgb& bottom, double y0, double y1, double alpha) {
	// The gradient spans y0..y1 in user space rather than the path's box; outside that range
	// cairo's default pad extend repeats the end colours.
	cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
	cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
	cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
	cairo_set_source(m_cr, p);
	// Preserving the path lets callers stroke the same outline afterwards.
	cairo_fill_preserve(m_cr);
	cairo_pattern_destroy(p);
}

void Canvas::plate(double x, double y, double w, double h, double r, const Rgb& body, double rim) {
	cairo_t* c = m_cr;
	cairo_save(c);
	// soft shadow below
	roundRect(x + 1, y + 2, w - 1, h - 1, r);
	setRgb({ 0, 0, 0 }, 0.35);
	cairo_fill(c);
	// Insetting by half the rim keeps the centred rim stroke inside the plate's box, so its outer
	// edge falls at x and x+w-1.
	roundRect(x + rim / 2, y + rim / 2, w - rim - 1, h - rim - 1, r);
	fillVertical(body.lighter(0.35), body.darker(0.25), y, y + h);
	setRgb(body.darker(0.55));
	cairo_set_line_width(c, rim);
	// The stroke uses the path that fillVertical kept.
	cairo_stroke(c);
	// sheen over the upper half
	roundRect(x + rim + 1, y + rim + 1, w - 2 * rim - 3, (h - 2 * rim) * 0.45, r * 0.7);
	sheen(y + rim, y + h * 0.5, 0.55, 0.05);
	cairo_restore(c);
}

void Canvas::sheen(double y0, double y1, double alpha0, double alpha1) {
	cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
	cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha0);
	cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, alpha1);
	cairo_set_source(m_cr, p);
	cairo_fill(m_cr);
	cairo_pattern_destroy(p);
}

void Canvas::inset(double x, double y, double w, double h, double r, const Rgb& base) {
	cairo_t* c = m_cr;
	cairo_save(c);
	roundRect(x, y, w, h, r);
	fillVertical(base.darker(0.5), base.darker(0.2), y, y + h);
	cairo_set_line_width(c, 1.5);
	setRgb(base.lighter(0.35), 0.8);
	cairo_stroke(c);
	roundRect(x + 1.5, y + 1.5, w - 3, h - 3, r);
	setRgb({ 0, 0, 0 }, 0.35);
	cairo_set_line_width(c, 1);
	cairo_stroke(c);
	cairo_restore(c);
}

void Canvas::m_selectFont(const TextStyle& st) {
	cairo_select_font_face(m_cr, st.mono ? "DejaVu Sans Mono" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
						   st.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
	cairo_set_font_size(m_cr, st.size);
}

double Canvas::textWidth(const std::string& s, const TextStyle& st) {
	m_selectFont(st);
	cairo_text_extents_t e;
	cairo_text_extents(m_cr, s.c_str(), &e);
	// The advance is used rather than the ink box, so spaces count and adjacent pieces line up.
	return e.x_advance;
}

void Canvas::text(const std::string& s, double x, double y, TextAlign align, const TextStyle& st) {
	cairo_t* c = m_cr;
	cairo_save(c);
	double w = textWidth(s, st);
	if (align == TA_CENTRE) {
		x -= w / 2;
	} else if (align == TA_RIGHT) {
		x -= w;
	}
	// The shadow is filled first so the outline and the body cover it.
	if (st.shadow > 0) {
		cairo_move_to(c, x + st.shadow, y + st.shadow);
		cairo_text_path(c, s.c_str());
		setRgb({ 0, 0, 0 }, 0.45);
		cairo_fill(c);
	}
	cairo_move_to(c, x, y);
	cairo_text_path(c, s.c_str());
	if (st.edgeW > 0) {
		setRgb(st.edge);
		// The stroke is centred and the fill that follows covers its inner half, so doubling the
		// width leaves a visible outline of edgeW.
		cairo_set_line_width(c, st.edgeW * 2);
		cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
		cairo_stroke_preserve(c);
	}
	// For size 32 the gradient runs from y-24 to the baseline; parts of glyphs above that range
	// keep the top colour.
	cairo_pattern_t* p = cairo_pattern_create_linear(0, y - st.size * 0.75, 0, y);
	cairo_pattern_add_color_stop_rgb(p, 0, st.top.r, st.top.g, st.top.b);
	cairo_pattern_add_color_stop_rgb(p, 1, st.bottom.r, st.bottom.g, st.bottom.b);
	cairo_set_source(c, p);
	cairo_fill(c);
	cairo_pattern_destroy(p);
	cairo_restore(c);
}

// A word joins the line while the line stays within w; otherwise the line is drawn and the word
// starts a new one. A single word wider than w stays on a line of its own, unbroken.
double Canvas::paragraph(const std::string& s, double x, double y, double w, double lineStep, TextAlign align,
						 const TextStyle& st) {
	std::string line, word;
	// y advances even for an empty line, so two newlines in a row leave a blank step.
	auto        flush = [&]() {
        if (!line.empty()) {
            text(line, align == TA_CENTRE ? x + w / 2 : (align == TA_RIGHT ? x + w : x), y, align, st);
        }
        y += lineStep;
        line.clear();
	};
	// Running one place past the end with a space places the last word without a special case.
	for (size_t i = 0; i <= s.size(); ++i) {
		char ch = i < s.size() ? s[i] : ' ';
		if (ch != ' ' && ch != '\n') {
			word += ch;
			continue;
		}
		if (!word.empty()) {
			std::string tryLine = line.empty() ? word : line + " " + word;
			if (!line.empty() && textWidth(tryLine, st) > w) {
				flush();
				line = word;
			} else {
				line = tryLine;
			}
			word.clear();
		}
		if (ch == '\n') {
			flush();
		}
	}
	if (!line.empty()) {
		flush();
	}
	// e.g. three lines from y=100 with step 20 return 160.
	return y;
}

void Canvas::paint(const Canvas& other, double x, double y, double s, double alpha) {
	cairo_save(m_cr);
	// The translate and scale also apply to the source surface, so s=0.5 draws a 420-wide canvas
	// 210 pixels wide; save and restore keep the transform from leaking.
	cairo_translate(m_cr, x, y);
	cairo_scale(m_cr, s, s);
	cairo_set_source_surface(m_cr, other.surface(), 0, 0);
	cairo_paint_with_alpha(m_cr, alpha);
	cairo_restore(m_cr);
}
