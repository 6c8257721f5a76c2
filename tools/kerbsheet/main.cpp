// kerbsheet <archive> <sheet.png> [<mockup.png>]: renders every picture of
// the resource archive onto one contact sheet, labelled with its name and
// size, and optionally a mock-up of the game screen built from the pieces
// at the places the game draws them. Used to look at the art.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <cairo.h>
#include <jpeglib.h>
#include <zip.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Picture {
	std::string      name;
	cairo_surface_t* surface = nullptr;
};

static bool s_endsWith(const std::string& s, const char* ext) {
	size_t n = strlen(ext);
	return s.size() >= n && s.compare(s.size() - n, n, ext) == 0;
}

// Uncompressed 32-bit TGA, bottom row first, into premultiplied ARGB.
static cairo_surface_t* s_decodeTga(const std::vector<uint8_t>& d) {
	if (d.size() < 18 || d[2] != 2 || d[16] != 32) {
		return nullptr;
	}
	int w = d[12] | (d[13] << 8), h = d[14] | (d[15] << 8);
	if (d.size() < 18 + size_t(w) * h * 4) {
		return nullptr;
	}
	cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
	uint8_t* px = cairo_image_surface_get_data(s);
	int stride = cairo_image_surface_get_stride(s);
	for (int y = 0; y < h; ++y) {
		const uint8_t* src = &d[18 + size_t(h - 1 - y) * w * 4];
		uint32_t* row = reinterpret_cast<uint32_t*>(px + y * stride);
		for (int x = 0; x < w; ++x, src += 4) {
			uint32_t a = src[3];
			uint32_t r = src[2] * a / 255, g = src[1] * a / 255, b = src[0] * a / 255;
			row[x] = (a << 24) | (r << 16) | (g << 8) | b;
		}
	}
	cairo_surface_mark_dirty(s);
	return s;
}

static cairo_surface_t* s_decodeJpeg(const std::vector<uint8_t>& d) {
	jpeg_decompress_struct cinfo;
	jpeg_error_mgr jerr;
	cinfo.err = jpeg_std_error(&jerr);
	jpeg_create_decompress(&cinfo);
	jpeg_mem_src(&cinfo, d.data(), d.size());
	jpeg_read_header(&cinfo, TRUE);
	cinfo.out_color_space = JCS_RGB;
	jpeg_start_decompress(&cinfo);
	int w = int(cinfo.output_width), h = int(cinfo.output_height);
	cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
	uint8_t* px = cairo_image_surface_get_data(s);
	int stride = cairo_image_surface_get_stride(s);
	std::vector<uint8_t> line(size_t(w) * 3);
	while (cinfo.output_scanline < cinfo.output_height) {
		int y = int(cinfo.output_scanline);
		JSAMPROW row = line.data();
		jpeg_read_scanlines(&cinfo, &row, 1);
		uint32_t* out = reinterpret_cast<uint32_t*>(px + y * stride);
		for (int x = 0; x < w; ++x) {
			out[x] = 0xFF000000u | (line[x * 3] << 16) | (line[x * 3 + 1] << 8) | line[x * 3 + 2];
		}
	}
	jpeg_finish_decompress(&cinfo);
	jpeg_destroy_decompress(&cinfo);
	cairo_surface_mark_dirty(s);
	return s;
}

static bool s_readArchive(const char* path, std::vector<Picture>& pics) {
	int err = 0;
	zip_t* za = zip_open(path, ZIP_RDONLY, &err);
	if (!za) {
		fprintf(stderr, "kerbsheet: cannot open '%s'\n", path);
		return false;
	}
	zip_int64_t n = zip_get_num_entries(za, 0);
	for (zip_int64_t i = 0; i < n; ++i) {
		zip_stat_t st;
		if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0) {
			continue;
		}
		std::string name = st.name;
		if (!s_endsWith(name, ".tga") && !s_endsWith(name, ".jpg")) {
			continue;
		}
		std::vector<uint8_t> data(st.size);
		zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
		if (!f || zip_fread(f, data.data(), st.size) != zip_int64_t(st.size)) {
			if (f) {
				zip_fclose(f);
			}
			continue;
		}
		zip_fclose(f);
		Picture p;
		p.name = name;
		p.surface = s_endsWith(name, ".tga") ? s_decodeTga(data) : s_decodeJpeg(data);
		if (p.surface) {
			pics.push_back(p);
		}
	}
	zip_close(za);
	return true;
}

// Small pictures are shown twice their size, pixel for pixel.
static int s_zoom(cairo_surface_t* s) {
	return cairo_image_surface_get_width(s) <= 80 && cairo_image_surface_get_height(s) <= 80 ? 2 : 1;
}

