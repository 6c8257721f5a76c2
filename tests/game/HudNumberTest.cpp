// Numbers drawn with the digit pictures: placed from the last character
// leftward on an 18 px step, a comma 3 px lower after every third digit
// from the right, characters without a picture keeping their place.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/video/DisplayDevice.h"
#include "engine/video/MemorySurface.h"
#include "tests/game/DrawTestSupport.h"

namespace {
// The test digits are solid rectangles of these sizes. The 18 px step is wider than GLYPH_W, so
// the 8 px between two digits must stay background. The comma is smaller and sits inside a digit's
// height.
const int GLYPH_W = 10, GLYPH_H = 12; // the test digits
const int COMMA_W = 5, COMMA_H = 6;
// (X, Y) is where the right-most character goes, not where the number starts. The widest case
// reaches 126 px to its left.
const int X = 400, Y = 100; // where the numbers are drawn

struct Glyph {
	char c;
	int  dx, dy; // top-left relative to (X, Y)
};

// Each case becomes one test instance, named by what. text goes straight to m_drawNumber. glyphs
// lists every picture the drawing may leave; any pixel of the band outside them must stay
// background.
struct NumberCase {
	const char*        what;
	const char*        text;
	std::vector<Glyph> glyphs;
};

// Worked from the cases: in "1234" the digits sit at 0, -18 and -36. The comma sits at -50, 3 px
// down, and '1' sits at -63. So a comma widens the gap between two digits from 18 to 27 px. In
// "-5" only '5' is drawn, at 0, because the minus has no picture. The empty text draws nothing.
const NumberCase s_numbers[] = {
	{ "zero", "0", { { '0', 0, 0 } } },
	{ "three_digits_no_comma", "123", { { '3', 0, 0 }, { '2', -18, 0 }, { '1', -36, 0 } } },
	{ "four_digits_one_comma",
	  "1234",
	  { { '4', 0, 0 }, { '3', -18, 0 }, { '2', -36, 0 }, { ',', -50, 3 }, { '1', -63, 0 } } },
	{ "seven_digits_two_commas",
	  "1234567",
	  { { '7', 0, 0 },
		{ '6', -18, 0 },
		{ '5', -36, 0 },
		{ ',', -50, 3 },
		{ '4', -63, 0 },
		{ '3', -81, 0 },
		{ '2', -99, 0 },
		{ ',', -113, 3 },
		{ '1', -126, 0 } } },
	{ "six_digits_no_leading_comma",
	  "987654",
	  { { '4', 0, 0 },
		{ '5', -18, 0 },
		{ '6', -36, 0 },
		{ ',', -50, 3 },
		{ '7', -63, 0 },
		{ '8', -81, 0 },
		{ '9', -99, 0 } } },
	{ "minus_keeps_its_place", "-5", { { '5', 0, 0 } } },
	{ "empty", "", {} },
};

class NumberLayout : public ::testing::TestWithParam<NumberCase> {};

// Ten digits and the comma, each one colour of its own.
struct TestDigits {
	// Red rises by 20 per digit and green falls by 15, so '0' is (40, 200, 8) and '9' is (220, 65,
	// 8). A pixel's value therefore tells which digit covered it.
	explicit TestDigits(Zorbin& game) {
		for (int d = 0; d < 10; ++d) {
			swaps.emplace_back(new DrawSpriteSwap(game, SPR_FONT_ZERO + d, GLYPH_W, GLYPH_H, uint8_t(20 * d + 40),
												  uint8_t(200 - 15 * d), 8));
		}
		swaps.emplace_back(new DrawSpriteSwap(game, SPR_FONT_COMMA, COMMA_W, COMMA_H, 255, 255, 255));
	}
	// Index 10 is the comma because it is pushed after the ten digits. Any other character than a
	// digit or ',' indexes outside the list.
	uint16_t colour(char c) const { return swaps[c == ',' ? 10 : c - '0']->pixel(); }
	// Tests assert this before drawing, so a failed swap stops them before any pixel is compared.
	bool     ok() const {
			for (const auto& s : swaps) {
				if (!s->ok()) {
					return false;
            }
        }
			return true;
	}
	std::vector<std::unique_ptr<DrawSpriteSwap>> swaps;
};

// Every pixel of the band gets this value before drawing, so any pixel the number did not touch
// can be told from one it did.
const uint16_t BACKGROUND = 0x0841;

// Writes the screen directly. The row start is found with the pitch in bytes, then the pixel is
// indexed as 16 bits. The rectangle is half-open: x2 and y2 are not filled.
void s_fill(Zorbin& game, const HRect& r) {
	H2DMemorySurface& screen = game.m_pDisplayDevice->getScreenSurface();
	for (int y = r.y1; y < r.y2; ++y) {
		for (int x = r.x1; x < r.x2; ++x) {
			reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(screen.getPixels()) + y * screen.getPitch())[x] =
					BACKGROUND;
		}
	}
}

