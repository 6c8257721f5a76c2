// The board's tiles: every candy at 42 x 42 with alpha, and the explosion
// frames the board shows while a line bursts.
#include "tools/kerbgen/CandyArt.h"
#include "tools/kerbgen/Encoders.h"
#include "tools/kerbgen/Pictures.h"

static const int TILE = 42;
static const int EXPLOSION_FRAMES = 11;

static std::string s_frameSuffix(int k) {
	char buf[8];
	snprintf(buf, sizeof buf, "%02d", k);
	return buf;
}

void genTilePictures(std::vector<GenFile>& out) {
	for (int k = 0; k < CANDY_COUNT; ++k) {
		Candy  kind = Candy(k);
		Canvas c(TILE, TILE);
		drawCandy(c.cr(), kind, TILE / 2.0, TILE / 2.0, TILE);
		addTga(out, std::string("tile_") + candyName(kind) + ".tga", c);
	}
	// The six colours and the black jelly bean burst in their own colours.
	const Candy own[] = { CANDY_RED, CANDY_BLUE, CANDY_GREEN, CANDY_YELLOW, CANDY_ORANGE, CANDY_PURPLE, CANDY_BLOCKER };
	for (Candy kind : own) {
		for (int f = 0; f < EXPLOSION_FRAMES; ++f) {
			Canvas c(TILE, TILE);
			drawExplosion(c.cr(), kind, f, TILE / 2.0, TILE / 2.0, TILE);
			addTga(out, std::string("anim_tile_") + candyName(kind) + "_ex" + s_frameSuffix(f) + ".tga", c);
		}
	}
	// The other seven kinds share one burst.
	for (int f = 0; f < EXPLOSION_FRAMES; ++f) {
		Canvas c(TILE, TILE);
		drawExplosion(c.cr(), CANDY_COUNT, f, TILE / 2.0, TILE / 2.0, TILE);
		addTga(out, "anim_tile_generic" + s_frameSuffix(f) + ".tga", c);
	}
	// The candy cane has a single frame: shown for the second half of its burst.
	Canvas c(TILE, TILE);
	drawExplosion(c.cr(), CANDY_WILD, 5, TILE / 2.0, TILE / 2.0, TILE);
	addTga(out, "anim_tile_wild_ex00.tga", c);
}
