/*
 * Draws each candy kind, and its burst, with cairo as vector art in a 42-unit box centred on the
 * origin and scaled to the requested size. drawCandy translates and scales once. It builds each
 * shape from path helpers and usually finishes it with s_glossy, which fills and strokes the
 * current path. s_sheen, s_shadow and s_twinkle add highlights, a ground shadow and sparkles.
 * drawExplosion reuses drawCandy for the swelling phase, then draws a ring and sparks; both
 * drawing functions save and restore the cairo state.
 */
#include "tools/kerbgen/CandyArt.h"

#include <cmath>

// One row per kind: a name, and a packed colour that candyColour turns into an Rgb through hexRgb.
struct CandyInfo {
	const char* name;
	uint32_t    colour;
};

// Indexed by Candy, so its rows must follow the enum's order, with exactly CANDY_COUNT of them.
static const CandyInfo s_candies[CANDY_COUNT] = {
	{ "red", 0xE3263A },       { "blue", 0x2A7DE8 },       { "green", 0x37B832 },     { "yellow", 0xF6CE1A },
	{ "orange", 0xF7861C },    { "purple", 0x9440D6 },     { "blocker", 0x25212E },   { "wild", 0xE02430 },
	{ "bear", 0xE39A2A },      { "cherries", 0xB0102E },   { "chocolate", 0x6E3B1C }, { "grapefruit", 0xFF7A6E },
	{ "lifesaver", 0x2ECFC4 }, { "peppermint", 0xF4F0F0 }, { "worm", 0x9BE03A },
};

// kind must be below CANDY_COUNT; the index is not checked.
const char* candyName(Candy kind) {
	return s_candies[kind].name;
}
Rgb candyColour(Candy kind) {
	return hexRgb(s_candies[kind].colour);
}

// Fills the current path as a glossy boiled sweet: a radial gradient lit from
// the upper left, a dark rim, and the path kept for the caller.
static void s_glossy(cairo_t* cr, const Rgb& c, double alpha, double rimW = 1.6) {
	// The light centre is at (-6, -8) with radius 1, and the gradient reaches radius 22 around the
	// origin. The stops at 0, 0.45 and 1 run from the lighter colour to the base colour to the
	// darker one.
	cairo_pattern_t* p = cairo_pattern_create_radial(-6, -8, 1, 0, 0, 22);
	Rgb              hi = c.lighter(0.55), lo = c.darker(0.35);
	cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, alpha);
	cairo_pattern_add_color_stop_rgba(p, 0.45, c.r, c.g, c.b, alpha);
	cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, alpha);
	cairo_set_source(cr, p);
	// fill_preserve keeps the path so that the rim below is stroked along the same outline; the
	// stroke then consumes the path.
	cairo_fill_preserve(cr);
	cairo_pattern_destroy(p);
	Rgb rim = c.darker(0.6);
	cairo_set_source_rgba(cr, rim.r, rim.g, rim.b, alpha);
	cairo_set_line_width(cr, rimW);
	cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
	cairo_stroke(cr);
}

// Builds a unit circle under a rotated, scaled transform, then restores the transform before
// filling. The path keeps its elliptic shape, and the transform does not reach later drawing.
static void s_sheen(cairo_t* cr, double x, double y, double rx, double ry, double angle, double alpha) {
	cairo_save(cr);
	cairo_translate(cr, x, y);
	cairo_rotate(cr, angle);
	cairo_scale(cr, rx, ry);
	cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
	cairo_restore(cr);
	cairo_set_source_rgba(cr, 1, 1, 1, 0.7 * alpha);
	cairo_fill(cr);
}

// A flat 14 x 3.2 ellipse centred at (1, 17), below the shape, filled with a radial fade from 45 %
// black to clear. drawCandy draws it first so that the candy covers it.
static void s_shadow(cairo_t* cr, double alpha) {
	cairo_save(cr);
	cairo_translate(cr, 1, 17);
	cairo_scale(cr, 14, 3.2);
	cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
	cairo_restore(cr);
	cairo_pattern_t* p = cairo_pattern_create_radial(1, 17, 0, 1, 17, 14);
	cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.45 * alpha);
	cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
	cairo_set_source(cr, p);
	cairo_fill(cr);
	cairo_pattern_destroy(p);
}