// What the glyph list puts at (x, y): its character, or 0 for background.
char s_expectedAt(const std::vector<Glyph>& glyphs, int x, int y) {
	// The first glyph whose box holds the point wins. The boxes in these cases never overlap, so
	// the order of the list does not matter.
	for (const Glyph& g : glyphs) {
		const int w = g.c == ',' ? COMMA_W : GLYPH_W;
		const int h = g.c == ',' ? COMMA_H : GLYPH_H;
		if (x >= X + g.dx && x < X + g.dx + w && y >= Y + g.dy && y < Y + g.dy + h) {
			return g.c;
		}
	}
	return 0;
}
} // namespace

TEST_P(NumberLayout, PutsEachDigitAndCommaInItsPlace) {
	DRAW_GAME_OR_SKIP(game);
	drawResetToPlay(game);
	TestDigits digits(game);
	ASSERT_TRUE(digits.ok());
	// The band spans X-200..X+40 and Y-10..Y+30. This covers the furthest glyph at -126 and the 12
	// px digit height with room on every side, so stray pixels are caught.
	const HRect band(X - 200, Y - 10, X + 40, Y + 30);
	s_fill(game, band);

	const NumberCase& c = GetParam();
	game.m_drawNumber(c.text, X, Y, HRect(0, 0, 640, 480));

	for (int y = band.y1; y < band.y2; ++y) {
		for (int x = band.x1; x < band.x2; ++x) {
			const char     want = s_expectedAt(c.glyphs, x, y);
			const uint16_t pixel = drawPixel(game, x, y);
			// ASSERT stops at the first wrong pixel. The message gives its offset from (X, Y) and
			// what was expected there.
			ASSERT_EQ(pixel, want ? digits.colour(want) : BACKGROUND)
					<< std::hex << pixel << " "
					<< "at (" << x - X << ", " << y - Y << ") expected "
					<< (want ? std::string(1, want) : "background");
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Texts, NumberLayout, ::testing::ValuesIn(s_numbers),
						 [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.what); });

TEST(NumberLayout, DrawsOnlyInsideTheClip) {
	DRAW_GAME_OR_SKIP(game);
	drawResetToPlay(game);
	TestDigits digits(game);
	ASSERT_TRUE(digits.ok());
	const HRect band(X - 200, Y - 10, X + 40, Y + 30);
	s_fill(game, band);

	// The clip cuts '2' in half and leaves out the comma and '1'.
	const HRect clip(X - 31, Y + 2, X + 40, Y + 8);
	game.m_drawNumber("1234", X, Y, clip);
	for (int y = band.y1; y < band.y2; ++y) {
		for (int x = band.x1; x < band.x2; ++x) {
			const bool inside = x >= clip.x1 && x < clip.x2 && y >= clip.y1 && y < clip.y2;
			// '2' spans -36..-26 and the clip starts at -31, so only its right half is expected.
			// The comma at -50 and '1' at -63 lie wholly left of the clip. Only rows Y+2..Y+7 can
			// hold any colour.
			char       want = inside ? s_expectedAt({ { '4', 0, 0 }, { '3', -18, 0 }, { '2', -36, 0 } }, x, y) : 0;
			ASSERT_EQ(drawPixel(game, x, y), want ? digits.colour(want) : BACKGROUND)
					<< "at (" << x - X << ", " << y - Y << ")";
		}
	}
}

// The null result for every other character is why the minus in "-5" leaves no pixels.
TEST(DigitSprite, CoversTheDigitsAndTheCommaOnly) {
	DRAW_GAME_OR_SKIP(game);
	for (char c = '0'; c <= '9'; ++c) {
		EXPECT_EQ(game.m_getDigitSprite(c), &game.m_sprites[SPR_FONT_ZERO + (c - '0')]) << c;
	}
	EXPECT_EQ(game.m_getDigitSprite(','), &game.m_sprites[SPR_FONT_COMMA]);
	for (char c : { '-', '.', ' ', '/', ':', 'a', '\0' }) {
		EXPECT_EQ(game.m_getDigitSprite(c), nullptr) << int(c);
	}
}
