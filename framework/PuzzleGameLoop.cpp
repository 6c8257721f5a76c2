// HPuzzleGame: the main loop, system events, painting and presenting a frame, the software cursor.
#include <algorithm>

#include "engine/input/InputDevice.h"
#include "engine/video/DisplayDevice.h"
#include "framework/PuzzleGame.h"

namespace {

// Holds v inside [lo, hi]: for example s_clamp(-5, 0, 640) is 0 and s_clamp(700, 0, 640) is 640.
int32_t s_clamp(int32_t v, int32_t lo, int32_t hi) {
	return v < lo ? lo : v > hi ? hi : v;
}

} // namespace

int HPuzzleGame::m_runMainLoop() {
	uint8_t result = 0;
	m_invalidateAll();
	for (;;) {
		HEvent     event;
		// Waits for events while paused or when no continuous update is wanted; otherwise the
		// queue is drained without waiting and a frame is drawn on every pass.
		const bool block = m_bPaused || !m_needsContinuousUpdate();
		while (m_eventQueue.getNextEvent(event, block)) {
			m_now = event.time;
			// The generator is seeded once, from the low part of the first event time that is not
			// zero.
			if (!m_bRngSeeded && event.time.getTime64() != 0) {
				m_rng.seed(event.time.getLow());
				m_bRngSeeded = true;
			}
			// A true return from system handling (the UI manager's dispatch result) keeps the
			// event away from m_handleEvent.
			if (m_handleSystemEvent(&event)) {
				continue;
			}
			result = m_handleEvent(&event);
			// A result of 1 leaves at once. Any other nonzero result is kept in result, and the
			// loop returns 1 after the rest of the queue has been handled, without drawing.
			if (result == 1) {
				return 1;
			}
		}
		if (result != 0) {
			return 1;
		}
		// Order of a frame: game and UI painting into the dirty rectangles, then the cursor on
		// top, then the flip, which also empties the list.
		m_drawFrame(false);
		m_drawCursorInDirtyRects();
		m_presentFrame();
	}
}

// The devices may be gone after a failed restart; every call to them is
// skipped then.
bool HPuzzleGame::m_handleSystemEvent(HEvent* event) {
	switch (event->type) {
		case ET_ACTIVATE:
			if (event->data != 0) {
				if (m_pDisplayDevice) {
					m_pDisplayDevice->onActivate();
				}
				if (m_pInputDevice) {
					m_pInputDevice->onActivate();
				}
				m_setActive(true);
			} else {
				if (m_pDisplayDevice) {
					m_pDisplayDevice->onDeactivate();
				}
				if (m_pInputDevice) {
					m_pInputDevice->onDeactivate();
				}
				m_setActive(false);
				// Losing activation queues a full repaint for when drawing resumes.
				m_invalidateAll();
			}
			break;
		case ET_PAINT: m_invalidateAll(); break;
		case ET_WINDOW_MINIMIZED: // no device posts it; kept for ports that do
			m_bMinimized = event->data != 0;
			break;
		case ET_MOUSEMOVE:
			if (QVSprite* sprite = m_useSpriteCursor() ? m_getCursorSprite() : nullptr) {
				// Old and new places as one rectangle: the list would merge
				// them anyway whenever they meet.
				const int   w = sprite->getWidth();
				const int   h = sprite->getHeight();
				// Example: old position (10,10), new (30,20), 16x16 sprite gives the rectangle
				// (10,10)-(46,36).
				const HRect area(std::min(m_lastCursorPos[0], event->x), std::min(m_lastCursorPos[1], event->y),
								 std::max(m_lastCursorPos[0], event->x) + w,
								 std::max(m_lastCursorPos[1], event->y) + h);
				m_invalidateRect(area);
			}
			break;
		default: break;
	}
	// Every event reaches the UI manager, including the system events handled above.
	return m_uiManager.dispatchEvent(*event);
}

void HPuzzleGame::m_drawFrame(bool inDialog) {
	if (!m_canDraw()) {
		return;
	}
	// Each rectangle is handed over as a copy: a painter that invalidates
	// more must not move the one being painted.
	for (int i = 0; i < m_dirtyRects.getCount(); ++i) {
		HRect rect = *m_dirtyRects.getRect(i);
		m_paintRect(&rect, inDialog);
	}
	for (int i = 0; i < m_dirtyRects.getCount(); ++i) {
		m_uiManager.draw(*m_dirtyRects.getRect(i));
	}
	for (int i = 0; i < m_dirtyRects.getCount(); ++i) {
		HRect rect = *m_dirtyRects.getRect(i);
		m_paintOverlay(&rect, inDialog);
	}
	m_afterPaint();
}