// Alternates the outer radius r1 and the inner radius r2 over 2 * points vertices, each pi /
// points apart, starting straight up when rot is 0. For five points that makes ten vertices 36
// degrees apart.
static void s_star(cairo_t* cr, double r1, double r2, int points, double rot) {
	for (int i = 0; i < points * 2; ++i) {
		double a = rot - M_PI / 2 + i * M_PI / points;
		double r = (i & 1) ? r2 : r1;
		if (i == 0) {
			cairo_move_to(cr, r * cos(a), r * sin(a));
		} else {
			cairo_line_to(cr, r * cos(a), r * sin(a));
		}
	}
	cairo_close_path(cr);
}

// At each vertex, stops r short of it along both adjoining edges and joins the two points with a
// curve whose control points are the vertex, which rounds the corner. r should stay below half of
// each edge, and neighbouring vertices must differ, or d1 or d2 is zero.
static void s_roundedPolygon(cairo_t* cr, const double* xy, int n, double r) {
	for (int i = 0; i < n; ++i) {
		double px = xy[2 * ((i + n - 1) % n)], py = xy[2 * ((i + n - 1) % n) + 1];
		double cx = xy[2 * i], cy = xy[2 * i + 1];
		double nx = xy[2 * ((i + 1) % n)], ny = xy[2 * ((i + 1) % n) + 1];
		double d1 = hypot(px - cx, py - cy), d2 = hypot(nx - cx, ny - cy);
		double ax = cx + (px - cx) * r / d1, ay = cy + (py - cy) * r / d1;
		double bx = cx + (nx - cx) * r / d2, by = cy + (ny - cy) * r / d2;
		if (i == 0) {
			cairo_move_to(cr, ax, ay);
		} else {
			cairo_line_to(cr, ax, ay);
		}
		cairo_curve_to(cr, cx, cy, cx, cy, bx, by);
	}
	cairo_close_path(cr);
}

// new_sub_path stops the arc from being joined by a line to the current point, so several circles
// can share one path.
static void s_circle(cairo_t* cr, double x, double y, double r) {
	cairo_new_sub_path(cr);
	cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}

static void s_beanPath(cairo_t* cr) {
	cairo_move_to(cr, -15, -3);
	cairo_curve_to(cr, -16, -13, -4, -15, 2, -11);
	cairo_curve_to(cr, 6, -8, 10, -12, 14, -8);
	cairo_curve_to(cr, 19, -2, 15, 12, 2, 13);
	cairo_curve_to(cr, -10, 14, -14, 7, -15, -3);
	cairo_close_path(cr);
}

// Strokes the current path as a round tube: a dark edge, the body colour,
// then bands of the stripe colour along it.
static void s_stripedTube(cairo_t* cr, double width, const Rgb& edge, const Rgb& body, const Rgb& stripe, double band,
						  double a) {
	// Three strokes of one path: a dark outline 2.5 units wider, the body on top, then dashed
	// stripes with butt caps so the bands have square ends. The dash is cleared afterwards because
	// cairo keeps it in its state, while the cap stays butt.
	cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
	cairo_set_line_width(cr, width + 2.5);
	cairo_set_source_rgba(cr, edge.r, edge.g, edge.b, a);
	cairo_stroke_preserve(cr);
	cairo_set_line_width(cr, width);
	cairo_set_source_rgba(cr, body.r, body.g, body.b, a);
	cairo_stroke_preserve(cr);
	double dash[] = { band, band };
	cairo_set_dash(cr, dash, 2, 0);
	cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
	cairo_set_source_rgba(cr, stripe.r, stripe.g, stripe.b, a);
	cairo_stroke(cr);
	cairo_set_dash(cr, nullptr, 0, 0);
}

