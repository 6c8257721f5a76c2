// ZBBoard: level generation, slides, line matching, bursts and refills.
#include "game/ZBBoard.h"

#include "engine/core/Messages.h"
#include "engine/core/RNG.h"
#include "engine/video/Rect.h"
#include "game/ZBBoardLayout.h"
#include "game/ZBBoardView.h"
#include "game/ZBGameState.h"
#include "game/ZBTileTypes.h"

#include <algorithm>

namespace {
// Countdown in ms given to each cell of a burst line. A cell where a matched row and a matched
// column cross is set twice, so its countdown simply restarts at this value.
const int EXPLODE_MS = 256;
// Countdown for m_explodeAll, which also covers the blank.
const int EXPLODE_ALL_MS = 512;
const int ARENA_TO_BOARD = 84; // first cell's offset inside the arena

// The tutorial's fixed grid, rows top to bottom; (0, 0) becomes the blank.
const int32_t s_tutorialGrid[ZBBoard::SIZE][ZBBoard::SIZE] = {
	{ 1, 1, 1, 1, 1, 1 }, { 2, 3, 3, 1, 1, 3 }, { 1, 2, 3, 3, 1, 2 },
	{ 3, 2, 1, 1, 3, 1 }, { 1, 2, 3, 1, 2, 3 }, { 1, 2, 1, 3, 2, 3 },
};
// Used only when m_fillReserves gets tutorial true. The reserve column is still drawn at random
// even then.
const int32_t s_tutorialReserveRow[ZBBoard::SIZE] = { 1, 2, 1, 3, 3, 3 };

// Draw order matters for replays: the wildcard roll is always made, and a
// candy costs a second draw.
void s_randomTile(HRNG& rng, int colours, int colourOffset, ZBCell& cell, bool wildcardAllowed) {
	// Drawn even when wildcards are not allowed, so the random sequence stays the same whether or
	// not a wildcard can appear.
	const uint32_t roll = rng.randomInt(35);
	if (wildcardAllowed && roll == 35) {
		cell.m_type = TT_WILD;
	} else {
		cell.m_type = colourOffset + static_cast<int32_t>(rng.randomInt(static_cast<uint32_t>(colours - 1))) + 1;
	}
	// A tile taken from a reserve never brings an explosion with it. The cached sprite is left as
	// it is.
	cell.m_setAnimation(false, 0);
}

// The unsigned cast turns a negative coordinate into a huge value, so one comparison per axis
// rejects both sides.
inline bool s_onBoard(int x, int y) {
	return static_cast<unsigned>(x) < ZBBoard::SIZE && static_cast<unsigned>(y) < ZBBoard::SIZE;
}

inline int s_sign(int v) {
	return (v > 0) - (v < 0);
}
}

// The generator is held by pointer and must outlive the board. A -1 at the front of a matched list
// means no line.
ZBBoard::ZBBoard(HRNG& rng)
	: m_colours(0), m_colourOffset(0), m_blackJellyBeans(0), m_blankX(0), m_blankY(0), m_pRng(&rng) {
	std::fill(m_matchedRows, m_matchedRows + SIZE, -1);
	std::fill(m_matchedColumns, m_matchedColumns + SIZE, -1);
}

// Order matters for replays: the board's draws, including any retries, come before the reserves'
// draws.
void ZBBoard::m_setup(int colours, int colourOffset, int blackJellyBeans, bool tutorial) {
	m_colours = colours;
	m_colourOffset = colourOffset;
	m_blackJellyBeans = blackJellyBeans;
	m_generate(tutorial);
	m_fillReserves(tutorial);
}

// Each retry redraws the whole board. The tutorial grid passes at once: row 0 is a blank plus five
// 1s, which makes two kinds, so it does not match.
void ZBBoard::m_generate(bool tutorial) {
	do {
		m_fillBoard(m_colours, m_colourOffset, m_blackJellyBeans, tutorial);
	} while (!m_hasNoMatches());
}

