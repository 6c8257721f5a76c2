// Bitmap fonts and text: glyph cells, alignment, clipping, the text blend and
// bytes that have no cell in the sheet.
#include <gtest/gtest.h>

#include <string>

#include "engine/video/DisplayDevice.h"
#include "ui/QVSprite.h"
#include "tests/video/BlendReference.h"
#include "tests/video/TestDisplay.h"

namespace {

const int GW = 8, GH = 12;

// A sheet of rows x 16 cells of 8 x 12 in which every pixel of the cell of
// code c is c itself, so the screen shows which cell was drawn.
H2DMemorySurface* makeSheet(int rows, uint8_t alpha = 255) {
	H2DMemorySurface* s = new H2DMemorySurface;
	EXPECT_TRUE(s->allocate(16 * GW, rows * GH, true));
	for (int y = 0; y < rows * GH; ++y) {
		for (int x = 0; x < 16 * GW; ++x) {
			s->getPixels()[y * 16 * GW + x] = uint16_t(16 + (y / GH) * 16 + x / GW);
			s->getAlpha()[y * 16 * GW + x] = alpha;
		}
	}
	return s;
}

class TextTest : public ::testing::Test {
protected:
	void SetUp() override {
		refApplyFormat(REF_565);
		sm_setHint(0, 0);
	}
	void TearDown() override {
		while (m_sheet.isLoaded()) {
			m_sheet.unload();
		}
		m_display.destroyFont(m_pFont);
	}
	void load(H2DMemorySurface* sheet) {
		m_display.m_pNextSurface = sheet;
		ASSERT_TRUE(m_sheet.createFromImage(&m_display, nullptr));
		m_pFont = m_display.createFont(&m_sheet, GW, GH);
	}
	// The code whose cell fills the glyph at pen position x, or 0 for background.
	int  codeAt(int x, int y) const { return m_display.pixel(x, y); }
	void expectGlyph(int left, int top, int code) const {
		for (int y = top; y < top + GH; ++y) {
			for (int x = left; x < left + GW; ++x) {
				ASSERT_EQ(codeAt(x, y), code) << "at (" << x << ", " << y << ")";
			}
		}
	}

	TestDisplay m_display{ 200, 40 };
	QVSprite    m_sheet;
	HFont*      m_pFont = nullptr;
	const HRect m_all{ 0, 0, 200, 40 };
	const Vec4  m_white{ 1, 1, 1, 1 };
};

} // namespace

TEST_F(TextTest, GlyphsComeFromTheirCells) {
	load(makeSheet(8));
	EXPECT_EQ(m_display.getFontWidth(m_pFont), GW);
	EXPECT_EQ(m_display.getFontHeight(m_pFont), GH);
	EXPECT_EQ(m_display.drawText("A !", 10, 5, m_all, 0, m_pFont, m_white), 3);
	expectGlyph(10, 5, 'A'); // column 1, row 3
	expectGlyph(18, 5, ' '); // column 0, row 1
	expectGlyph(26, 5, '!');
	EXPECT_EQ(codeAt(34, 5), 0);
	EXPECT_TRUE(m_display.guardsIntact());
}

TEST_F(TextTest, Alignment) {
	load(makeSheet(8));
	struct Case {
		int alignment;
		int start;
	};
	// Two characters of an 8-pixel font at x = 100.
	const Case cases[] = { { 0, 100 }, { 1, 84 }, { 2, 92 }, { 7, 100 } };
	for (const Case& c : cases) {
		SCOPED_TRACE("alignment " + std::to_string(c.alignment));
		m_display.fill(0);
		m_display.drawText("AB", 100, 20, m_all, c.alignment, m_pFont, m_white);
		expectGlyph(c.start, 20, 'A');
		expectGlyph(c.start + GW, 20, 'B');
		EXPECT_EQ(codeAt(c.start - 1, 20), 0);
		EXPECT_EQ(codeAt(c.start + 2 * GW, 20), 0);
	}
}

TEST_F(TextTest, ClipRectangleCutsGlyphs) {
	load(makeSheet(8));
	// The clip ends in the middle of the second glyph and cuts the top rows.
	m_display.drawText("ABC", 10, 10, HRect(12, 14, 22, 40), 0, m_pFont, m_white);
	for (int y = 5; y < 30; ++y) {
		for (int x = 0; x < 40; ++x) {
			const bool inside = x >= 12 && x < 22 && y >= 14 && y < 22;
			const int  want = !inside ? 0 : x < 18 ? 'A' : 'B';
			ASSERT_EQ(codeAt(x, y), want) << "at (" << x << ", " << y << ")";
		}
	}
}

