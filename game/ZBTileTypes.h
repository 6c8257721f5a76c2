// Tile types of the board's cells and the points each kind is worth.
#pragma once

class ZBCell;

enum ZBTileType {
	TT_BLANK = 0,
	TT_ORANGE = 1,
	TT_YELLOW = 2,
	TT_PURPLE = 3,
	TT_RED = 4,
	TT_GREEN = 5,
	TT_BLUE = 6,
	TT_BEAR = 7,
	TT_CHERRIES = 8,
	TT_CHOCOLATE = 9,
	TT_GRAPEFRUIT = 10,
	TT_LIFESAVER = 11,
	TT_PEPPERMINT = 12,
	TT_WORM = 13,
	TT_BLOCKER = 14, // black jelly bean: stops slides, bursts only beside a wildcard
	TT_WILD = 15,    // candy cane: matches any kind
	TT_HOLE = 255    // left by an explosion until the refill
};

int getTileScore(const ZBCell& cell);
int getTileScore(int type);
