// What the pictures look like where it matters to the game: transparency
// where the renderer blends, no accidental colour key, candies that differ
// in shape, explosions that fade out, and a font sheet the renderer can use.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/tools/GeneratedArchive.h"

// Uses EXPECT, not ASSERT, so a missing picture is reported under its name and the caller still
// gets a picture back, 0 x 0 in that case.
static DecodedPicture s_load(const std::string& name) {
	DecodedPicture p;
	EXPECT_TRUE(GeneratedArchive::get().picture(name, p)) << name;
	return p;
}

// Compares the last strlen(ext) bytes, case included. The size check keeps a name shorter than the
// extension away from compare.
static bool s_endsWith(const std::string& s, const char* ext) {
	size_t n = strlen(ext);
	return s.size() >= n && s.compare(s.size() - n, n, ext) == 0;
}

TEST(PictureContent, NoVisiblePixelIsTheMagentaColourKey) {
	const GeneratedArchive& a = GeneratedArchive::get();
	ASSERT_TRUE(a.ok()) << a.error();
	for (const ArchiveMember& m : a.members()) {
		bool jpeg = s_endsWith(m.name, ".jpg");
		if (!jpeg && !s_endsWith(m.name, ".tga")) {
			continue;
		}
		DecodedPicture p;
		ASSERT_TRUE(a.picture(m.name, p)) << m.name;
		int hits = 0;
		for (size_t i = 0; i < p.rgba.size(); i += 4) {
			const uint8_t* px = &p.rgba[i];
			if (jpeg) {
				// JPEG noise moves colours a little: keep well clear of the key.
				hits += px[0] >= 235 && px[1] <= 24 && px[2] >= 235;
			} else {
				// In a TGA a pixel counts only when it is visible (alpha not 0) and exactly 255,
				// 0, 255, so fully transparent magenta is allowed.
				hits += px[3] != 0 && px[0] == 255 && px[1] == 0 && px[2] == 255;
			}
		}
		EXPECT_EQ(hits, 0) << m.name;
	}
}

TEST(PictureContent, EveryPictureDecodesAndTgaFilesAreThe32BitBottomUpKind) {
	const GeneratedArchive& a = GeneratedArchive::get();
	ASSERT_TRUE(a.ok()) << a.error();
	for (const ArchiveMember& m : a.members()) {
		// Reads the 18-byte TGA header directly: byte 2 is the image type, byte 16 the bits per
		// pixel and byte 17 the descriptor, where 0 leaves the top-origin bit clear.
		if (s_endsWith(m.name, ".tga")) {
			ASSERT_GE(m.data.size(), 18u) << m.name;
			EXPECT_EQ(m.data[2], 2) << m.name << ": uncompressed true colour";
			EXPECT_EQ(m.data[16], 32) << m.name;
			EXPECT_EQ(m.data[17], 0) << m.name << ": bottom row first";
		}
		if (s_endsWith(m.name, ".tga") || s_endsWith(m.name, ".jpg")) {
			DecodedPicture p;
			EXPECT_TRUE(a.picture(m.name, p)) << m.name;
		}
	}
}

// The fifteen tile kinds, in the order the next two tests load them and name them in failure
// messages.
static const char* s_kinds[] = { "red",       "blue",       "green",     "yellow",     "orange",
								 "purple",    "blocker",    "wild",      "bear",       "cherries",
								 "chocolate", "grapefruit", "lifesaver", "peppermint", "worm" };

TEST(PictureContent, TilesAreCandiesOnATransparentCell) {
	for (const char* k : s_kinds) {
		std::string    name = std::string("tile_") + k + ".tga";
		DecodedPicture p = s_load(name);
		ASSERT_EQ(p.width, 42);
		// All four corner pixels of the 42 px cell must be fully transparent, so the board shows
		// around the candy.
		EXPECT_EQ(p.at(0, 0)[3], 0) << name;
		EXPECT_EQ(p.at(41, 0)[3], 0) << name;
		EXPECT_EQ(p.at(0, 41)[3], 0) << name;
		EXPECT_EQ(p.at(41, 41)[3], 0) << name;
		int opaque = 0;
		for (size_t i = 3; i < p.rgba.size(); i += 4) {
			opaque += p.rgba[i] > 200;
		}
		// More than a fifth of the cell must have alpha above 200; 42 * 42 / 5 is 352 pixels after
		// integer division.
		EXPECT_GT(opaque, 42 * 42 / 5) << name << " is too faint to see";
	}
}

// Players who cannot tell the colours apart tell the kinds by their
// outline: every two silhouettes differ in a good number of pixels.
TEST(PictureContent, EveryKindOfTileHasItsOwnShape) {
	std::vector<std::vector<bool>> masks;
	for (const char* k : s_kinds) {
		DecodedPicture    p = s_load(std::string("tile_") + k + ".tga");
		std::vector<bool> m;
		for (size_t i = 3; i < p.rgba.size(); i += 4) {
			m.push_back(p.rgba[i] > 160);
		}
		masks.push_back(m);
	}
	// Each unordered pair is compared once, so 15 kinds give 105 pairs. Each pair needs at least
	// 120 pixels inside one outline (alpha above 160) and outside the other.
	for (size_t i = 0; i < masks.size(); ++i) {
		for (size_t j = i + 1; j < masks.size(); ++j) {
			int diff = 0;
			for (size_t n = 0; n < masks[i].size(); ++n) {
				diff += masks[i][n] != masks[j][n];
			}
			EXPECT_GE(diff, 120) << s_kinds[i] << " and " << s_kinds[j] << " look alike in outline";
		}
	}
}

