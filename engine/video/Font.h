// HFont: a bitmap font of the display device, a glyph sheet of 16 equal cells
// a row whose first row holds the codes 16 to 31.
#pragma once

#include <cstdint>

class QVSprite;

struct HFont {
	QVSprite* m_pSprite; // the glyph sheet; not owned
	int32_t   m_iGlyphWidth;
	int32_t   m_iGlyphHeight;
};