// The caller loops until this returns true, and each try costs two draws. Rejected spots are the 2
// x 2 block at the blank's corner and any cell that already holds a blocker.
bool ZBBoard::m_pickFreeSpot(int& x, int& y, int colours, int blackJellyBeans, bool bean) {
	x = static_cast<int>(m_pRng->randomInt(5));
	y = static_cast<int>(m_pRng->randomInt(5));
	// The blank's corner stays free so the first moves are never blocked.
	if (x < 2 && y < 2) {
		return false;
	}
	if (m_cells[y][x].m_type == TT_BLOCKER) {
		return false;
	}
	if (!bean) {
		return true;
	}
	// With three colours, beans go only on the last row or the last column. This check comes
	// before the neighbour test, so beans there may touch.
	if (colours == 3) {
		return x == SIZE - 1 || y == SIZE - 1;
	}
	// With two or more beans, a spot is refused when any of the up to eight cells around it holds
	// a bean. The spot itself was already checked.
	if (blackJellyBeans >= 2) {
		for (int ny = std::max(0, y - 1); ny <= std::min(SIZE - 1, y + 1); ++ny) {
			for (int nx = std::max(0, x - 1); nx <= std::min(SIZE - 1, x + 1); ++nx) {
				if (m_cells[ny][nx].m_type == TT_BLOCKER) {
					return false;
				}
			}
		}
	}
	return true;
}

// Tiles are drawn row by row without wildcards. Beans, and the single wildcard for 4 colours with
// exactly one bean, then overwrite random tiles. x and y are reused only as out-parameters.
void ZBBoard::m_fillBoard(int colours, int colourOffset, int blackJellyBeans, bool tutorial) {
	if (colours == 3 && colourOffset == 0 && blackJellyBeans == 0 && tutorial) {
		m_setTutorialLayout();
	} else {
		for (int y = 0; y < SIZE; ++y) {
			for (int x = 0; x < SIZE; ++x) {
				s_randomTile(*m_pRng, colours, colourOffset, m_cells[y][x], false);
			}
		}
		int x = 0;
		int y = 0;
		for (int bean = 0; bean < blackJellyBeans; ++bean) {
			while (!m_pickFreeSpot(x, y, colours, blackJellyBeans, true)) {
			}
			m_cells[y][x].m_type = TT_BLOCKER;
		}
		if (colours == 4 && blackJellyBeans == 1) {
			while (!m_pickFreeSpot(x, y, colours, blackJellyBeans, false)) {
			}
			m_cells[y][x].m_type = TT_WILD;
		}
	}
	// Forced in every branch. The spot picker keeps beans and the wildcard off this corner, so
	// nothing placed is lost.
	m_cells[0][0].m_type = TT_BLANK;
	m_blankX = 0;
	m_blankY = 0;
}

void ZBBoard::m_setTutorialLayout() {
	for (int y = 0; y < SIZE; ++y) {
		for (int x = 0; x < SIZE; ++x) {
			m_cells[y][x].m_type = s_tutorialGrid[y][x];
			m_cells[y][x].m_setAnimation(false, 0);
		}
	}
}

// Wildcards reach the board only through the reserves, and only from this rule.
bool ZBBoard::m_wildcardsInReserves() const {
	return m_colours >= 4 && m_blackJellyBeans != 0;
}

void ZBBoard::m_fillReserves(bool tutorial) {
	const bool wildcards = m_wildcardsInReserves();
	for (int i = 0; i < SIZE; ++i) {
		s_randomTile(*m_pRng, m_colours, m_colourOffset, m_reserveColumn[i], wildcards);
	}
	for (int i = 0; i < SIZE; ++i) {
		if (tutorial) {
			m_reserveRow[i].m_type = s_tutorialReserveRow[i];
		} else {
			s_randomTile(*m_pRng, m_colours, m_colourOffset, m_reserveRow[i], wildcards);
		}
	}
}

// Every cell from the blank up to, but not including, the target is checked, and then the target
// itself. Example: blank (0,0) and target (3,0) check (0,0), (1,0), (2,0), then (3,0).
int ZBBoard::m_canMove(int x, int y) const {
	if (!s_onBoard(x, y)) {
		return MOVE_INVALID;
	}
	if ((x != m_blankX && y != m_blankY) || (x == m_blankX && y == m_blankY)) {
		return MOVE_INVALID;
	}
	const int dx = s_sign(x - m_blankX);
	const int dy = s_sign(y - m_blankY);
	for (int cx = m_blankX, cy = m_blankY; cx != x || cy != y; cx += dx, cy += dy) {
		if (m_cells[cy][cx].m_type == TT_BLOCKER) {
			return MOVE_BLOCKED;
		}
	}
	return m_cells[y][x].m_type == TT_BLOCKER ? MOVE_BLOCKED : MOVE_OK;
}