// A striped tube along the curve, a head circle at its upper end and two dark eyes; drawCandy
// gives the worm no shadow.
static void s_drawWorm(cairo_t* cr, double a) {
	cairo_move_to(cr, -14, 10);
	cairo_curve_to(cr, -16, -6, -4, -8, -2, 0);
	cairo_curve_to(cr, 0, 8, 12, 8, 12, -8);
	s_stripedTube(cr, 8, { 0.15, 0.25, 0.05 }, { 0.62, 0.9, 0.25 }, { 1.0, 0.45, 0.65 }, 4.5, a);
	s_circle(cr, 12, -9.5, 4.6);
	cairo_set_source_rgba(cr, 0.62, 0.9, 0.25, a);
	cairo_fill(cr);
	s_circle(cr, 10.6, -10.5, 1.5);
	s_circle(cr, 14.0, -10.0, 1.5);
	cairo_set_source_rgba(cr, 0.05, 0.05, 0.05, a);
	cairo_fill(cr);
	s_sheen(cr, -12, -2, 2.2, 1.2, -1.0, a);
}

// size is the side of the 42-unit design box, so size 42 draws at scale 1. a is the opacity given
// to every fill and stroke.
void drawCandy(cairo_t* cr, Candy kind, double cx, double cy, double size, double a) {
	cairo_save(cr);
	cairo_translate(cr, cx, cy);
	cairo_scale(cr, size / 42.0, size / 42.0);
	Rgb c = candyColour(kind);
	// Drops any path the caller left, so that the shadow does not fill it.
	cairo_new_path(cr);
	if (kind != CANDY_WORM) {
		s_shadow(cr, a);
	}
	switch (kind) {
		case CANDY_RED: { // heart
			cairo_move_to(cr, 0, 16);
			cairo_curve_to(cr, -8, 9, -17, 3, -17, -5);
			cairo_curve_to(cr, -17, -12, -12, -16, -7.5, -16);
			cairo_curve_to(cr, -3.5, -16, -1, -13, 0, -10);
			cairo_curve_to(cr, 1, -13, 3.5, -16, 7.5, -16);
			cairo_curve_to(cr, 12, -16, 17, -12, 17, -5);
			cairo_curve_to(cr, 17, 3, 8, 9, 0, 16);
			cairo_close_path(cr);
			s_glossy(cr, c, a);
			s_sheen(cr, -9, -9, 4.2, 2.4, -0.6, a);
			break;
		}
		case CANDY_BLUE: { // cut square gem
			double sq[] = { -15, -15, 15, -15, 15, 15, -15, 15 };
			s_roundedPolygon(cr, sq, 4, 5);
			s_glossy(cr, c, a);
			double in[] = { -8, -8, 8, -8, 8, 8, -8, 8 };
			s_roundedPolygon(cr, in, 4, 2);
			cairo_set_source_rgba(cr, 1, 1, 1, 0.22 * a);
			cairo_fill_preserve(cr);
			cairo_set_source_rgba(cr, 1, 1, 1, 0.35 * a);
			cairo_set_line_width(cr, 1);
			cairo_stroke(cr);
			s_sheen(cr, -9, -10, 4, 1.8, -0.3, a);
			break;
		}
		case CANDY_GREEN: { // triangle
			double tri[] = { 0, -17, 17, 14, -17, 14 };
			s_roundedPolygon(cr, tri, 3, 5);
			s_glossy(cr, c, a);
			s_sheen(cr, -4, -5, 3.6, 1.8, -1.0, a);
			break;
		}
		case CANDY_YELLOW: { // five-pointed star
			s_star(cr, 18.5, 8.5, 5, 0);
			cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
			s_glossy(cr, c, a);
			s_sheen(cr, -4, -7, 3.2, 1.6, -0.5, a);
			break;
		}
		case CANDY_ORANGE: { // round drop with a segment line
			s_circle(cr, 0, 0, 16);
			s_glossy(cr, c, a);
			cairo_arc(cr, 0, 0, 10.5, 0.2, 2.1);
			cairo_set_source_rgba(cr, 1, 0.9, 0.6, 0.55 * a);
			cairo_set_line_width(cr, 1.6);
			cairo_stroke(cr);
			s_sheen(cr, -7, -8, 4.5, 2.6, -0.7, a);
			break;
		}
		case CANDY_PURPLE: { // diamond
			double dia[] = { 0, -18, 16, 0, 0, 18, -16, 0 };
			s_roundedPolygon(cr, dia, 4, 4);
			s_glossy(cr, c, a);
			cairo_move_to(cr, -16, 0);
			cairo_line_to(cr, 16, 0);
			cairo_move_to(cr, 0, -18);
			cairo_line_to(cr, 0, 18);
			cairo_set_source_rgba(cr, 1, 1, 1, 0.18 * a);
			cairo_set_line_width(cr, 1);
			cairo_stroke(cr);
			s_sheen(cr, -5, -7, 3.6, 1.8, -0.8, a);
			break;
		}
		case CANDY_BLOCKER: { // black jelly bean
			s_beanPath(cr);
			// The blocker's body uses a lighter tone than its table colour and a thinner rim. The
			// bean path is built a second time because s_glossy's stroke has used it up.
			s_glossy(cr, hexRgb(0x3a3446), a, 1.2);
			s_beanPath(cr);
			cairo_set_source_rgba(cr, 0.75, 0.7, 0.85, 0.55 * a);
			cairo_set_line_width(cr, 1.0);
			cairo_stroke(cr);
			s_sheen(cr, -8, -6, 4.5, 1.8, -0.35, a);
			s_sheen(cr, 9, 4, 1.5, 1.0, 0, a * 0.6);
			break;
		}
		case CANDY_WILD: { // candy cane
			cairo_move_to(cr, 5, 17);
			cairo_line_to(cr, 5, -7);
			cairo_arc_negative(cr, -3, -7, 8, 0, M_PI);
			cairo_line_to(cr, -11, -3);
			s_stripedTube(cr, 7.5, { 0.35, 0.02, 0.05 }, { 1, 0.98, 0.96 }, c, 3.2, a);
			cairo_move_to(cr, 3.2, 14);
			cairo_line_to(cr, 3.2, -6);
			cairo_set_line_width(cr, 1.4);
			cairo_set_source_rgba(cr, 1, 1, 1, 0.6 * a);
			cairo_stroke(cr);
			break;
		}
		case CANDY_BEAR: { // gummy bear
			s_circle(cr, -6.5, -13, 3.6);
			s_circle(cr, 6.5, -13, 3.6);
			s_circle(cr, 0, -8.5, 7.5);
			// Every part of the bear goes into one path, and the winding rule merges the
			// overlapping parts.
			cairo_new_sub_path(cr);
			cairo_save(cr);
			cairo_translate(cr, 0, 5);
			cairo_scale(cr, 9.5, 11);
			cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
			cairo_restore(cr);
			s_circle(cr, -10.5, -0.5, 3.4);
			s_circle(cr, 10.5, -0.5, 3.4);
			s_circle(cr, -7, 14, 4);
			s_circle(cr, 7, 14, 4);
			cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
			// fill the union without inner rims: fill, then stroke the outline
			cairo_pattern_t* p = cairo_pattern_create_radial(-5, -8, 1, 0, 0, 22);
			Rgb              hi = c.lighter(0.5), lo = c.darker(0.3);
			cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, a);
			cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, a);
			// The bear is drawn into a group at full opacity and then painted with a, so
			// overlapping parts do not become more opaque. The fill covers the inner half of the
			// 3-unit stroke, leaving only its outer edge.
			cairo_push_group(cr);
			cairo_set_source_rgba(cr, c.darker(0.6).r, c.darker(0.6).g, c.darker(0.6).b, 1);
			cairo_set_line_width(cr, 3);
			cairo_stroke_preserve(cr);
			cairo_set_source(cr, p);
			cairo_fill(cr);
			cairo_pop_group_to_source(cr);
			cairo_paint_with_alpha(cr, a);
			cairo_pattern_destroy(p);
			s_circle(cr, -2.8, -9.5, 1.1);
			s_circle(cr, 2.8, -9.5, 1.1);
			cairo_set_source_rgba(cr, 0.3, 0.12, 0.0, a);
			cairo_fill(cr);
			s_sheen(cr, -3, -12, 2.5, 1.3, -0.4, a);
			s_sheen(cr, -4, 1, 1.8, 3.5, 0.2, a * 0.7);
			break;
		}
		case CANDY_CHERRIES: {
			cairo_move_to(cr, -7, 6);
			cairo_curve_to(cr, -6, -4, -1, -12, 4, -16);
			cairo_move_to(cr, 8, 8);
			cairo_curve_to(cr, 9, -2, 6, -10, 4, -16);
			cairo_set_source_rgba(cr, 0.2, 0.45, 0.1, a);
			cairo_set_line_width(cr, 2);
			cairo_stroke(cr);
			cairo_move_to(cr, 4, -16);
			cairo_curve_to(cr, 9, -21, 16, -18, 17, -14);
			cairo_curve_to(cr, 12, -11, 7, -12, 4, -16);
			cairo_set_source_rgba(cr, 0.3, 0.7, 0.2, a);
			cairo_fill(cr);
			s_circle(cr, -7, 8, 8.5);
			s_glossy(cr, c, a);
			s_circle(cr, 8.5, 10, 7.5);
			s_glossy(cr, c, a);
			s_sheen(cr, -10, 5, 2.5, 1.4, -0.7, a);
			s_sheen(cr, 6, 7.5, 2.2, 1.2, -0.7, a);
			break;
		}
		case CANDY_CHOCOLATE: { // a bar of six squares
			cairo_save(cr);
			// The save and restore limit the -0.18 rad tilt to the bar and its squares.
			cairo_rotate(cr, -0.18);
			double bar[] = { -12, -16, 12, -16, 12, 16, -12, 16 };
			s_roundedPolygon(cr, bar, 4, 3);
			s_glossy(cr, c, a);
			for (int r = 0; r < 3; ++r) {
				for (int k = 0; k < 2; ++k) {
					// Six squares, two across and three down from (-10, -14), spaced 10.5 units
					// across and 10 units down.
					double x = -10 + k * 10.5, y = -14 + r * 10;
					double sq[] = { x, y, x + 9, y, x + 9, y + 8.5, x, y + 8.5 };
					s_roundedPolygon(cr, sq, 4, 1.5);
					cairo_set_source_rgba(cr, 0.55, 0.3, 0.15, a);
					cairo_fill_preserve(cr);
					cairo_set_source_rgba(cr, 0.25, 0.1, 0.03, a);
					cairo_set_line_width(cr, 1);
					cairo_stroke(cr);
					cairo_move_to(cr, x + 1.5, y + 1.5);
					cairo_line_to(cr, x + 7.5, y + 1.5);
					cairo_set_source_rgba(cr, 1, 0.85, 0.7, 0.45 * a);
					cairo_stroke(cr);
				}
			}
			cairo_restore(cr);
			break;
		}
		case CANDY_GRAPEFRUIT: { // half a fruit, cut face up
			// In cairo's y-down space an arc from 0 to pi passes through positive y, so the rind
			// is the lower half and the straight cut along y = -1 lies on top.
			cairo_arc(cr, 0, -1, 17, 0, M_PI);
			cairo_close_path(cr);
			s_glossy(cr, hexRgb(0xF2B233), a);
			cairo_arc(cr, 0, -1, 14, 0, M_PI);
			cairo_close_path(cr);
			s_glossy(cr, c, a, 1);
			for (int i = 1; i < 6; ++i) {
				// Five lines at 30-degree steps divide the half into six segments.
				double ang = i * M_PI / 6;
				cairo_move_to(cr, 0, -1);
				cairo_line_to(cr, 13 * cos(ang), -1 + 13 * sin(ang));
			}
			cairo_set_source_rgba(cr, 1, 0.92, 0.85, 0.9 * a);
			cairo_set_line_width(cr, 1.3);
			cairo_stroke(cr);
			cairo_move_to(cr, -17, -1);
			cairo_line_to(cr, 17, -1);
			cairo_set_source_rgba(cr, 1, 0.95, 0.85, a);
			cairo_set_line_width(cr, 2);
			cairo_stroke(cr);
			break;
		}
		case CANDY_LIFESAVER: { // ring
			s_circle(cr, 0, 0, 16.5);
			cairo_new_sub_path(cr);
			// The inner circle is its own sub-path. With the even-odd rule it becomes the hole of
			// the ring, and the rule is then set back to winding.
			cairo_arc_negative(cr, 0, 0, 6.5, 2 * M_PI, 0);
			cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
			s_glossy(cr, c, a);
			cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
			cairo_arc(cr, 0, 0, 11.5, M_PI * 1.05, M_PI * 1.5);
			cairo_set_source_rgba(cr, 1, 1, 1, 0.6 * a);
			cairo_set_line_width(cr, 2.5);
			cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
			cairo_stroke(cr);
			break;
		}
		case CANDY_PEPPERMINT: { // wrapped swirl
			// side -1 and side 1 draw the left and right twists of the wrapper.
			for (int side = -1; side <= 1; side += 2) {
				cairo_move_to(cr, side * 11, 0);
				cairo_line_to(cr, side * 20, -8);
				cairo_curve_to(cr, side * 18, -3, side * 18, 3, side * 20, 8);
				cairo_close_path(cr);
				cairo_set_source_rgba(cr, 0.85, 0.9, 1.0, 0.9 * a);
				cairo_fill_preserve(cr);
				cairo_set_source_rgba(cr, 0.35, 0.4, 0.55, a);
				cairo_set_line_width(cr, 1.2);
				cairo_stroke(cr);
			}
			s_circle(cr, 0, 0, 12.5);
			s_glossy(cr, c, a, 1.2);
			// Six red blades, a sixth of a turn apart, each filling pi/6 of its pi/3 sector. All
			// six share one path and are filled at once.
			for (int i = 0; i < 6; ++i) {
				double a0 = i * M_PI / 3, a1 = a0 + M_PI / 6;
				cairo_move_to(cr, 0, 0);
				cairo_curve_to(cr, 5 * cos(a0 + 0.8), 5 * sin(a0 + 0.8), 11 * cos(a0), 11 * sin(a0), 11.5 * cos(a0),
							   11.5 * sin(a0));
				cairo_arc(cr, 0, 0, 11.5, a0, a1);
				cairo_curve_to(cr, 11 * cos(a1), 11 * sin(a1), 5 * cos(a1 + 0.8), 5 * sin(a1 + 0.8), 0, 0);
				cairo_close_path(cr);
			}
			cairo_set_source_rgba(cr, 0.88, 0.1, 0.16, a);
			cairo_fill(cr);
			s_sheen(cr, -5, -6, 3, 1.6, -0.7, a);
			break;
		}
		case CANDY_WORM: s_drawWorm(cr, a); break;
		// A call with CANDY_COUNT draws only the shadow.
		case CANDY_COUNT: break;
	}
	cairo_restore(cr);
}