// Gives mean alpha on a 0 to 1 scale: for a 42 x 42 frame whose alphas add up to 44982, 44982 /
// 1764 / 255 = 0.1.
static double s_meanAlpha(const DecodedPicture& p) {
	double sum = 0;
	for (size_t i = 3; i < p.rgba.size(); i += 4) {
		sum += p.rgba[i];
	}
	return sum / (p.rgba.size() / 4) / 255.0;
}

TEST(PictureContent, ExplosionsChangeEveryFrameAndEndAlmostTransparent) {
	char                     buf[64];
	std::vector<std::string> sequences;
	for (const char* k : { "red", "blue", "green", "yellow", "orange", "purple", "blocker" }) {
		sequences.push_back(std::string("anim_tile_") + k + "_ex");
	}
	sequences.push_back("anim_tile_generic");
	for (const std::string& seq : sequences) {
		std::vector<uint8_t> previous;
		for (int f = 0; f <= 10; ++f) {
			// Eight sequences of eleven frames, 00 to 10, named like anim_tile_red_ex03.tga.
			snprintf(buf, sizeof buf, "%s%02d.tga", seq.c_str(), f);
			DecodedPicture p = s_load(buf);
			// previous starts empty, so frame 00 passes this check unless it decodes to nothing.
			// Each later frame must differ from the one before it in at least one byte.
			EXPECT_NE(p.rgba, previous) << buf << " repeats the frame before it";
			previous = p.rgba;
			// Only the last frame's fade is checked: its mean alpha must lie strictly between 0
			// and 0.05.
			if (f == 10) {
				double a = s_meanAlpha(p);
				EXPECT_GT(a, 0.0) << buf << " should leave a trace";
				EXPECT_LT(a, 0.05) << buf << " should be almost gone";
			}
		}
	}
}

TEST(PictureContent, InfoScreensShowTheUnlitButtonWhereTheLitOneIsDrawn) {
	DecodedPicture lit = s_load("icon_click_to_start_lit.tga");
	for (const char* name : { "info_start.jpg", "info_blackjellybean.jpg", "info_hint.jpg", "info_wildcard.jpg",
							  "info_red.jpg", "info_green.jpg", "info_blue.jpg" }) {
		DecodedPicture info = s_load(name);
		// The lit button goes over (114, 388) of the screen, (91, 371) of the
		// arena; the unlit one under it has the same outline, so the opaque
		// middle of the lit button covers button art, not the page behind.
		int    bx = 114 - 23, by = 388 - 17;
		double diff = 0;
		int    n = 0;
		for (int y = 0; y < lit.height; ++y) {
			for (int x = 0; x < lit.width; ++x) {
				const uint8_t* l = lit.at(x, y);
				// Only fully opaque lit pixels are compared, because partly transparent ones let
				// what is underneath show through.
				if (l[3] < 255) {
					continue;
				}
				const uint8_t* i = info.at(bx + x, by + y);
				diff += abs(l[0] - i[0]) + abs(l[1] - i[1]) + abs(l[2] - i[2]);
				++n;
			}
		}
		ASSERT_GT(n, 0);
		// The mean absolute difference per colour channel over those pixels must stay under 48 of
		// 255.
		EXPECT_LT(diff / n / 3, 48) << name << ": no button under the lit one";
	}
}

TEST(PictureContent, FontSheetHasLightGlyphsWithADarkEdgeForEveryPrintableCode) {
	DecodedPicture f = s_load("font.tga");
	ASSERT_EQ(f.width, 128);
	// For one code's 8 x 12 cell, counts the pixels with alpha above 200 and, among them, the
	// light ones (luminance above 190) and the dark ones (below 70). Luminance weighs red, green
	// and blue as 3, 6 and 1 tenths.
	auto cell = [&](int code, int& ink, int& light, int& dark) {
		ink = light = dark = 0;
		// Sheet rows start at code 16, with 16 codes a row: code 65 is at column 1, row 3, so its
		// cell starts at (8, 36).
		int cx = (code % 16) * 8, cy = (code / 16 - 1) * 12;
		for (int y = 0; y < 12; ++y) {
			for (int x = 0; x < 8; ++x) {
				const uint8_t* p = f.at(cx + x, cy + y);
				if (p[3] > 200) {
					++ink;
					int lum = (p[0] * 3 + p[1] * 6 + p[2]) / 10;
					light += lum > 190;
					dark += lum < 70;
				}
			}
		}
	};
	for (int code = 16; code < 128; ++code) {
		int ink, light, dark;
		cell(code, ink, light, dark);
		// Codes 16 to 32 and code 127 must have no ink at all. Codes 33 to 126 each need ink, some
		// light body and some dark edge.
		if (code <= 32 || code == 127) {
			EXPECT_EQ(ink, 0) << "code " << code << " should be blank";
			continue;
		}
		EXPECT_GT(ink, 0) << "no glyph for '" << char(code) << "'";
		EXPECT_GT(light, 0) << "glyph '" << char(code) << "' has no light body";
		EXPECT_GT(dark, 0) << "glyph '" << char(code) << "' has no dark edge";
	}
}