// oldBlankX and oldBlankY are written only when the move succeeds.
int ZBBoard::m_moveTile(int x, int y, int& oldBlankX, int& oldBlankY) {
	const int result = m_canMove(x, y);
	if (result != MOVE_OK) {
		return result;
	}
	oldBlankX = m_blankX;
	oldBlankY = m_blankY;
	const int dx = s_sign(x - m_blankX);
	const int dy = s_sign(y - m_blankY);
	for (int cx = m_blankX, cy = m_blankY; cx != x || cy != y; cx += dx, cy += dy) {
		// Each cell takes the whole record of its neighbour on the target's side. Example: blank
		// (0,0), target (2,0) gives (0,0) = (1,0), then (1,0) = (2,0), and (2,0) becomes the
		// blank.
		m_cells[cy][cx] = m_cells[cy + dy][cx + dx];
	}
	// Only the type changes: the rest of the moved tile's record stays behind.
	m_cells[y][x].m_type = TT_BLANK;
	m_blankX = x;
	m_blankY = y;
	return MOVE_OK;
}

// Off the board the caller gets a default cell, whose type is TT_BLANK.
void ZBBoard::m_getCell(int x, int y, ZBCell& out) const {
	out = s_onBoard(x, y) ? m_cells[y][x] : ZBCell();
}

// s_onBoard is used here only as a 0..SIZE-1 range check on the index.
int ZBBoard::m_getMatchedRow(int index) const {
	return s_onBoard(index, 0) ? m_matchedRows[index] : -1;
}

int ZBBoard::m_getMatchedColumn(int index) const {
	return s_onBoard(index, 0) ? m_matchedColumns[index] : -1;
}

// Only the first cell is tested for a running explosion. Example: {2, wild, 2, 2, bean, 2}
// matches, because the wildcard drops the bean's count, while {2, 2, 2, 2, bean, 2} leaves two
// kinds.
bool ZBBoard::m_isLineMatched(int x, int y, int dx, int dy) const {
	const ZBCell& first = m_cells[y][x];
	if (first.m_type == TT_HOLE || first.m_isAnimating()) {
		return false;
	}
	int counts[TT_WILD + 1] = {};
	for (int i = 0; i < SIZE; ++i, x += dx, y += dy) {
		const int32_t type = m_cells[y][x].m_type;
		// A hole anywhere, or anything that is not a tile, spoils the line.
		if (type < TT_BLANK || type > TT_WILD) {
			return false;
		}
		++counts[type];
	}
	if (counts[TT_WILD] > 0) {
		counts[TT_BLOCKER] = 0;
	}
	counts[TT_WILD] = 0;
	int kinds = 0;
	for (int count : counts) {
		kinds += count > 0;
	}
	// The blank is a kind of its own, so it only completes a line of wildcards.
	return kinds == 1;
}

bool ZBBoard::m_isRowMatched(int y) const {
	return s_onBoard(0, y) && m_isLineMatched(0, y, 1, 0);
}

bool ZBBoard::m_isColumnMatched(int x) const {
	return s_onBoard(x, 0) && m_isLineMatched(x, 0, 0, 1);
}

bool ZBBoard::m_hasNoMatches() const {
	for (int i = 0; i < SIZE; ++i) {
		if (m_isRowMatched(i) || m_isColumnMatched(i)) {
			return false;
		}
	}
	return true;
}

// Matched rows come first, then columns, in ascending order. Points add whole lines, so a cell
// where a matched row and column cross is scored twice.
int ZBBoard::m_findMatches(int& points) {
	std::fill(m_matchedRows, m_matchedRows + SIZE, -1);
	std::fill(m_matchedColumns, m_matchedColumns + SIZE, -1);
	points = 0;
	int rows = 0;
	int columns = 0;
	for (int y = 0; y < SIZE; ++y) {
		if (m_isRowMatched(y)) {
			m_matchedRows[rows++] = y;
			points += m_scoreRow(y);
		}
	}
	for (int x = 0; x < SIZE; ++x) {
		if (m_isColumnMatched(x)) {
			m_matchedColumns[columns++] = x;
			points += m_scoreColumn(x);
		}
	}
	return rows + columns;
}

