// kerbsheet <archive> <sheet.png> [<folder>]: renders every picture of the
// resource archive onto one contact sheet, labelled with its name and size,
// and optionally one mock-up per game screen into <folder>, each built from
// the archive's pictures at the places the game draws them. The archive is
// read through the engine's ZIP file system and its pictures through the
// engine's loaders, and each picture is turned into 16-bit colour with the
// display's dither and colour key, so the mock-ups show what a player sees.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/files/ZIPFileSystem.h"
#include "engine/image/Image.h"
#include "engine/image/ImageLoaderProxy.h"

struct Picture {
	std::string      name;
	cairo_surface_t* surface = nullptr; // straight from the file, for the sheet
	cairo_surface_t* screen = nullptr;  // as the display holds it: 16-bit colour, magenta keyed out
};

static bool s_endsWith(const std::string& s, const char* ext) {
	size_t n = strlen(ext);
	return s.size() >= n && s.compare(s.size() - n, n, ext) == 0;
}

// The display's conversion: each channel carried with two extra bits, the
// 2 x 2 dither value added, then cut to 5 or 6 bits; pure magenta is
// transparent whatever its alpha.
static uint32_t s_toScreen(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a, bool& keyed) {
	static const int dither[4] = { 0, 2, 3, 1 };
	int              d = dither[(y & 1) * 2 + (x & 1)];
	keyed = r == 255 && g == 0 && b == 255;
	auto cut = [&](int v, int bits) {
		int w = std::min((v >> (6 - bits)) + d, (1 << (bits + 2)) - 1) >> 2;
		return bits == 5 ? (w << 3) | (w >> 2) : (w << 2) | (w >> 4);
	};
	uint32_t al = keyed ? 0 : a;
	uint32_t rr = uint32_t(cut(r, 5)) * al / 255, gg = uint32_t(cut(g, 6)) * al / 255,
			 bb = uint32_t(cut(b, 5)) * al / 255;
	return (al << 24) | (rr << 16) | (gg << 8) | bb;
}

static void s_fromImage(const HImage* image, Picture& p) {
	int w = image->getWidth(), h = image->getHeight();
	p.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
	p.screen = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
	uint8_t* a = cairo_image_surface_get_data(p.surface);
	uint8_t* b = cairo_image_surface_get_data(p.screen);
	int      stride = cairo_image_surface_get_stride(p.surface);
	int      keyedCount = 0;
	for (int y = 0; y < h; ++y) {
		uint32_t* ra = reinterpret_cast<uint32_t*>(a + y * stride);
		uint32_t* rb = reinterpret_cast<uint32_t*>(b + y * stride);
		for (int x = 0; x < w; ++x) {
			uint8_t px[4];
			image->getPixelRGBA(x, y, px);
			uint32_t al = px[3];
			ra[x] = (al << 24) | ((px[0] * al / 255) << 16) | ((px[1] * al / 255) << 8) | (px[2] * al / 255);
			bool keyed = false;
			rb[x] = s_toScreen(x, y, px[0], px[1], px[2], px[3], keyed);
			keyedCount += keyed && px[3] != 0;
		}
	}
	if (keyedCount) {
		fprintf(stderr, "kerbsheet: %s has %d visible pixels of the magenta colour key\n", p.name.c_str(), keyedCount);
	}
	cairo_surface_mark_dirty(p.surface);
	cairo_surface_mark_dirty(p.screen);
}

static bool s_readArchive(const char* path, std::vector<Picture>& pics) {
	HZIPFileSystem fs;
	if (!fs.init(path)) {
		fprintf(stderr, "kerbsheet: cannot mount '%s'\n", path);
		return false;
	}
	std::vector<std::string> names;
	HZipArchive*             za = fs.getArchive();
	for (int rc = zipGoToFirstEntry(za); rc == ZR_OK; rc = zipGoToNextEntry(za)) {
		zipEntryInfo info;
		char         name[256];
		if (zipGetEntryInfo(za, &info, name, sizeof name, nullptr, 0, nullptr, 0) == ZR_OK) {
			names.push_back(name);
		}
	}
	for (const std::string& name : names) {
		if (!s_endsWith(name, ".tga") && !s_endsWith(name, ".jpg") && !s_endsWith(name, ".png")) {
			continue;
		}
		HImageLoaderProxy loader;
		if (!loader.load(&fs, name.c_str()) || !loader.getImage() ||
			loader.getImage()->getFormat() != IMAGE_FORMAT_32BIT) {
			fprintf(stderr, "kerbsheet: the game cannot load '%s'\n", name.c_str());
			loader.unload();
			continue;
		}
		Picture p;
		p.name = name;
		s_fromImage(loader.getImage(), p);
		loader.unload();
		pics.push_back(p);
	}
	fs.shutdown();
	return true;
}