// A plus of two round-capped strokes with a small dot at its centre; the cap is left set to round.
static void s_twinkle(cairo_t* cr, double x, double y, double r, double alpha) {
	cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
	cairo_move_to(cr, x - r, y);
	cairo_line_to(cr, x + r, y);
	cairo_move_to(cr, x, y - r);
	cairo_line_to(cr, x, y + r);
	cairo_set_source_rgba(cr, 1, 1, 1, alpha);
	cairo_set_line_width(cr, 1.6);
	cairo_stroke(cr);
	s_circle(cr, x, y, r * 0.35);
	cairo_fill(cr);
}

// The burst: the candy swells and lights up for the first frames, then pops
// into sparks that fly out and fade; the last frame keeps only a faint trace.
void drawExplosion(cairo_t* cr, Candy kind, int frame, double cx, double cy, double size) {
	// Frame 0 gives t = 1/11, about 0.09, and t reaches 1 at frame 10.
	const double t = (frame + 1) / 11.0; // 1 at the last frame
	cairo_save(cr);
	cairo_translate(cr, cx, cy);
	cairo_scale(cr, size / 42.0, size / 42.0);
	// CANDY_COUNT is a burst with no candy: a golden glow, then the ring and sparks.
	Rgb c = kind == CANDY_COUNT ? hexRgb(0xFFE27A) : candyColour(kind);
	if (kind == CANDY_BLOCKER) {
		c = hexRgb(0x9A8AB8); // dark sparks would vanish on the board
	}
	const double pop = 0.38; // share of the frames before the candy bursts
	// Before t = 0.58 the candy is drawn: it grows to 1.18 times its size up to the pop at 0.38,
	// then fades over the next 0.2. Frame 3, t about 0.36, gives grow 0.96 at full opacity. Frame
	// 5, t about 0.55, gives alpha about 0.17.
	if (kind != CANDY_COUNT && t < pop + 0.2) {
		double grow = t < pop ? t / pop : 1;
		double alpha = t < pop ? 1 : 1 - (t - pop) / 0.2;
		cairo_save(cr);
		cairo_scale(cr, 1 + 0.18 * grow, 1 + 0.18 * grow);
		// Size 42 means scale 1 inside the current transform, so the burst's scale and the swell
		// both apply.
		drawCandy(cr, kind, 0, 0, 42, alpha);
		cairo_restore(cr);
		// a white glow that builds up to the pop
		cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 2, 0, 0, 20);
		cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.75 * grow * alpha);
		cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
		cairo_set_source(cr, p);
		s_circle(cr, 0, 0, 20);
		cairo_fill(cr);
		cairo_pattern_destroy(p);
	} else if (kind == CANDY_COUNT && t < pop + 0.2) {
		cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 1, 0, 0, 20);
		cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, 0.95);
		cairo_pattern_add_color_stop_rgba(p, 0.5, c.r, c.g, c.b, 0.6);
		cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
		cairo_set_source(cr, p);
		// The glow grows from radius 8 as t rises.
		s_circle(cr, 0, 0, 8 + 12 * t);
		cairo_fill(cr);
		cairo_pattern_destroy(p);
	}
	// after the pop: a ring and sparks of the candy's colour
	double u = t < pop ? 0 : (t - pop) / (1 - pop); // 0 at the pop, 1 at the end
	if (t >= pop) {
		double ufade = 1 - u;
		cairo_arc(cr, 0, 0, 8 + 12 * u, 0, 2 * M_PI);
		cairo_set_source_rgba(cr, 1, 1, 1, 0.7 * ufade * ufade);
		cairo_set_line_width(cr, 3.5 * ufade + 0.5);
		cairo_stroke(cr);
		for (int i = 0; i < 10; ++i) {
			double ang = i * M_PI / 5 + 0.2;
			// Ten sparks 36 degrees apart, with the odd ones 2 units further out. They move from
			// radius 7 to 20 and shrink to 40 % of 3.8.
			double r = 7 + 13 * u + (i & 1) * 2;
			double pr = 3.8 * (1 - 0.6 * u);
			Rgb    pc = (i & 1) ? c : c.lighter(0.5);
			s_circle(cr, r * cos(ang), r * sin(ang), pr);
			// The added 0.07 keeps a faint spark when u is 1.
			cairo_set_source_rgba(cr, pc.r, pc.g, pc.b, 0.9 * ufade + 0.07);
			cairo_fill(cr);
		}
		for (int i = 0; i < 3; ++i) {
			double ang = i * 2 * M_PI / 3 + 0.9;
			double r = 9 + 8 * u;
			// The three twinkles fade with ufade but keep a radius of 1 and an opacity of 0.05 at
			// the end.
			s_twinkle(cr, r * cos(ang), r * sin(ang), 4 * ufade + 1, 0.9 * ufade + 0.05);
		}
	}
	cairo_restore(cr);
}
