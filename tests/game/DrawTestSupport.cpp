/*
 * Builds one headless game for each drawing test, and the helpers those tests use to reach a known
 * state, paint frames as the main loop does and read back the screen. DrawGame starts a GameDriver
 * from an empty home, first taking an X server when the x11 driver is asked for. drawResetToPlay
 * then sets the state, timer and board, ticks once to choose every cell's picture and repaints
 * everything. The pixel helpers read two bytes per pixel at each surface's pitch, from the screen
 * and from H2DMemorySurface sprites alike. DrawSpriteSwap puts a flat-coloured picture into a
 * sprite-table entry and reloads the entry's file when it is destroyed.
 */
#include "tests/game/DrawTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/image/Image.h"
#include "engine/platform/ProcessGlobals.h"
#include "engine/video/DisplayDevice.h"
#include "engine/video/MemorySurface.h"
#include "game/ZBTileTypes.h"
#include "tests/support/FrameworkHarness.h"
#include "tests/support/RepaintOracle.h"

namespace {
// Every test starts from an empty home; TX_GAME_VIDEODRIVER, when set, chooses the video driver.
GameDriver::Options s_drawOptions() {
	GameDriver::Options options;
	options.emptyHome = true;
	if (const char* driver = getenv("TX_GAME_VIDEODRIVER")) {
		options.videoDriver = driver;
	}
	return options;
}
} // namespace

DrawGame::DrawGame() : m_driver(s_drawOptions()) {
	// The time the drawing tests read where they set no clock of their own
	// (the text caret's blink, the tutorial hand's pulse).
	m_driver.clock().set(1000);
	// The server is taken only when the variable is exactly "x11", and before start so that it is
	// held while SDL runs; on any failure m_pGame stays null and m_why holds the reason that
	// DRAW_GAME_OR_SKIP prints.
	const char* driver = getenv("TX_GAME_VIDEODRIVER");
	if (driver && strcmp(driver, "x11") == 0 && !m_server.take(m_why)) {
		m_why = "no X server for the game: " + m_why;
	} else if (!m_driver.start()) {
		m_why = "the game did not start from " TX_BINARY_DIR "/Resources/kerbon.orz";
	} else {
		m_pGame = &m_driver.game();
	}
}

// Sets types only and stops each cell's animation; pictures are chosen later by drawTick. When
// several cells are blank, the last one in row order becomes the board's blank. Matched rows and
// columns are reset to -1, so no refill line is left over.
void drawSetBoard(Zorbin& game, const int (&types)[ZBBoard::SIZE][ZBBoard::SIZE]) {
	for (int y = 0; y < ZBBoard::SIZE; ++y) {
		for (int x = 0; x < ZBBoard::SIZE; ++x) {
			ZBCell& cell = game.m_board.m_cells[y][x];
			cell.m_type = types[y][x];
			cell.m_setAnimation(false, 0);
			if (types[y][x] == TT_BLANK) {
				game.m_board.m_blankX = x;
				game.m_board.m_blankY = y;
			}
		}
	}
	for (int i = 0; i < ZBBoard::SIZE; ++i) {
		game.m_board.m_matchedRows[i] = -1;
		game.m_board.m_matchedColumns[i] = -1;
	}
}

void drawTick(Zorbin& game, int ms) {
	game.m_board.m_tickAnimations(game, ms);
}