// Lays the pictures out in rows on a checkerboard (so alpha shows), each
// with its name and size below it.
static void s_sheet(const std::vector<Picture>& pics, const char* out) {
	const int W = 1800, pad = 8, label = 14;
	// first pass: measure
	int x = pad, y = pad, rowH = 0;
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
	int H = y + rowH + label + pad;
	cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
	cairo_t* cr = cairo_create(sheet);
	cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
	cairo_paint(cr);
	cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
	cairo_set_font_size(cr, 9);
	for (size_t i = 0; i < pics.size(); ++i) {
		int z = s_zoom(pics[i].surface);
		int w = cairo_image_surface_get_width(pics[i].surface) * z, h = cairo_image_surface_get_height(pics[i].surface) * z;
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
	cairo_surface_write_to_png(sheet, out);
	cairo_surface_destroy(sheet);
}

struct Mockup {
	std::map<std::string, cairo_surface_t*> by;
	cairo_t*                                cr;

	void at(const std::string& name, double x, double y, double alpha = 1) {
		auto it = by.find(name);
		if (it == by.end()) {
			fprintf(stderr, "kerbsheet: mock-up misses '%s'\n", name.c_str());
			return;
		}
		cairo_set_source_surface(cr, it->second, x, y);
		cairo_paint_with_alpha(cr, alpha);
	}
	// Digits as the game places them: x is the right-most digit's left edge.
	void number(const std::string& text, int x, int y) {
		static const char* names[10] = { "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine" };
		int count = 0;
		for (int i = int(text.size()) - 1; i >= 0;) {
			if (count > 0 && count % 3 == 0 && text[i + 1] != ',') {
				at("font_comma.tga", x, y + 3);
				x -= 13;
				count = 0;
				continue;
			}
			at(std::string("font_") + names[text[i] - '0'] + ".tga", x, y);
			++count;
			--i;
			x -= count % 3 == 0 ? 14 : 18;
		}
	}
	void text(const std::string& s, int x, int y) {
		// the 8 x 12 font sheet, cell of c at column c % 16, row c / 16 - 1
		cairo_surface_t* f = by["font.tga"];
		for (size_t i = 0; i < s.size(); ++i) {
			int c = s[i];
			cairo_save(cr);
			cairo_rectangle(cr, x + 8 * int(i), y, 8, 12);
			cairo_clip(cr);
			cairo_set_source_surface(cr, f, x + 8 * int(i) - (c % 16) * 8, y - (c / 16 - 1) * 12);
			cairo_paint(cr);
			cairo_restore(cr);
		}
	}
};

static void s_mockup(const std::vector<Picture>& pics, const char* out) {
	cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 640 * 2, 480 * 2);
	Mockup m;
	m.cr = cairo_create(screen);
	for (const Picture& p : pics) {
		m.by[p.name] = p.surface;
	}
	// 1: a game in play
	m.at("background.jpg", 0, 0);
	m.at("arena.jpg", 23, 17);
	static const char* kinds[] = { "red", "blue", "green", "yellow", "orange", "purple", "wild", "blocker",
	                               "bear", "cherries", "chocolate", "grapefruit", "lifesaver", "peppermint", "worm" };
	for (int y = 0; y < 6; ++y) {
		for (int x = 0; x < 6; ++x) {
			if (x == 2 && y == 3) {
				continue;
			}
			int k = (x * 7 + y * 5 + x * y) % 15;
			m.at(std::string("tile_") + kinds[k] + ".tga", 107 + 42 * x, 101 + 42 * y);
		}
	}
	m.at("anim_tile_red_ex03.tga", 107 + 42 * 5, 101);
	m.number("1234567", 595, 154);
	m.number("12", 550, 211);
	m.number("3", 550, 267);
	int timerW = cairo_image_surface_get_width(m.by["timer.tga"]) * 7 / 10;
	cairo_save(m.cr);
	cairo_rectangle(m.cr, 43, 402, timerW, 40);
	cairo_clip(m.cr);
	m.at("timer.tga", 43, 402);
	cairo_restore(m.cr);
	m.at("bites01.tga", 43 + timerW, 402);
	m.number("1500", 300, 140);
	m.at("icon_pause.tga", 452, 315);
	m.at("icon_options_lit.tga", 473, 347);
	m.at("icon_highscores.tga", 451, 375);
	m.at("icon_restart.tga", 470, 419);
	m.at("icon_exit.tga", 504, 445);
	m.at("logo.tga", 1, 443);
	m.at("cursor.tga", 300, 250);

	// 2: the tutorial, with its caption and hand over cell (1, 0)
	cairo_save(m.cr);
	cairo_translate(m.cr, 640, 0);
	m.at("background.jpg", 0, 0);
	m.at("arena.jpg", 23, 17);
	static const int tut[6][6] = { { 0, 1, 1, 1, 1, 1 }, { 2, 3, 3, 1, 1, 3 }, { 1, 2, 3, 3, 1, 2 },
	                               { 3, 2, 1, 1, 3, 1 }, { 1, 2, 3, 1, 2, 3 }, { 1, 2, 1, 3, 2, 3 } };
	static const char* tutKinds[4] = { nullptr, "orange", "yellow", "purple" };
	for (int y = 0; y < 6; ++y) {
		for (int x = 0; x < 6; ++x) {
			if (tut[y][x]) {
				m.at(std::string("tile_") + tutKinds[tut[y][x]] + ".tga", 107 + 42 * x, 101 + 42 * y);
			}
		}
	}
	m.at("tutorial_1.jpg", 60, 355);
	cairo_set_operator(m.cr, CAIRO_OPERATOR_ADD);
	m.at("tutorial_hand.tga", 100, 45);
	cairo_set_operator(m.cr, CAIRO_OPERATOR_OVER);
	m.number("0", 595, 154);
	m.number("1", 550, 211);
	m.number("1", 550, 267);
	m.at("icon_exit.tga", 504, 445);
	m.at("logo_lit.tga", 1, 443);
	cairo_restore(m.cr);

	// 3: the start screen and the level banner
	cairo_save(m.cr);
	cairo_translate(m.cr, 0, 480);
	m.at("background.jpg", 0, 0);
	m.at("info_start.jpg", 23, 17);
	m.at("icon_click_to_start_lit.tga", 114, 388);
	m.at("icon_resume.tga", 452, 315);
	m.at("icon_options.tga", 473, 347);
	m.at("icon_highscores_lit.tga", 451, 375);
	m.at("icon_exit.tga", 504, 445);
	m.at("logo.tga", 1, 443);
	m.at("level.tga", 181 + 640, 172);
	cairo_restore(m.cr);

	// 4: the high-score table with its text lines
	cairo_save(m.cr);
	cairo_translate(m.cr, 640, 480);
	m.at("background.jpg", 0, 0);
	m.at("arena.jpg", 23, 17);
	m.at("level.tga", 181, 172 - 130);
	m.number("7", 181 + cairo_image_surface_get_width(m.by["level.tga"]) + 18, 172 - 130);
	m.at("highscores.jpg", 23, 17);
	static const char* names[5] = { "Tov", "Sorin", "Lumi", "Bram", "Nessa" };
	for (int j = 0; j < 5; ++j) {
		m.text(names[j], 23 + 33, 17 + 177 + 44 * j);
		std::string sc = std::to_string(12000 - 2000 * j), lv = std::to_string(9 - j);
		m.text(sc, 23 + 338 - 8 * int(sc.size()), 17 + 177 + 44 * j);
		m.text(lv, 23 + 395 - 8 * int(lv.size()), 17 + 177 + 44 * j);
	}
	m.at("highscores_ok_lit.tga", 23 + 290, 17 + 378);
	m.at("highscores_clearall.tga", 23 + 60, 17 + 378);
	cairo_restore(m.cr);

	cairo_destroy(m.cr);
	cairo_surface_write_to_png(screen, out);
	cairo_surface_destroy(screen);
}