void HPuzzleGame::m_presentFrame() {
	if (m_pDisplayDevice) {
		m_pDisplayDevice->flip();
	}
	// Cleared only after the flip, so the next frame starts with nothing dirty.
	m_dirtyRects.clear();
}

void HPuzzleGame::m_invalidateRect(const HRect& rect) {
	if (!m_pDisplayDevice) {
		return;
	}
	const int32_t w = m_pDisplayDevice->getWidth();
	const int32_t h = m_pDisplayDevice->getHeight();
	// Each edge is clamped to the display: on 640x480, (-10,5,20,500) becomes (0,5,20,480). No
	// display means nothing is queued.
	m_dirtyRects.add(
			HRect(s_clamp(rect.x1, 0, w), s_clamp(rect.y1, 0, h), s_clamp(rect.x2, 0, w), s_clamp(rect.y2, 0, h)));
}

void HPuzzleGame::m_invalidateAll() {
	if (m_pDisplayDevice) {
		m_dirtyRects.add(HRect(0, 0, m_pDisplayDevice->getWidth(), m_pDisplayDevice->getHeight()));
	}
}

void HPuzzleGame::m_refreshControlHover() {
	m_uiManager.refreshHover(m_eventQueue.getLastMouseX(), m_eventQueue.getLastMouseY());
}

void HPuzzleGame::m_setCursorVisible(bool visible) {
	// Repeating the current state does nothing and queues no repaint.
	if (visible == m_bCursorVisible) {
		return;
	}
	m_bCursorVisible = visible;
	if (m_useSpriteCursor() && m_getCursorSprite()) {
		m_invalidateCursor();
	}
}

int HPuzzleGame::m_drawCursorInDirtyRects() {
	// The count is read once, so rectangles added while the cursor is drawn are not visited. The
	// count drawn into is returned.
	const int count = m_dirtyRects.getCount();
	for (int i = 0; i < count; ++i) {
		HRect clip = *m_dirtyRects.getRect(i);
		m_drawSoftwareCursor(&clip);
	}
	return count;
}

bool HPuzzleGame::m_needsContinuousUpdate() {
	// With false, the main loop blocks on events between frames.
	return false;
}

void HPuzzleGame::m_invalidateCursor() {
	QVSprite* sprite = m_useSpriteCursor() ? m_getCursorSprite() : nullptr;
	if (!sprite) {
		return;
	}
	const int x = m_eventQueue.getLastMouseX();
	const int y = m_eventQueue.getLastMouseY();
	m_invalidateRect(HRect(x, y, x + sprite->getWidth(), y + sprite->getHeight()));
}

bool HPuzzleGame::m_useSpriteCursor() {
	// Any nonzero value of the cvar turns the sprite cursor on.
	return m_cvars.getVariableInt("qv_spriteCursor") != 0;
}

void HPuzzleGame::m_paintOverlay(HRect*, bool) {
}

QVSprite* HPuzzleGame::m_getCursorSprite() {
	return nullptr;
}

void HPuzzleGame::m_drawSoftwareCursor(HRect* clip) {
	if (!m_pDisplayDevice || !clip) {
		return;
	}
	const int x = m_eventQueue.getLastMouseX();
	const int y = m_eventQueue.getLastMouseY();
	// A pointer outside the display hands over to the system cursor. x equal to the width, or y
	// equal to the height, still counts as inside.
	if (x < 0 || y < 0 || x > m_pDisplayDevice->getWidth() || y > m_pDisplayDevice->getHeight()) {
		m_showSystemCursor(true);
		return;
	}
	// The sprite first: the cvar lookup costs more, once per dirty rectangle.
	QVSprite* sprite = m_getCursorSprite();
	if (!sprite || !m_bCursorVisible || !m_useSpriteCursor()) {
		return;
	}
	m_showSystemCursor(false);
	// Kept for mouse-move handling, which repaints from here to the new spot.
	m_lastCursorPos[0] = x;
	m_lastCursorPos[1] = y;
	const int w = sprite->getWidth();
	const int h = sprite->getHeight();
	HRect     dst;
	HRect     src(0, 0, w, h);
	// clipBlit trims dst and src to the clip rectangle and returns false when nothing of the
	// sprite falls inside it.
	if (!HRect(x, y, x + w, y + h).clipBlit(*clip, dst, src)) {
		return;
	}
	sprite->drawBlended(dst, src, BLEND_ALPHA_OVER);
}

bool HPuzzleGame::m_canDraw() {
	// A minimized window or a missing display skips all painting, but the dirty list is still
	// cleared by m_presentFrame.
	return !m_bMinimized && m_pDisplayDevice != nullptr;
}

void HPuzzleGame::m_afterPaint() {
}

bool HPuzzleGame::m_toggleFullscreen() {
	return m_pDisplayDevice ? m_pDisplayDevice->toggleFullscreen() : false;
}