// Bytes below 16, from 128 up and past the sheet's rows have no cell: they
// are passed over, the pen moves on, and nothing outside the sheet is read
// (the sheet is a heap buffer of its exact size, watched by the sanitizer).
TEST_F(TextTest, BytesWithoutACellAreSkipped) {
	load(makeSheet(3)); // codes 16 to 63
	const char text[] = { 5, 'A', char(200), '0', char(0x80), '?', 0 };
	EXPECT_EQ(m_display.drawText(text, 0, 0, m_all, 0, m_pFont, m_white), 6);
	for (int i : { 0, 1, 2, 4 }) {
		expectGlyph(i * GW, 0, 0);
	}
	expectGlyph(3 * GW, 0, '0');
	expectGlyph(5 * GW, 0, '?');
	EXPECT_TRUE(m_display.guardsIntact());
}

TEST_F(TextTest, NullTextOrFontDrawsNothing) {
	load(makeSheet(8));
	EXPECT_EQ(m_display.drawText(nullptr, 0, 0, m_all, 0, m_pFont, m_white), 0);
	m_display.drawText("AB", 0, 0, m_all, 0, nullptr, m_white);
	QVSprite unloaded;
	HFont*   empty = m_display.createFont(&unloaded, GW, GH);
	m_display.drawText("AB", 0, 0, m_all, 0, empty, m_white);
	m_display.destroyFont(empty);
	EXPECT_EQ(m_display.getDirtyRectList().getCount(), 0);
	expectGlyph(0, 0, 0);
}

TEST_F(TextTest, TextUsesTheCurrentTextBlend) {
	load(makeSheet(8, 200));
	m_display.fill(0x001F);
	m_display.drawText("A", 0, 0, m_all, 0, m_pFont, m_white);
	EXPECT_EQ(m_display.pixel(0, 0), refBlend(REF_ALPHA_OVER, REF_565, false, 'A', 0x001F, 200));

	const HBlendParams fade = { 4, 1, 0, 60, 5, 1, 0, 255, 0 };
	m_display.setBlendMode(4, 1, 0, 60, 5, 1, 0, 255, 0);
	m_display.drawText("A", 0, 20, m_all, 0, m_pFont, m_white);
	EXPECT_EQ(m_display.pixel(3, 25), refBlend(fade, REF_565, false, 'A', 0x001F, 200));
}

// The sprite as far as the text path uses it: holders counted, the surface
// given back through the display when the last one lets go.
TEST_F(TextTest, SpriteCountsHoldersOfItsSurface) {
	QVSprite sprite;
	EXPECT_FALSE(sprite.isLoaded());
	EXPECT_EQ(sprite.getWidth(), 0);
	HRect r;
	sprite.getRect(r);
	EXPECT_EQ(r.x2, 0);
	EXPECT_STREQ(sprite.getName(), "(unnamed)");
	sprite.drawAt(0, 0); // nothing to draw

	// No surface from the display: nothing held, nothing counted.
	EXPECT_FALSE(sprite.createFromImage(&m_display, nullptr));
	EXPECT_EQ(sprite.getRefCount(), 0);

	m_display.m_pNextSurface = makeSheet(1);
	ASSERT_TRUE(sprite.createFromImage(&m_display, nullptr));
	EXPECT_TRUE(sprite.createFromImage(&m_display, nullptr)); // a second holder, same surface
	EXPECT_EQ(sprite.getRefCount(), 2);
	sprite.getRect(r);
	EXPECT_EQ(r.x2, 128);
	EXPECT_EQ(r.y2, 12);
	sprite.drawAt(30, 20);
	EXPECT_EQ(m_display.pixel(30, 20), 16);
	EXPECT_EQ(m_display.pixel(30 + 127, 31), 31);
	sprite.unload();
	EXPECT_TRUE(sprite.isLoaded());
	sprite.unload();
	EXPECT_FALSE(sprite.isLoaded());
	EXPECT_TRUE(sprite.isKindOf(&HObject::s_classDescriptor));
}