// Small pictures are shown twice their size, pixel for pixel.
static int s_zoom(cairo_surface_t* s) {
	return cairo_image_surface_get_width(s) <= 80 && cairo_image_surface_get_height(s) <= 80 ? 2 : 1;
}

// Lays the pictures out in rows on a checkerboard (so alpha shows), each
// with its name and size below it.
static bool s_writePng(cairo_surface_t* surface, const std::string& path) {
	if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
		fprintf(stderr, "kerbsheet: cannot write '%s'\n", path.c_str());
		return false;
	}
	return true;
}

static bool s_sheet(const std::vector<Picture>& pics, const char* out) {
	const int                        W = 1800, pad = 8, label = 14;
	int                              x = pad, y = pad, rowH = 0;
	std::vector<std::pair<int, int>> at;
	for (const Picture& p : pics) {
		int z = s_zoom(p.surface);
		int w = cairo_image_surface_get_width(p.surface) * z, h = cairo_image_surface_get_height(p.surface) * z;
		int cw = std::max(w, 150);
		if (x + cw + pad > W) {
			x = pad;
			y += rowH + label + pad;
			rowH = 0;
		}
		at.push_back({ x, y });
		x += cw + pad;
		rowH = std::max(rowH, h);
	}
	int              H = y + rowH + label + pad;
	cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
	cairo_t*         cr = cairo_create(sheet);
	cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
	cairo_paint(cr);
	cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
	cairo_set_font_size(cr, 9);
	for (size_t i = 0; i < pics.size(); ++i) {
		int z = s_zoom(pics[i].surface);
		int w = cairo_image_surface_get_width(pics[i].surface) * z,
			h = cairo_image_surface_get_height(pics[i].surface) * z;
		int px = at[i].first, py = at[i].second;
		for (int cy = 0; cy < h; cy += 6) {
			for (int cx = 0; cx < w; cx += 6) {
				double v = ((cx / 6 + cy / 6) & 1) ? 0.55 : 0.75;
				cairo_set_source_rgb(cr, v, v, v);
				cairo_rectangle(cr, px + cx, py + cy, std::min(6, w - cx), std::min(6, h - cy));
				cairo_fill(cr);
			}
		}
		cairo_save(cr);
		cairo_translate(cr, px, py);
		cairo_scale(cr, z, z);
		cairo_set_source_surface(cr, pics[i].surface, 0, 0);
		cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
		cairo_paint(cr);
		cairo_restore(cr);
		char text[160];
		snprintf(text, sizeof text, "%s %dx%d", pics[i].name.c_str(), w / z, h / z);
		cairo_set_source_rgb(cr, 1, 1, 1);
		cairo_move_to(cr, px, py + h + 10);
		cairo_show_text(cr, text);
	}
	cairo_destroy(cr);
	bool ok = s_writePng(sheet, out);
	cairo_surface_destroy(sheet);
	return ok;
}