void drawResetToPlay(Zorbin& game) {
	// Type 0 is the blank, at row 0, column 0; the other cells cycle through types 1 to 3.
	static const int board[6][6] = {
		{ 0, 1, 2, 3, 1, 2 }, { 2, 3, 1, 2, 3, 1 }, { 3, 1, 2, 3, 1, 2 },
		{ 1, 2, 3, 1, 2, 3 }, { 2, 3, 1, 2, 3, 1 }, { 3, 1, 2, 3, 1, 2 },
	};
	game.m_setPaused(false);
	// Pauses are counted, so m_endPause is called until the count reaches zero.
	while (game.m_getPauseCount() > 0) {
		game.m_endPause();
	}
	game.m_state = GS_PLAYING;
	game.m_animLeft = 0;
	game.m_animLength = 0;
	game.m_settings.m_didTutorial = 1;
	game.m_tutorialStep = 0;
	game.m_levelIndex = 0;
	game.m_burstsToGo = 5;
	game.m_score = 0;
	game.m_timeLimit = 60.0f;
	game.m_timeLeft = 30.0f;
	game.m_timeBonus = 0;
	game.m_startBonusShown = 0;
	game.m_now = KyTime::fromTime64(1000);
	game.m_lastBlank = { 0, 0 };
	std::memset(game.m_popups, 0, sizeof game.m_popups);
	game.m_rng.seed(20261216); // the same reserves in every test
	game.m_board.m_colours = 3;
	game.m_board.m_colourOffset = 0;
	game.m_board.m_blackJellyBeans = 0;
	// The reserves are filled from the seeded generator before the board is set.
	game.m_board.m_fillReserves(false);
	drawSetBoard(game, board);
	// Order matters: the zero tick chooses each cell's picture, the timer bar is updated, and only
	// then does the full repaint leave nothing dirty.
	drawTick(game, 0);
	game.m_updateTimer();
	drawRepaintAll(game);
}

// Dirty rectangles are drawn first, then the cursor inside them, then the frame is presented.
void drawPaintFrame(Zorbin& game) {
	game.m_drawFrame(false);
	game.m_drawCursorInDirtyRects();
	game.m_presentFrame();
}

void drawRepaintAll(Zorbin& game) {
	game.m_invalidateAll();
	drawPaintFrame(game);
}

uint16_t drawPixel(Zorbin& game, int x, int y) {
	const H2DMemorySurface& screen = game.m_pDisplayDevice->getScreenSurface();
	uint16_t                v;
	// Byte offset is y × pitch + 2x; memcpy reads the 16-bit value without assuming alignment.
	// Callers keep (x, y) inside the screen.
	std::memcpy(&v, reinterpret_cast<const uint8_t*>(screen.getPixels()) + y * screen.getPitch() + x * 2, 2);
	return v;
}

// Row-major: for a 2 × 2 rectangle, the order is (x1, y1), (x1+1, y1), (x1, y1+1), (x1+1, y1+1).
std::vector<uint16_t> drawCapture(Zorbin& game, const HRect& r) {
	std::vector<uint16_t> out;
	for (int y = r.y1; y < r.y2; ++y) {
		for (int x = r.x1; x < r.x2; ++x) {
			out.push_back(drawPixel(game, x, y));
		}
	}
	return out;
}

std::vector<HRect> drawDirty(Zorbin& game) {
	std::vector<HRect> out;
	for (int i = 0; i < game.m_dirtyRects.getCount(); ++i) {
		out.push_back(*game.m_dirtyRects.getRect(i));
	}
	return out;
}

::testing::AssertionResult drawShowsPicture(Zorbin& game, const HRect& r, QVSprite& picture, int sx, int sy) {
	// Screen pixel (x, y) is compared with picture pixel (x − r.x1 + sx, y − r.y1 + sy). For
	// example, r at (107, 101) with sx = sy = 84 starts at picture pixel (84, 84). The first
	// mismatch fails, giving both values in hex.
	const H2DMemorySurface* surface = dynamic_cast<const H2DMemorySurface*>(picture.getSurface());
	if (surface == nullptr) {
		return ::testing::AssertionFailure() << picture.getName() << " is not loaded";
	}
	for (int y = r.y1; y < r.y2; ++y) {
		for (int x = r.x1; x < r.x2; ++x) {
			uint16_t want;
			std::memcpy(&want,
						reinterpret_cast<const uint8_t*>(surface->getPixels()) + (y - r.y1 + sy) * surface->getPitch() +
								(x - r.x1 + sx) * 2,
						2);
			if (drawPixel(game, x, y) != want) {
				return ::testing::AssertionFailure()
						<< "(" << x << ", " << y << ") is 0x" << std::hex << drawPixel(game, x, y) << ", not 0x" << want
						<< " of " << picture.getName();
			}
		}
	}
	return ::testing::AssertionSuccess();
}

