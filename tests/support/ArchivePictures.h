// The pictures of the installed resource archive, decoded by the engine's own
// loaders, to recognise what the game's window shows: a screen, a button,
// each candy of the board.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/X11Picture.h"

class HZIPFileSystem;

// 0xAARRGGBB pixels, rows top first; pure magenta counts as transparent.
struct ArchivePicture {
	int                   width = 0;
	int                   height = 0;
	std::vector<uint32_t> pixels;
};

class ArchivePictures {
public:
	ArchivePictures();
	~ArchivePictures();

	bool open(const std::string& archivePath);
	// Null when the archive has no such picture or it does not decode.
	const ArchivePicture* get(const std::string& name);
	// Any member's bytes (a sound, ...); false when it is missing or unreadable.
	bool readFile(const std::string& name, std::vector<uint8_t>& out);

private:
	std::unique_ptr<HZIPFileSystem>       m_archive;
	std::map<std::string, ArchivePicture> m_pictures;
};

// How far the screen at (x, y) is from the picture drawn there over what lies
// under it (a picture placed with its own top left at (underX, underY), or
// nothing): the mean difference of a colour channel, 0 to 255. Only every
// step-th pixel of every step-th row counts.
double pictureDifference(const X11Picture& screen, int x, int y, const ArchivePicture& picture,
						 const ArchivePicture* under = nullptr, int underX = 0, int underY = 0, int step = 2);

// The screen shows the picture at (x, y), up to the 16-bit colour of the
// display and its dither.
bool showsPicture(const X11Picture& screen, int x, int y, const ArchivePicture* picture,
				  const ArchivePicture* under = nullptr, int underX = 0, int underY = 0);

// The top rows of a picture (an empty picture for null): the part of a
// dialog's background no button covers.
ArchivePicture topRows(const ArchivePicture* picture, int rows);

// The board read from the screen: each of the 6 x 6 cells matched against the
// tile pictures drawn over the arena (tile types 1 to 15, 0 for the blank).
// False when a cell matches nothing well (a pop-up or an animation over it).
struct ScreenBoard {
	int types[6][6]; // [row][column]
	int blankX = -1;
	int blankY = -1;
};
bool readBoard(const X11Picture& screen, ArchivePictures& pictures, ScreenBoard& out);

const char* tilePictureName(int type); // "tile_orange.tga" for 1, ...; null for others