// One 640 x 480 screen composed the way the game paints it.
class Screen {
public:
	Screen(const std::map<std::string, cairo_surface_t*>& pics) : m_pics(pics) {
		m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 640, 480);
		m_cr = cairo_create(m_surface);
		cairo_set_source_rgb(m_cr, 0, 0, 0);
		cairo_paint(m_cr);
	}
	~Screen() {
		cairo_destroy(m_cr);
		cairo_surface_destroy(m_surface);
	}

	int width(const std::string& name) { return s_find(name) ? cairo_image_surface_get_width(s_find(name)) : 0; }
	int height(const std::string& name) { return s_find(name) ? cairo_image_surface_get_height(s_find(name)) : 0; }

	// A picture with its top-left corner at (x, y), blended over.
	void at(const std::string& name, int x, int y) {
		if (cairo_surface_t* s = s_find(name)) {
			cairo_set_source_surface(m_cr, s, x, y);
			cairo_paint(m_cr);
		}
	}
	// The left part of a picture, w pixels wide.
	void left(const std::string& name, int x, int y, int w) {
		cairo_save(m_cr);
		cairo_rectangle(m_cr, x, y, w, height(name));
		cairo_clip(m_cr);
		at(name, x, y);
		cairo_restore(m_cr);
	}
	// The tutorial hand's glow: the picture added to the screen, scaled by
	// its alpha and the pulse.
	void glow(const std::string& name, int x, int y, double pulse) {
		cairo_save(m_cr);
		cairo_set_operator(m_cr, CAIRO_OPERATOR_ADD);
		cairo_set_source_surface(m_cr, s_find(name), x, y);
		cairo_paint_with_alpha(m_cr, pulse);
		cairo_restore(m_cr);
	}
	// A number with the digit pictures: x is the right-most character's
	// left edge, a comma after every third digit from the right.
	void number(const std::string& text, int x, int y) {
		static const char* digits[10] = {
			"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"
		};
		int  pos = x, count = 0, i = int(text.size()) - 1;
		bool commaPending = false;
		while (i >= 0) {
			int step;
			if (commaPending) {
				at("font_comma.tga", pos, y + 3);
				step = 13;
				commaPending = false;
			} else {
				char c = text[size_t(i)];
				if (c >= '0' && c <= '9') {
					at(std::string("font_") + digits[c - '0'] + ".tga", pos, y);
				}
				--i;
				++count;
				step = 18;
				if (count % 3 == 0) {
					step = 14;
					commaPending = true;
				}
			}
			pos -= step;
		}
	}
	// Text in the 8 x 12 bitmap font: alignment 0 left, 1 right, 2 centred.
	void text(const std::string& s, int x, int y, int align = 0) {
		cairo_surface_t* f = s_find("font.tga");
		if (!f) {
			return;
		}
		if (align == 2) {
			x -= int(s.size()) * 8 / 2;
		} else if (align == 1) {
			x -= int(s.size()) * 8;
		}
		for (size_t i = 0; i < s.size(); ++i) {
			int c = static_cast<unsigned char>(s[i]);
			cairo_save(m_cr);
			cairo_rectangle(m_cr, x + 8 * int(i), y, 8, 12);
			cairo_clip(m_cr);
			cairo_set_source_surface(m_cr, f, x + 8 * int(i) - (c % 16) * 8, y - (c / 16 - 1) * 12);
			cairo_paint(m_cr);
			cairo_restore(m_cr);
		}
	}
	bool save(const std::string& path) { return s_writePng(m_surface, path); }

private:
	cairo_surface_t* s_find(const std::string& name) {
		auto it = m_pics.find(name);
		if (it == m_pics.end()) {
			fprintf(stderr, "kerbsheet: mock-up misses '%s'\n", name.c_str());
			return nullptr;
		}
		return it->second;
	}

	const std::map<std::string, cairo_surface_t*>& m_pics;
	cairo_surface_t*                               m_surface;
	cairo_t*                                       m_cr;
};

static const int CELL_X = 107, CELL_Y = 101, CELL = 42;

// The side panel as the controls draw it; lit names one control as hovered.
struct Panel {
	bool        tutorialDone = true;
	bool        paused = false;
	bool        infoScreen = false;  // states 8 to 14: click to start shows
	bool        startScreen = false; // state 8: no restart
	std::string lit;
};

static void s_panel(Screen& s, const Panel& p) {
	auto icon = [&](const std::string& base, int x, int y) {
		s.at(p.lit == base ? base + "_lit.tga" : base + ".tga", x, y);
	};
	if (p.infoScreen && !p.paused && p.lit == "icon_click_to_start") {
		s.at("icon_click_to_start_lit.tga", 114, 388);
	}
	if (p.tutorialDone) {
		icon(p.paused ? "icon_resume" : "icon_pause", 452, 315);
		if (!p.startScreen) {
			icon("icon_restart", 470, 419);
		}
		icon("icon_options", 473, 347);
		icon("icon_highscores", 451, 375);
	}
	icon("icon_exit", 504, 445);
	icon("logo", 1, 443);
}

static void s_hud(Screen& s, const std::string& score, int level, int toGo) {
	s.number(score, 595, 154);
	s.number(std::to_string(level), 550, 211);
	s.number(std::to_string(toGo), 550, 267);
}

static void s_timer(Screen& s, double fraction, int bite) {
	int w = int(s.width("timer.tga") * fraction);
	s.left("timer.tga", 43, 402, w);
	char name[32];
	snprintf(name, sizeof name, "bites%02d.tga", bite);
	s.at(name, 43 + w, 402);
}

static const char* s_kindFile(int type) {
	static const char* files[] = { nullptr,      "orange", "yellow",   "purple",    "red",        "green",
								   "blue",       "bear",   "cherries", "chocolate", "grapefruit", "lifesaver",
								   "peppermint", "worm",   "blocker",  "wild" };
	return type > 0 && type < 16 ? files[type] : nullptr;
}

