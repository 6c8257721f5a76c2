/*
 * Loads pictures from a ZIP archive through the engine's image loader and caches each decoded one
 * per name as packed ARGB. It also compares them with a screen capture. The comparison blends each
 * picture pixel over an optional picture under it and averages the channel distance. readBoard
 * uses that to pick the closest tile over the arena background, cell by cell. open must succeed
 * before get or readFile can find anything.
 */
#include "tests/support/ArchivePictures.h"

#include <algorithm>
#include <cstdlib>

#include "engine/files/ZIPFileSystem.h"
#include "engine/image/Image.h"
#include "engine/image/ImageLoaderProxy.h"
#include "tests/support/SpriteTable.h"

// The board's cells and the arena they lie in, on the 640 x 480 screen.
static const int s_arenaX = 23;
// On screen, the arena picture's top left is at (23, 17) and the first cell's at (107, 101). Cell
// (row, column) starts at (107 + 42 * column, 101 + 42 * row), so row 1, column 2 starts at (191,
// 143).
static const int s_arenaY = 17;
static const int s_cellX = 107;
static const int s_cellY = 101;
static const int s_cellSize = 42;

// Mean channel difference a cell may show and still count as a match: the
// display's 16-bit colour and its dither stay far below it, another candy or
// a number flying over the cell far above it.
static const double s_matchLimit = 14.0;

ArchivePictures::ArchivePictures() = default;

// Only an archive that open created is shut down.
ArchivePictures::~ArchivePictures() {
	if (m_archive) {
		m_archive->shutdown();
	}
}

bool ArchivePictures::open(const std::string& archivePath) {
	m_archive.reset(new HZIPFileSystem());
	return m_archive->init(archivePath.c_str());
}

// A cached entry of width 0 records an earlier failure, so a missing picture is searched for once.
const ArchivePicture* ArchivePictures::get(const std::string& name) {
	auto it = m_pictures.find(name);
	if (it != m_pictures.end()) {
		return it->second.width > 0 ? &it->second : nullptr;
	}
	// The entry exists before loading, so a failed load stays cached with width 0.
	ArchivePicture&   picture = m_pictures[name];
	HImageLoaderProxy loader;
	if (!m_archive || !loader.load(m_archive.get(), name.c_str())) {
		return nullptr;
	}
	HImage* image = loader.getImage();
	// Images of any other format leave the entry empty and make the call return null.
	if (image && image->getFormat() == IMAGE_FORMAT_32BIT) {
		picture.width = image->getWidth();
		picture.height = image->getHeight();
		picture.pixels.resize(size_t(picture.width) * size_t(picture.height));
		for (int y = 0; y < picture.height; ++y) {
			for (int x = 0; x < picture.width; ++x) {
				uint8_t rgba[4];
				image->getPixelRGBA(x, y, rgba);
				uint32_t alpha = rgba[3];
				// Pure magenta becomes fully transparent whatever its stored alpha.
				if (rgba[0] == 255 && rgba[1] == 0 && rgba[2] == 255) {
					alpha = 0;
				}
				picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)] =
						alpha << 24 | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
			}
		}
	}
	loader.unload();
	return picture.width > 0 ? &picture : nullptr;
}

bool ArchivePictures::readFile(const std::string& name, std::vector<uint8_t>& out) {
	out.clear();
	HFile* file = m_archive ? m_archive->openFileForRead(name.c_str()) : nullptr;
	if (!file) {
		return false;
	}
	// A negative size counts as 0, and success needs the whole file in one read.
	out.resize(size_t(std::max(file->getSize(), 0)));
	const bool ok = file->read(out.data(), int32_t(out.size())) == int32_t(out.size());
	file->close();
	return ok;
}

static uint32_t s_pixel(const ArchivePicture& p, int x, int y) {
	// There is no bounds check; callers keep x and y inside the picture.
	return p.pixels[size_t(y) * size_t(p.width) + size_t(x)];
}

