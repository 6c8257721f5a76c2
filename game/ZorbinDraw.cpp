// The game's paint of one dirty rectangle: background, arena with its pause
// and information pictures, then the board's cells in every state; the
// cells' pictures and the invalidations of the slide and the arena.
#include "game/Zorbin.h"

#include <algorithm>

#include "engine/core/Messages.h"
#include "game/ZBBoardLayout.h"
#include "game/ZBTileTypes.h"

namespace {
const int ARENA_X = 23; // top-left corner of the arena's pictures
const int ARENA_Y = 17;

int s_clamp(int v, int lo, int hi) {
	return v < lo ? lo : (v > hi ? hi : v);
}

// The still picture of a kind whose own explosion frames follow it in the
// table; -1 for every other type.
int s_ownFramesEntry(int type) {
	switch (type) {
		case TT_ORANGE: return SPR_TILE_ORANGE;
		case TT_YELLOW: return SPR_TILE_YELLOW;
		case TT_PURPLE: return SPR_TILE_PURPLE;
		case TT_RED: return SPR_TILE_RED;
		case TT_GREEN: return SPR_TILE_GREEN;
		case TT_BLUE: return SPR_TILE_BLUE;
		case TT_BLOCKER: return SPR_TILE_BLOCKER;
		case TT_WILD: return SPR_TILE_WILD;
		default: return -1;
	}
}

// The picture of each information screen, GS_INFO_START to GS_INFO_BLUE.
const int s_infoEntry[] = { SPR_INFO_START, SPR_INFO_HINT, SPR_INFO_BLACKJELLYBEAN, SPR_INFO_WILDCARD, SPR_INFO_RED,
							SPR_INFO_GREEN, SPR_INFO_BLUE };

HRect s_cellRect(int x, int y) {
	return HRect(BOARD_X + CELL_PITCH * x, BOARD_Y + CELL_PITCH * y, BOARD_X + CELL_PITCH * (x + 1),
				 BOARD_Y + CELL_PITCH * (y + 1));
}

// An opaque picture from a fixed source rectangle. The source is kept inside
// the picture itself: one smaller than the layout expects draws what it has
// and nothing is read beyond it.
void s_drawOpaque(QVSprite& sprite, const HRect& dst, const HRect& src) {
	if (!sprite.isLoaded()) {
		return;
	}
	HRect d = dst;
	HRect s = src;
	if (s.clipBlit(HRect(0, 0, sprite.getWidth(), sprite.getHeight()), s, d) && !s.isEmpty()) {
		sprite.draw(d, s);
	}
}
} // namespace

void Zorbin::m_paintRect(HRect* rectIn, bool inDialog) {
	(void)inDialog;
	const HRect rect = *rectIn;
	s_drawOpaque(m_sprites[SPR_BACKGROUND], rect, rect);

	if (rect.intersects(m_arenaRect)) {
		HRect dst(s_clamp(rect.x1, m_arenaRect.x1, m_arenaRect.x2), s_clamp(rect.y1, m_arenaRect.y1, m_arenaRect.y2),
				  s_clamp(rect.x2, m_arenaRect.x1, m_arenaRect.x2), s_clamp(rect.y2, m_arenaRect.y1, m_arenaRect.y2));
		HRect src(dst.x1 - ARENA_X, dst.y1 - ARENA_Y, dst.x2 - ARENA_X, dst.y2 - ARENA_Y);
		if (src.x1 < 0) {
			src.x1 = 0;
			dst.x1 = ARENA_X;
		}
		if (src.y1 < 0) {
			src.y1 = 0;
			dst.y1 = ARENA_Y;
		}

		int entry = SPR_ARENA;
		if (m_bPaused) {
			entry = SPR_PAUSE;
		} else if (m_state >= GS_INFO_START && m_state <= GS_INFO_BLUE) {
			entry = getInfoSprite(m_state);
			// Loaded on the screen's first paint; a picture that does not
			// load is tried again at the next.
			if (!m_sprites[entry].isLoaded()) {
				m_loadSprite(entry);
			}
		}
		s_drawOpaque(m_sprites[entry], dst, src);
		m_drawTiles(rect);
	}

	m_drawTutorial(rect);
	m_drawHud(rect);
	m_drawScorePopups(rect);
}

int Zorbin::getInfoSprite(int state) {
	return state >= GS_INFO_START && state <= GS_INFO_BLUE ? s_infoEntry[state - GS_INFO_START] : -1;
}

void Zorbin::m_drawTiles(const HRect& rect) {
	if (m_bPaused) {
		return;
	}
	switch (m_state) {
		case GS_PLAYING:
		case GS_BURSTING:
		case GS_LEVEL_DONE:
			for (int y = 0; y < ZBBoard::SIZE; ++y) {
				for (int x = 0; x < ZBBoard::SIZE; ++x) {
					const HRect cell = s_cellRect(x, y);
					if (cell.intersects(rect)) {
						m_drawCell(m_board.m_cells[y][x], cell.x1, cell.y1, rect);
					}
				}
			}
			break;
		case GS_SLIDING: m_drawTilesSliding(rect); break;
		case GS_REFILLING: m_drawTilesRefilling(rect); break;
		default:
			if (m_state < GS_TIME_BONUS || m_state > GS_QUIT) {
				alert("m_drawTiles - unknown state '%d'", static_cast<int>(m_state));
			}
			break;
	}
}