static void s_board(Screen& s, const int cells[6][6]) {
	for (int y = 0; y < 6; ++y) {
		for (int x = 0; x < 6; ++x) {
			if (const char* k = s_kindFile(cells[y][x])) {
				s.at(std::string("tile_") + k + ".tga", CELL_X + CELL * x, CELL_Y + CELL * y);
			}
		}
	}
}

static bool s_mockups(const std::vector<Picture>& pics, const std::string& dir) {
	mkdir(dir.c_str(), 0755);
	bool                                    ok = true;
	std::map<std::string, cairo_surface_t*> by;
	for (const Picture& p : pics) {
		by[p.name] = p.screen;
	}
	auto out = [&](const char* name) { return dir + "/" + name + ".png"; };

	static const int playing[6][6] = { { 4, 6, 5, 2, 1, 3 }, { 3, 15, 4, 4, 14, 4 }, { 1, 2, 6, 3, 5, 1 },
									   { 6, 3, 0, 1, 2, 5 }, { 5, 14, 1, 2, 6, 4 },  { 2, 1, 3, 6, 4, 2 } };
	static const int mixed[6][6] = { { 7, 8, 9, 10, 11, 12 },   { 13, 14, 15, 1, 2, 3 }, { 4, 5, 6, 7, 8, 9 },
									 { 10, 11, 0, 13, 14, 15 }, { 1, 2, 3, 4, 5, 6 },    { 12, 13, 7, 8, 9, 10 } };
	static const int tutorial[6][6] = { { 0, 1, 1, 1, 1, 1 }, { 2, 3, 3, 1, 1, 3 }, { 1, 2, 3, 3, 1, 2 },
										{ 3, 2, 1, 1, 3, 1 }, { 1, 2, 3, 1, 2, 3 }, { 1, 2, 1, 3, 2, 3 } };

	{ // a level in play: a burst going off, a score rising, the bar draining
		Screen s(by);
		s.at("background.jpg", 0, 0);
		s.at("arena.jpg", 23, 17);
		s_board(s, playing);
		for (int x = 0; x < 6; ++x) {
			s.at("anim_tile_red_ex04.tga", CELL_X + CELL * x, CELL_Y + CELL * 5);
		}
		s.number("450", 300, 300);
		s_hud(s, "1234567", 12, 3);
		s_timer(s, 0.7, 1);
		s_panel(s, Panel{});
		s.at("cursor.tga", 330, 250);
		ok = s.save(out("play")) && ok;
	}
	{ // every kind of tile side by side, to compare their outlines
		Screen s(by);
		s.at("background.jpg", 0, 0);
		s.at("arena.jpg", 23, 17);
		s_board(s, mixed);
		s_hud(s, "98765", 38, 8);
		s_timer(s, 0.08, 2);
		Panel p;
		p.lit = "icon_pause";
		s_panel(s, p);
		ok = s.save(out("kinds")) && ok;
	}
	{ // the first tutorial step: caption, hand over cell (1, 0)
		Screen s(by);
		s.at("background.jpg", 0, 0);
		s.at("arena.jpg", 23, 17);
		s_board(s, tutorial);
		s.at("tutorial_1.jpg", 60, 355);
		s.glow("tutorial_hand.tga", 100, 45, 0.85);
		s_hud(s, "0", 1, 2);
		Panel p;
		p.tutorialDone = false;
		p.lit = "logo";
		s_panel(s, p);
		ok = s.save(out("tutorial")) && ok;
	}
	{ // the start screen with the pointer on its button
		Screen s(by);
		s.at("background.jpg", 0, 0);
		s.at("info_start.jpg", 23, 17);
		s_hud(s, "0", 1, 2);
		Panel p;
		p.infoScreen = p.startScreen = true;
		p.lit = "icon_click_to_start";
		s_panel(s, p);
		ok = s.save(out("start")) && ok;
	}
	static const char* infos[] = { "info_hint", "info_blackjellybean", "info_wildcard",
								   "info_red",  "info_green",          "info_blue" };
	for (const char* info : infos) {
		Screen s(by);
		s.at("background.jpg", 0, 0);
		s.at(std::string(info) + ".jpg", 23, 17);
		s_hud(s, "24500", 6, 8);
		Panel p;
		p.infoScreen = true;
		s_panel(s, p);
		ok = s.save(out(info)) && ok;
	}
	{ // the loading screen, two thirds done
		Screen s(by);
		s.at("loading.jpg", 0, 0);
		s.left("progress.tga", 63, 350, s.width("progress.tga") * 2 / 3);
		ok = s.save(out("loading")) && ok;
	}
	{ // the level banner with its number after it
		Screen s(by);
		s.at("background.jpg", 0, 0);
		s.at("arena.jpg", 23, 17);
		s.at("level.tga", 181, 172);
		s.number("12", 181 + s.width("level.tga") + 18 * 2, 172);
		s_hud(s, "240000", 12, 8);
		s_timer(s, 1.0, 0);
		s_panel(s, Panel{});
		ok = s.save(out("level")) && ok;
	}
	{ // the time bonus counting up, the bar draining with it
		Screen s(by);
		s.at("background.jpg", 0, 0);
		s.at("arena.jpg", 23, 17);
		s.at("time_bonus.tga", 151, 172);
		std::string bonus = "12400";
		s.number(bonus, 23 + (420 + 18 * int(bonus.size() / 2)) / 2, 420 / 2);
		s_hud(s, "250000", 12, 0);
		s_timer(s, 0.3, 1);
		s_panel(s, Panel{});
		ok = s.save(out("time_bonus")) && ok;
	}
	{ // the start-level bonus
		Screen s(by);
		s.at("background.jpg", 0, 0);
		s.at("arena.jpg", 23, 17);
		s.at("startlevel_bonus.tga", 143, 172);
		std::string bonus = "175000";
		s.number(bonus, 23 + (420 + 18 * int(bonus.size())) / 2, 420 / 2);
		s_hud(s, "0", 14, 8);
		s_panel(s, Panel{});
		ok = s.save(out("start_bonus")) && ok;
	}
	{ // paused
		Screen s(by);
		s.at("background.jpg", 0, 0);
		s.at("pause.jpg", 23, 17);
		s_hud(s, "31415", 4, 5);
		Panel p;
		p.paused = true;
		p.lit = "icon_resume";
		s_panel(s, p);
		ok = s.save(out("paused")) && ok;
	}
	auto playScreen = [&](Screen& s) {
		s.at("background.jpg", 0, 0);
		s.at("arena.jpg", 23, 17);
		s_board(s, playing);
		s_hud(s, "52300", 5, 4);
		s_timer(s, 0.45, 0);
		s_panel(s, Panel{});
	};
	{ // the restart question over a game
		Screen s(by);
		playScreen(s);
		int w = s.width("restart_areyousure.jpg"), h = s.height("restart_areyousure.jpg");
		int x = (640 - w) / 2, y = (480 - h) / 2;
		int okW = s.width("restart_areyousure_OK.tga"), okH = s.height("restart_areyousure_OK.tga");
		int row = h - (okH * 3) / 2;
		s.at("restart_areyousure.jpg", x, y);
		s.at("restart_areyousure_OK.tga", x + (w - okW) / 4, y + row);
		s.at("restart_areyousure_CANCEL_lit.tga", x + ((w - s.width("restart_areyousure_CANCEL.tga")) * 3) / 4,
			 y + row);
		ok = s.save(out("restart")) && ok;
	}
	{ // the options dialog, centred
		Screen s(by);
		playScreen(s);
		int x = (640 - s.width("options_dialog.jpg")) / 2, y = (480 - s.height("options_dialog.jpg")) / 2;
		s.at("options_dialog.jpg", x, y);
		s.at("options_icon_ok.tga", x + 188, y + 384);
		s.at("options_icon_off.tga", x + 178, y + 222);
		s.at("options_icon_on.tga", x + 115, y + 326);
		s.at("options_icon_on_lit.tga", x + 110, y + 138);
		s.at("options_icon_on.tga", x + 114, y + 183);
		s.at("options_icon_space.tga", x + 302, y + 96);
		s.at("options_icon_startlevel.tga", x + 15, y + 265);
		static const struct {
			const char* level;
			int         x;
		} levels[] = {
			{ "1", 19 }, { "6", 46 }, { "10", 87 }, { "14", 135 }, { "18", 185 }, { "22", 231 },
		};
		for (const auto& l : levels) {
			bool selected = strcmp(l.level, "6") == 0;
			s.at(std::string("options_icon_") + l.level + (selected ? "_lit.tga" : ".tga"), x + l.x, y + 291);
		}
		ok = s.save(out("options")) && ok;
	}
	{ // game over, once its button shows
		Screen s(by);
		playScreen(s);
		s.at("gameover.jpg", 23, 17);
		s.at("icon_continue_lit.tga", 23 + 101, 17 + 293);
		ok = s.save(out("gameover")) && ok;
	}
	{ // a new high score: the name line and the score line
		Screen s(by);
		playScreen(s);
		s.at("entername.jpg", 23, 17);
		s.text("52300", 23 + 212, 17 + 138, 2);
		s.text("player|", 23 + 32, 17 + 273);
		s.at("icon_ok.tga", 23 + 179, 17 + 366);
		ok = s.save(out("entername")) && ok;
	}
	{ // the table of the five best
		Screen s(by);
		playScreen(s);
		s.at("highscores.jpg", 23, 17);
		static const char* names[5] = { "Sorin", "player", "Tov", "Lumi", "Nessa" };
		static const char* scores[5] = { "1234567", "52300", "9000", "0", "0" };
		static const char* levels[5] = { "22", "5", "3", "1", "1" };
		for (int j = 0; j < 5; ++j) {
			int y = 17 + 177 + 44 * j;
			s.text(names[j], 23 + 33, y);
			s.text(scores[j], 23 + 338, y, 1);
			s.text(levels[j], 23 + 395, y, 1);
		}
		s.at("highscores_ok_lit.tga", 23 + 290, 17 + 378);
		s.at("highscores_clearall.tga", 23 + 60, 17 + 378);
		ok = s.save(out("highscores")) && ok;
	}
	{ // the clear-all question over the table
		Screen s(by);
		playScreen(s);
		s.at("highscores.jpg", 23, 17);
		int w = s.width("highscores_areyousure.jpg"), h = s.height("highscores_areyousure.jpg");
		int x = (640 - w) / 2, y = (480 - h) / 2;
		int row = h - (s.height("highscores_areyousure_yes.tga") * 3) / 2;
		s.at("highscores_areyousure.jpg", x, y);
		s.at("highscores_areyousure_yes_lit.tga", x + (w - s.width("highscores_areyousure_yes.tga")) / 4, y + row);
		s.at("highscores_areyousure_no.tga", x + ((w - s.width("highscores_areyousure_no.tga")) * 3) / 4, y + row);
		ok = s.save(out("clearall")) && ok;
	}
	return ok;
}