double pictureDifference(const X11Picture& screen, int x, int y, const ArchivePicture& picture,
						 const ArchivePicture* under, int underX, int underY, int step) {
	double total = 0;
	long   counted = 0;
	for (int py = 0; py < picture.height; py += step) {
		for (int px = 0; px < picture.width; px += step) {
			const int sx = x + px, sy = y + py;
			if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) {
				continue;
			}
			const uint32_t top = s_pixel(picture, px, py);
			const int      alpha = int(top >> 24);
			uint32_t       bottom = 0;
			const int      ux = sx - underX, uy = sy - underY;
			// Where the under picture covers this point the blend uses it. Elsewhere only opaque
			// pixels count, blended over black.
			const bool     haveBottom = under && ux >= 0 && uy >= 0 && ux < under->width && uy < under->height;
			if (haveBottom) {
				bottom = s_pixel(*under, ux, uy);
			} else if (alpha < 255) {
				continue; // nothing known under a see-through pixel
			}
			const uint32_t shown = screen.at(sx, sy);
			// Shifts 0, 8 and 16 take blue, green and red, leaving alpha out. For top 200, alpha
			// 128 and bottom 100 the expected channel is (25600 + 12700) / 255 = 150.
			for (int shift = 0; shift <= 16; shift += 8) {
				const int t = int(top >> shift & 0xff), b = int(bottom >> shift & 0xff);
				const int expected = (t * alpha + b * (255 - alpha)) / 255;
				total += std::abs(int(shown >> shift & 0xff) - expected);
			}
			++counted;
		}
	}
	// With no pixel counted, as for a picture wholly off screen, the result is 255 and never
	// matches.
	return counted ? total / double(counted * 3) : 255.0;
}

ArchivePicture topRows(const ArchivePicture* picture, int rows) {
	ArchivePicture out;
	if (picture) {
		out = *picture;
		// Rows are stored top first, so shrinking the vector keeps the top rows. A count above the
		// height keeps the whole picture.
		out.height = std::min(rows, out.height);
		out.pixels.resize(size_t(out.width) * size_t(out.height));
	}
	return out;
}

bool showsPicture(const X11Picture& screen, int x, int y, const ArchivePicture* picture, const ArchivePicture* under,
				  int underX, int underY) {
	return picture && pictureDifference(screen, x, y, *picture, under, underX, underY) < s_matchLimit;
}

const char* tilePictureName(int type) {
	// The sprite-table entry of each type's still picture.
	static const int s_entries[] = { -1, 94, 82, 106, 46, 70, 58, 132, 133, 134, 135, 136, 137, 138, 118, 130 };
	// Types outside 1 to 15 give null, so the table's first entry is never read.
	return type > 0 && type < 16 ? spriteTableFiles()[s_entries[type]].c_str() : nullptr;
}

bool readBoard(const X11Picture& screen, ArchivePictures& pictures, ScreenBoard& out) {
	const ArchivePicture* arena = pictures.get("arena.jpg");
	if (!arena) {
		return false;
	}
	out.blankX = out.blankY = -1;
	for (int row = 0; row < 6; ++row) {
		for (int column = 0; column < 6; ++column) {
			const int x = s_cellX + s_cellSize * column, y = s_cellY + s_cellSize * row;
			int       best = -1;
			// Starting at the limit takes only matches below it, and ties keep the lower type.
			double    bestDifference = s_matchLimit;
			for (int type = 0; type < 16; ++type) {
				const ArchivePicture* tile = type ? pictures.get(tilePictureName(type)) : nullptr;
				double                d;
				if (type == 0) {
					// The blank is a fully transparent cell, so it is measured against the arena
					// alone. Cell (0, 0) maps to arena pixel (84, 84).
					ArchivePicture empty;
					empty.width = empty.height = s_cellSize;
					empty.pixels.assign(size_t(s_cellSize * s_cellSize), 0);
					d = pictureDifference(screen, x, y, empty, arena, s_arenaX, s_arenaY);
				} else if (tile) {
					d = pictureDifference(screen, x, y, *tile, arena, s_arenaX, s_arenaY);
				} else {
					continue;
				}
				if (d < bestDifference) {
					bestDifference = d;
					best = type;
				}
			}
			// One unmatched cell fails the whole read, though out may already hold earlier cells.
			if (best < 0) {
				return false;
			}
			out.types[row][column] = best;
			if (best == 0) {
				if (out.blankX >= 0) {
					return false; // a second blank: the board is moving
				}
				out.blankX = column;
				out.blankY = row;
			}
		}
	}
	// Without a blank the board is rejected, so a successful read has exactly one.
	return out.blankX >= 0;
}