int ZBBoard::m_scoreLine(int x, int y, int dx, int dy) const {
	int points = 0;
	for (int i = 0; i < SIZE; ++i, x += dx, y += dy) {
		points += getTileScore(m_cells[y][x]);
	}
	return points;
}

int ZBBoard::m_scoreRow(int y) const {
	return s_onBoard(0, y) ? m_scoreLine(0, y, 1, 0) : 0;
}

int ZBBoard::m_scoreColumn(int x) const {
	return s_onBoard(x, 0) ? m_scoreLine(x, 0, 0, 1) : 0;
}

// The blank is skipped so it never turns into a hole. The result is true if any cell of the line
// is a blocker.
bool ZBBoard::m_explodeLine(int x, int y, int dx, int dy) {
	bool bean = false;
	for (int i = 0; i < SIZE; ++i, x += dx, y += dy) {
		ZBCell& cell = m_cells[y][x];
		if (cell.m_type == TT_BLANK) {
			continue;
		}
		bean = bean || cell.m_type == TT_BLOCKER;
		cell.m_setAnimation(true, EXPLODE_MS);
	}
	return bean;
}

bool ZBBoard::m_explodeRow(int y) {
	return s_onBoard(0, y) && m_explodeLine(0, y, 1, 0);
}

bool ZBBoard::m_explodeColumn(int x) {
	return s_onBoard(x, 0) && m_explodeLine(x, 0, 0, 1);
}

void ZBBoard::m_explodeAll() {
	for (auto& row : m_cells) {
		for (ZBCell& cell : row) {
			cell.m_setAnimation(true, EXPLODE_ALL_MS);
		}
	}
}

// There are two phases. If any cell is still flagged as exploding, all flagged cells become holes,
// which are then refilled and GS_REFILLING is returned; lines is 0 and points is untouched.
// Otherwise new matches are found and set exploding.
int ZBBoard::m_resolve(int& lines, int& points, bool& wildcardEntered, bool& beanExploded) {
	lines = 0;
	wildcardEntered = false;
	beanExploded = false;

	bool holes = false;
	for (auto& row : m_cells) {
		for (ZBCell& cell : row) {
			if (cell.m_isAnimating()) {
				cell.m_type = TT_HOLE;
				cell.m_setAnimation(false, 0);
				holes = true;
			}
		}
	}

	if (holes) {
		// Bottom-up and right to left: the recursion order of the pulls fixes
		// the order in which the reserves draw their replacements.
		for (int y = SIZE - 1; y >= 0; --y) {
			for (int x = SIZE - 1; x >= 0; --x) {
				ZBCell& cell = m_cells[y][x];
				if (cell.m_type != TT_HOLE) {
					continue;
				}
				// When rows and columns both matched, every hole is filled from above. The pull
				// walks up through holes, so the holes of a matched column fill too.
				if (m_matchedRows[0] >= 0) {
					wildcardEntered = m_pullFromAbove(y - 1, x, cell) || wildcardEntered;
				} else if (m_matchedColumns[0] >= 0) {
					wildcardEntered = m_pullFromLeft(y, x - 1, cell) || wildcardEntered;
				}
			}
		}
		m_findBlankSpace();
		return GS_REFILLING;
	}

	const int found = m_findMatches(points);
	if (found > 0) {
		lines = found;
		// The loop stops at the first -1, which is the end of the packed list.
		for (int i = 0; i < SIZE && m_matchedRows[i] >= 0; ++i) {
			beanExploded = m_explodeRow(m_matchedRows[i]) || beanExploded;
		}
		for (int i = 0; i < SIZE && m_matchedColumns[i] >= 0; ++i) {
			beanExploded = m_explodeColumn(m_matchedColumns[i]) || beanExploded;
		}
	}
	return (m_matchedRows[0] >= 0 || m_matchedColumns[0] >= 0) ? GS_BURSTING : GS_PLAYING;
}

