// Canvas: one picture being drawn with cairo, plus the few shapes and text
// styles every screen of the game shares, so that all art has one look.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
	double r, g, b;

	Rgb mix(const Rgb& o, double t) const { return { r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t }; }
	Rgb lighter(double t) const { return mix({ 1, 1, 1 }, t); }
	Rgb darker(double t) const { return mix({ 0, 0, 0 }, t); }
};

Rgb hexRgb(uint32_t rgb); // 0xRRGGBB

enum TextAlign { TA_LEFT, TA_CENTRE, TA_RIGHT };

struct TextStyle {
	double size = 16; // pixel size of the font
	bool   bold = true;
	bool   mono = false;               // DejaVu Sans Mono in place of DejaVu Sans
	Rgb    top = { 1, 1, 1 };          // fill at the top of the glyphs
	Rgb    bottom = { 1, 1, 1 };       // fill at the baseline
	Rgb    edge = { 0.15, 0.05, 0.2 }; // outline colour
	double edgeW = 0;                  // outline width; 0 for none
	double shadow = 0;                 // drop-shadow offset; 0 for none
};

class Canvas {
public:
	Canvas(int width, int height);
	~Canvas();
	Canvas(const Canvas&) = delete;
	Canvas& operator=(const Canvas&) = delete;

	cairo_t*         cr() const { return m_cr; }
	cairo_surface_t* surface() const { return m_surface; }
	int              width() const { return m_width; }
	int              height() const { return m_height; }

	std::vector<uint8_t> straightBgra() const; // rows top first, alpha not premultiplied

	void roundRect(double x, double y, double w, double h, double r); // path only
	void fillVertical(const Rgb& top, const Rgb& bottom, double y0, double y1, double alpha = 1);
	void setRgb(const Rgb& c, double alpha = 1);
	void sheen(double y0, double y1, double alpha0, double alpha1); // fills the path with white light

	// A glossy candy-coloured plate: gradient body, dark rim and a light sheen.
	void plate(double x, double y, double w, double h, double r, const Rgb& body, double rim = 2);
	// A sunken dark panel for numbers and lists.
	void inset(double x, double y, double w, double h, double r, const Rgb& base);

	double textWidth(const std::string& s, const TextStyle& st);
	// Draws one line with its baseline at y.
	void text(const std::string& s, double x, double y, TextAlign align, const TextStyle& st);
	// Word-wraps s into lines no wider than w; returns the y below the last line.
	double paragraph(const std::string& s, double x, double y, double w, double lineStep, TextAlign align,
					 const TextStyle& st);

	// Draws another canvas at (x, y), scaled by s about its top-left corner.
	void paint(const Canvas& other, double x, double y, double s = 1, double alpha = 1);

private:
	void m_selectFont(const TextStyle& st);

	int              m_width;
	int              m_height;
	cairo_surface_t* m_surface;
	cairo_t*         m_cr;
};
