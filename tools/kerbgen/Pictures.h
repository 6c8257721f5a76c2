// Pictures: the producers of the archive's pictures, one per group of
// screens, and the theme colours and button style they share.
#pragma once

#include <string>
#include <vector>

#include "tools/kerbgen/Assets.h"
#include "tools/kerbgen/Canvas.h"

void genTilePictures(std::vector<GenFile>& out);   // tiles and explosion frames
void genHudPictures(std::vector<GenFile>& out);    // digits, font, timer, banners, cursor, hand, progress bar
void genPanelPictures(std::vector<GenFile>& out);  // side-panel buttons and the maker's logo
void genScreenPictures(std::vector<GenFile>& out); // background, arena, pause, loading, info and tutorial screens
void genDialogPictures(std::vector<GenFile>& out); // score, options and question dialogs

// Theme colours.
const Rgb THEME_SKY_TOP = { 0.20, 0.08, 0.30 };
const Rgb THEME_SKY_BOTTOM = { 0.09, 0.03, 0.16 };
const Rgb THEME_PANEL = { 0.42, 0.20, 0.55 };
const Rgb THEME_WELL = { 0.16, 0.10, 0.26 };
const Rgb THEME_BUTTON = { 0.91, 0.27, 0.49 };
const Rgb THEME_BUTTON_LIT = { 1.00, 0.52, 0.68 };
const Rgb THEME_CREAM = { 1.00, 0.96, 0.84 };
const Rgb THEME_GOLD = { 1.00, 0.81, 0.25 };
const Rgb THEME_INK = { 0.20, 0.04, 0.16 };

TextStyle titleStyle(double size); // big golden headings
TextStyle bodyStyle(double size);  // cream running text on dark panels
TextStyle labelStyle(double size); // white labels with a dark edge

// A candy-pink button filling the whole canvas; lit buttons glow.
void drawButton(Canvas& c, const std::string& label, bool lit, double fontSize, const Rgb& body = THEME_BUTTON);
// The mouse pointer, its tip at (x, y): the software cursor and the pointer
// in the info screens' diagrams.
void drawPointer(cairo_t* cr, double x, double y, double scale);
// The framed dark panel every 420 x 420 screen and dialog stands on.
void drawScreenFrame(Canvas& c, const std::string& title);