// The cell at (x, y) goes to out, the next cell along the line moves into it, and so on, until a
// reserve tile enters at the edge. A hole met on the way is filled first by the while loop.
// Example: a hole at row 2 gives row 2 = old row 1, row 1 = old row 0, row 0 = reserve row entry
// x, and that entry is redrawn.
bool ZBBoard::m_pull(int x, int y, int dx, int dy, ZBCell& out) {
	if (x < 0 || y < 0) {
		// A vertical pull past the top takes reserve row entry x; a horizontal pull past the left
		// takes reserve column entry y.
		ZBCell& entry = dy != 0 ? m_reserveRow[x] : m_reserveColumn[y];
		out = entry;
		s_randomTile(*m_pRng, m_colours, m_colourOffset, entry, m_wildcardsInReserves());
		return out.m_type == TT_WILD;
	}
	bool    wildcard = false;
	ZBCell& cell = m_cells[y][x];
	while (cell.m_type == TT_HOLE) {
		wildcard = m_pull(x + dx, y + dy, dx, dy, cell) || wildcard;
	}
	const ZBCell kept = cell;
	wildcard = m_pull(x + dx, y + dy, dx, dy, cell) || wildcard;
	out = kept;
	return wildcard;
}

// y may be -1 for a hole in row 0. The max lets that case through, and then the pull reads the
// reserve directly.
bool ZBBoard::m_pullFromAbove(int y, int x, ZBCell& out) {
	if (!s_onBoard(x, std::max(y, 0))) {
		return false;
	}
	return m_pull(x, y, 0, -1, out);
}

bool ZBBoard::m_pullFromLeft(int y, int x, ZBCell& out) {
	if (!s_onBoard(std::max(x, 0), y)) {
		return false;
	}
	return m_pull(x, y, -1, 0, out);
}

// The blank may have slid during a refill, so it is found again by scanning rows from the top. If
// none is found, the tile at (0,0) is overwritten with the blank.
void ZBBoard::m_findBlankSpace() {
	for (int y = 0; y < SIZE; ++y) {
		for (int x = 0; x < SIZE; ++x) {
			if (m_cells[y][x].m_type == TT_BLANK) {
				m_blankX = x;
				m_blankY = y;
				return;
			}
		}
	}
	debugPrint("m_findBlankSpace - no blank space found");
	m_cells[0][0].m_type = TT_BLANK;
	m_blankX = 0;
	m_blankY = 0;
}

void ZBBoard::m_tickAnimations(ZBBoardView& view, int elapsedMs) {
	const HRect arena = view.getArenaRect();

	// The box of changed cells, relative to the arena's corner.
	int  left = static_cast<int>(arena.getWidth());
	int  top = static_cast<int>(arena.getHeight());
	int  right = 0;
	int  bottom = 0;
	bool changed = false;
	for (int y = 0; y < SIZE; ++y) {
		for (int x = 0; x < SIZE; ++x) {
			ZBCell& cell = m_cells[y][x];
			if (cell.m_isAnimating()) {
				// The subtraction is done in 64 bits so a large elapsedMs cannot overflow. The
				// flag stays set at 0; m_resolve turns such cells into holes.
				const int64_t left64 = static_cast<int64_t>(cell.m_animationLeft) - elapsedMs;
				cell.m_animationLeft = static_cast<int32_t>(std::max<int64_t>(0, left64));
			}
			// Every cell is asked for its sprite on each tick, not only exploding ones, so a
			// change after a slide or refill is also repainted.
			QVSprite* const before = cell.m_cachedSprite;
			QVSprite* const now = view.getCellSprite(cell);
			cell.m_cachedSprite = now;
			if (now == before) {
				continue;
			}
			int w = 0;
			int h = 0;
			// The old picture's size is used, or the new one's when there was none. Example: cell
			// (2,1) with a 40 x 40 picture covers 168..208 by 126..166 relative to the arena.
			view.getSpriteSize(before != nullptr ? before : now, w, h);
			// Cells sit on a fixed pitch whatever the pictures' size.
			const int cellX = ARENA_TO_BOARD + CELL_PITCH * x;
			const int cellY = ARENA_TO_BOARD + CELL_PITCH * y;
			left = std::min(left, cellX);
			top = std::min(top, cellY);
			right = std::max(right, cellX + w);
			bottom = std::max(bottom, cellY + h);
			changed = true;
		}
	}
	if (changed) {
		// The box starts inverted, so the first changed cell sets it. It is moved into screen
		// coordinates by the arena's corner.
		view.invalidateRect(HRect(arena.x1 + left, arena.y1 + top, arena.x1 + right, arena.y1 + bottom));
	}
}