// Cuts a region out of a PNG and scales it, to look at details closely.
static int s_crop(char** argv) {
	cairo_surface_t* in = cairo_image_surface_create_from_png(argv[2]);
	if (cairo_surface_status(in) != CAIRO_STATUS_SUCCESS) {
		fprintf(stderr, "kerbsheet: cannot read '%s'\n", argv[2]);
		return 1;
	}
	int    x = atoi(argv[3]), y = atoi(argv[4]), w = atoi(argv[5]), h = atoi(argv[6]);
	double z = atof(argv[7]);
	if (w <= 0 || h <= 0 || !(z > 0) || w * z > 8192 || h * z > 8192) {
		fprintf(stderr, "kerbsheet: bad crop size\n");
		cairo_surface_destroy(in);
		return 2;
	}
	cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(w * z), int(h * z));
	cairo_t*         cr = cairo_create(out);
	cairo_scale(cr, z, z);
	cairo_set_source_surface(cr, in, -x, -y);
	cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
	cairo_paint(cr);
	cairo_destroy(cr);
	bool ok = s_writePng(out, argv[8]);
	cairo_surface_destroy(out);
	cairo_surface_destroy(in);
	return ok ? 0 : 1;
}

int main(int argc, char** argv) {
	if (argc == 9 && strcmp(argv[1], "--crop") == 0) {
		return s_crop(argv);
	}
	if (argc != 3 && argc != 4) {
		fprintf(stderr,
				"usage: kerbsheet <archive> <sheet.png> [<mock-up folder>]\n"
				"       kerbsheet --crop <in.png> <x> <y> <w> <h> <scale> <out.png>\n");
		return 2;
	}
	std::vector<Picture> pics;
	if (!s_readArchive(argv[1], pics)) {
		return 1;
	}
	bool ok = s_sheet(pics, argv[2]);
	if (argc == 4) {
		ok = s_mockups(pics, argv[3]) && ok;
	}
	for (Picture& p : pics) {
		cairo_surface_destroy(p.surface);
		cairo_surface_destroy(p.screen);
	}
	// Hand back the font caches, so the leak checker sees a clean exit.
	cairo_debug_reset_static_data();
	FcFini();
	return ok ? 0 : 1;
}