void Zorbin::m_drawTilesSliding(const HRect& rect) {
	// f runs from 1 when the slide starts to 0 when it ends; a slide
	// without a length has none to show.
	float done = 0.0f;
	if (m_animLength > 0) {
		done = static_cast<float>(m_animLength - m_animLeft) / static_cast<float>(m_animLength);
	}
	const float f = 1.0f - std::min(1.0f, done);

	const int   blankX = m_board.m_blankX;
	const int   blankY = m_board.m_blankY;
	const HRect span(std::min(blankX, m_lastBlank.x), std::min(blankY, m_lastBlank.y), std::max(blankX, m_lastBlank.x),
					 std::max(blankY, m_lastBlank.y));
	const int   ox = static_cast<int>(static_cast<float>(CELL_PITCH * s_clamp(blankX - m_lastBlank.x, -1, 1)) * f);
	const int   oy = static_cast<int>(static_cast<float>(CELL_PITCH * s_clamp(blankY - m_lastBlank.y, -1, 1)) * f);

	// Every cell, each clipped to the rectangle: the moving ones cross
	// cell edges, so testing the cells would miss their parts.
	for (int y = 0; y < ZBBoard::SIZE; ++y) {
		for (int x = 0; x < ZBBoard::SIZE; ++x) {
			const bool moving = span.containsPoint(x, y);
			m_drawCell(m_board.m_cells[y][x], BOARD_X + CELL_PITCH * x + (moving ? ox : 0),
					   BOARD_Y + CELL_PITCH * y + (moving ? oy : 0), rect);
		}
	}
}

void Zorbin::m_drawTilesRefilling(const HRect& rect) {
	if (m_animLength <= 0) {
		return;
	}
	// 1 at the start, 0 at the end.
	const float q = static_cast<float>(m_animLeft) / static_cast<float>(m_animLength);
	const int   row = m_board.m_matchedRows[0];
	const int   column = m_board.m_matchedColumns[0];
	if (row < 0 && column < 0) {
		debugPrint("m_drawTilesRefilling called incorrectly");
		return;
	}
	for (int y = 0; y < ZBBoard::SIZE; ++y) {
		for (int x = 0; x < ZBBoard::SIZE; ++x) {
			const HRect cell = s_cellRect(x, y);
			if (!cell.intersects(rect)) {
				continue;
			}
			// Rows take precedence, as in the board's own refill.
			int px = cell.x1;
			int py = cell.y1;
			if (row >= 0) {
				if (y <= row) {
					py = static_cast<int>((static_cast<float>(y) - q) * CELL_PITCH) + BOARD_Y;
				}
			} else if (x <= column) {
				px = static_cast<int>((static_cast<float>(x) - q) * CELL_PITCH) + BOARD_X;
			}
			m_drawCell(m_board.m_cells[y][x], px, py, rect);
		}
	}
}

void Zorbin::m_drawCell(ZBCell& cell, int x, int y, const HRect& rect) {
	QVSprite* sprite = cell.m_cachedSprite;
	if (cell.m_type == TT_BLANK || sprite == nullptr || !sprite->isLoaded()) {
		return;
	}
	const HRect dst(s_clamp(x, rect.x1, rect.x2), s_clamp(y, rect.y1, rect.y2),
					s_clamp(x + sprite->getWidth(), rect.x1, rect.x2),
					s_clamp(y + sprite->getHeight(), rect.y1, rect.y2));
	if (dst.isEmpty()) {
		return;
	}
	sprite->drawBlended(dst, HRect(dst.x1 - x, dst.y1 - y, dst.x2 - x, dst.y2 - y), BLEND_ALPHA_OVER);
}

QVSprite* Zorbin::m_getCellSprite(ZBCell& cell) {
	int frame = 0;
	// An explosion without a length shows the still picture.
	if (cell.m_isAnimating() && cell.m_animationLength > 0) {
		const int   last = cell.m_type == TT_WILD ? 1 : SPR_EXPLOSION_FRAMES;
		const float f = static_cast<float>(last + 1) * cell.m_getAnimationProgress();
		frame = f <= 0.0f ? 0 : (f >= static_cast<float>(last) ? last : static_cast<int>(f));
	}

	QVSprite* sprite = nullptr;
	const int own = s_ownFramesEntry(cell.m_type);
	if (own >= 0) {
		sprite = &m_sprites[own + frame];
	} else if (cell.m_type >= TT_BEAR && cell.m_type <= TT_WORM) {
		sprite = &m_sprites[frame == 0 ? SPR_TILE_BEAR + (cell.m_type - TT_BEAR) : SPR_ANIM_GENERIC + frame - 1];
	}
	cell.m_cachedSprite = sprite;
	return sprite;
}

void Zorbin::m_invalidateSlide() {
	const int x1 = std::min(m_board.m_blankX, m_lastBlank.x);
	const int y1 = std::min(m_board.m_blankY, m_lastBlank.y);
	const int x2 = std::max(m_board.m_blankX, m_lastBlank.x);
	const int y2 = std::max(m_board.m_blankY, m_lastBlank.y);
	m_invalidateRect(HRect(BOARD_X + CELL_PITCH * x1, BOARD_Y + CELL_PITCH * y1, BOARD_X + CELL_PITCH * (x2 + 1),
						   BOARD_Y + CELL_PITCH * (y2 + 1)));
}

void Zorbin::m_invalidateArena() {
	m_invalidateRect(m_arenaRect);
}

QVSprite* Zorbin::getCellSprite(ZBCell& cell) {
	return m_getCellSprite(cell);
}

void Zorbin::getSpriteSize(const QVSprite* sprite, int& width, int& height) {
	const bool loaded = sprite != nullptr && sprite->isLoaded();
	width = loaded ? sprite->getWidth() : 0;
	height = loaded ? sprite->getHeight() : 0;
}

HRect Zorbin::getArenaRect() {
	return m_arenaRect;
}

void Zorbin::invalidateRect(const HRect& rect) {
	m_invalidateRect(rect);
}