HRect drawCellRect(int x, int y) {
	return HRect(107 + 42 * x, 101 + 42 * y, 149 + 42 * x, 143 + 42 * y);
}

::testing::AssertionResult drawShowsSpriteAt(Zorbin& game, QVSprite& sprite, int x, int y, const HRect& clip) {
	const H2DMemorySurface* surface = dynamic_cast<const H2DMemorySurface*>(sprite.getSurface());
	if (surface == nullptr) {
		return ::testing::AssertionFailure() << sprite.getName() << " is not loaded";
	}
	// Only pixels that are fully opaque (or all pixels when there is no alpha plane) and that land
	// inside clip are compared. A count of zero fails, so a sprite clipped away entirely cannot
	// pass with nothing checked.
	int opaque = 0;
	for (int sy = 0; sy < surface->getHeight(); ++sy) {
		for (int sx = 0; sx < surface->getWidth(); ++sx) {
			const uint8_t* alpha = surface->getAlpha();
			const int      px = x + sx;
			const int      py = y + sy;
			if ((alpha != nullptr && alpha[sy * surface->getWidth() + sx] != 255) || px < clip.x1 || px >= clip.x2 ||
				py < clip.y1 || py >= clip.y2) {
				continue;
			}
			++opaque;
			uint16_t want;
			std::memcpy(&want,
						reinterpret_cast<const uint8_t*>(surface->getPixels()) + sy * surface->getPitch() + sx * 2, 2);
			if (drawPixel(game, px, py) != want) {
				return ::testing::AssertionFailure()
						<< sprite.getName() << " is not at (" << x << ", " << y << "): (" << px << ", " << py
						<< ") is 0x" << std::hex << drawPixel(game, px, py) << ", not 0x" << want;
			}
		}
	}
	if (opaque == 0) {
		return ::testing::AssertionFailure() << sprite.getName() << " has no opaque pixel inside the clip";
	}
	return ::testing::AssertionSuccess();
}

DrawSpriteSwap::DrawSpriteSwap(Zorbin& game, int entry, int width, int height, uint8_t r, uint8_t g, uint8_t b,
							   uint8_t alpha)
	: m_game(game), m_entry(entry), m_ok(false) {
	// Every load of the entry is released, so the picture built here is the only one in the entry.
	QVSprite& sprite = game.m_sprites[entry];
	while (sprite.isLoaded()) {
		sprite.unload();
	}
	HImage image(width, height, IMAGE_FORMAT_32BIT);
	for (int y = 0; y < height; ++y) {
		for (int x = 0; x < width; ++x) {
			image.setPixel32(x, y, HImage::makePixel32(r, g, b, alpha));
		}
	}
	// ok() is false when the image has no pixels or the sprite cannot be made from it.
	m_ok = image.getPixels() != nullptr && sprite.createFromImage(game.m_pDisplayDevice, &image);
	// The conversion dithers; one colour throughout makes every pixel known.
	H2DMemorySurface* surface = m_ok ? dynamic_cast<H2DMemorySurface*>(sprite.getSurface()) : nullptr;
	if (surface != nullptr) {
		// The first converted pixel is copied over every row, so pixel() gives the colour of the
		// whole picture.
		const uint16_t colour = surface->getPixels()[0];
		for (int y = 0; y < surface->getHeight(); ++y) {
			uint16_t* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(surface->getPixels()) +
														y * surface->getPitch());
			std::fill(row, row + surface->getWidth(), colour);
		}
	}
}

// Unloads the flat picture and reloads the entry's own file through m_loadSprite.
DrawSpriteSwap::~DrawSpriteSwap() {
	QVSprite& sprite = m_game.m_sprites[m_entry];
	while (sprite.isLoaded()) {
		sprite.unload();
	}
	m_game.m_loadSprite(m_entry);
}

// Returns 0 when the entry holds no memory surface.
uint16_t DrawSpriteSwap::pixel() const {
	const H2DMemorySurface* surface = dynamic_cast<const H2DMemorySurface*>(m_game.m_sprites[m_entry].getSurface());
	return surface != nullptr ? surface->getPixels()[0] : 0;
}