// Cuts a region out of a PNG and scales it, to look at details closely.
static int s_crop(char** argv) {
	cairo_surface_t* in = cairo_image_surface_create_from_png(argv[2]);
	if (cairo_surface_status(in) != CAIRO_STATUS_SUCCESS) {
		fprintf(stderr, "kerbsheet: cannot read '%s'\n", argv[2]);
		return 1;
	}
	int x = atoi(argv[3]), y = atoi(argv[4]), w = atoi(argv[5]), h = atoi(argv[6]);
	double z = atof(argv[7]);
	cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(w * z), int(h * z));
	cairo_t* cr = cairo_create(out);
	cairo_scale(cr, z, z);
	cairo_set_source_surface(cr, in, -x, -y);
	cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
	cairo_paint(cr);
	cairo_destroy(cr);
	cairo_surface_write_to_png(out, argv[8]);
	cairo_surface_destroy(out);
	cairo_surface_destroy(in);
	return 0;
}

int main(int argc, char** argv) {
	if (argc == 9 && strcmp(argv[1], "--crop") == 0) {
		return s_crop(argv);
	}
	if (argc != 3 && argc != 4) {
		fprintf(stderr, "usage: kerbsheet <archive> <sheet.png> [<mockup.png>]\n"
		                "       kerbsheet --crop <in.png> <x> <y> <w> <h> <scale> <out.png>\n");
		return 2;
	}
	std::vector<Picture> pics;
	if (!s_readArchive(argv[1], pics)) {
		return 1;
	}
	s_sheet(pics, argv[2]);
	if (argc == 4) {
		s_mockup(pics, argv[3]);
	}
	for (Picture& p : pics) {
		cairo_surface_destroy(p.surface);
	}
	return 0;
}
