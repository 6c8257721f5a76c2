// CandyArt: the candies of the board, drawn at any size so that the tiles,
// their explosions and the pictures of the info screens share one drawing.
#pragma once

#include <cairo.h>

#include "tools/kerbgen/Canvas.h"

enum Candy {
	CANDY_RED,
	CANDY_BLUE,
	CANDY_GREEN,
	CANDY_YELLOW,
	CANDY_ORANGE,
	CANDY_PURPLE,
	CANDY_BLOCKER,
	CANDY_WILD,
	CANDY_BEAR,
	CANDY_CHERRIES,
	CANDY_CHOCOLATE,
	CANDY_GRAPEFRUIT,
	CANDY_LIFESAVER,
	CANDY_PEPPERMINT,
	CANDY_WORM,
	CANDY_COUNT
};

const char* candyName(Candy kind);   // "red", "blocker", "bear" ...: the part of the tile's file name
Rgb         candyColour(Candy kind); // main colour, also of its explosion sparks

// Draws one candy centred at (cx, cy) in a cell of size px (42 on the board).
void drawCandy(cairo_t* cr, Candy kind, double cx, double cy, double size, double alpha = 1);
// Explosion frame k (0..10) of a candy; CANDY_COUNT draws the generic burst.
void drawExplosion(cairo_t* cr, Candy kind, int frame, double cx, double cy, double size);
