// QVDialog: the dialog stack, the modal loop on event time, item dispatch and painting.
#include "ui/QVDialog.h"

#include "engine/input/EventQueue.h"
#include "engine/input/KeyCodes.h"
#include "engine/video/DisplayDevice.h"
#include "framework/PuzzleGame.h"
#include "ui/QVDialogItem.h"
#include "ui/QVSprite.h"
#include "ui/UIControl.h"
#include "ui/UIManager.h"

H_DEFINE_CLASS(QVDialog, "HObject");

HObjectStack   QVDialog::s_dialogStack;
HDirtyRectList QVDialog::s_dialogDirtyRects;

QVDialog::QVDialog()
	: m_pGame(nullptr), m_pUserData(nullptr), m_iX(0), m_iY(0), m_bounds(0, 0, 0, 0), m_iLastMouseX(0),
	  m_iLastMouseY(0), m_pFirstItem(nullptr), m_pFocusedItem(nullptr), m_pDefaultItem(nullptr),
	  m_pBackground(nullptr) {
	// Each new dialog empties the shared dialog dirty list, dropping any area still waiting from
	// earlier dialogs.
	s_dialogDirtyRects.clear();
}

void QVDialog::setBackground(QVSprite* background) {
	m_pBackground = background;
	updateBounds();
}

void QVDialog::setPosition(int x, int y) {
	m_iX = x;
	m_iY = y;
	updateBounds();
}

void QVDialog::updateBounds() {
	if (!m_pBackground) {
		// With no background the bounds are empty, for example (100,50,100,50) at position
		// (100,50).
		m_bounds = HRect(m_iX, m_iY, m_iX, m_iY);
		return;
	}
	// A 200 by 80 background at (100,50) gives (100,50,300,130).
	m_bounds = HRect(m_iX, m_iY, m_iX + m_pBackground->getWidth(), m_iY + m_pBackground->getHeight());
}

bool QVDialog::onItemActivated(QVDialogItem*) {
	return false;
}

bool QVDialog::onTimeout() {
	return false;
}

void QVDialog::addItem(QVDialogItem* item) {
	if (!item) {
		return;
	}
	// The new item ends the chain; setOwner then computes its bounds and invalidates them.
	item->setNext(nullptr);
	item->setOwner(this);
	// Only the first item added becomes the default, while every added item takes the focus.
	if (!m_pDefaultItem) {
		setDefaultItem(item);
	}
	setFocus(item);
	if (!m_pFirstItem) {
		m_pFirstItem = item;
		return;
	}
	// Appending walks the whole chain to its tail.
	QVDialogItem* last = m_pFirstItem;
	while (last->getNext()) {
		last = last->getNext();
	}
	last->setNext(item);
}

void QVDialog::removeAllItems() {
	// The items are only forgotten: their owners and next links stay as they were.
	m_pFirstItem = nullptr;
	m_pBackground = nullptr;
	setDefaultItem(nullptr);
	setFocus(nullptr);
}

void QVDialog::setDefaultItem(QVDialogItem* item) {
	m_pDefaultItem = item;
}

void QVDialog::setFocus(QVDialogItem* item) {
	if (m_pFocusedItem && m_pFocusedItem != item) {
		const HRect* r = m_pFocusedItem->getRect();
		// The old focus's rectangle is offset by the dialog's corner before it is invalidated.
		invalidate(HRect(r->x1 + m_bounds.x1, r->y1 + m_bounds.y1, r->x2 + m_bounds.x1, r->y2 + m_bounds.y1));
	}
	// Null falls back to the first item, which is itself null on an empty dialog.
	m_pFocusedItem = item ? item : m_pFirstItem;
}

void QVDialog::invalidate(const HRect& rect) {
	s_invalidateRect(rect);
}

void QVDialog::s_invalidateRect(const HRect& rect) {
	s_dialogDirtyRects.add(rect);
	if (s_pGame) {
		s_pGame->m_invalidateRect(rect);
	}
}

void QVDialog::s_drawAll(H2DDisplayDevice* display) {
	HObjectList* list = s_dialogStack.getList();
	// Walking from tail to head gives the oldest dialog first, so inner dialogs paint over outer
	// ones.
	for (HObjectListNode* n = list->getTail(); n; n = list->getPrev(n)) {
		static_cast<QVDialog*>(n->getObject())->draw(display);
	}
}

void QVDialog::s_drawPass(HPuzzleGame* game, H2DDisplayDevice* display) {
	game->m_drawFrame(true);
	s_drawAll(display);
	game->m_drawCursorInDirtyRects();
	game->m_presentFrame();
	// The list is emptied only after presenting, so the next pass repaints just new damage.
	s_dialogDirtyRects.clear();
}

QVDialogItem* QVDialog::hitTest(const HEvent& event) {
	// Enter (13) goes to the default item before any other; if it refuses, the normal search below
	// runs.
	if (event.type == ET_KEYDOWN && event.character == 13 && m_pDefaultItem && m_pDefaultItem->handleEvent(event)) {
		return m_pDefaultItem;
	}
	if (!m_pFocusedItem) {
		return nullptr;
	}
	// The search starts at the focus and wraps to the first item, trying each item once: with A,
	// B, C and B focused the order is B, C, A.
	QVDialogItem* item = m_pFocusedItem;
	do {
		if (item->handleEvent(event)) {
			return item;
		}
		item = item->getNext() ? item->getNext() : m_pFirstItem;
	} while (item && item != m_pFocusedItem);
	return nullptr;
}

bool QVDialog::handleEvent(const HEvent& event) {
	switch (event.type) {
		// Returning false makes runModal close with DR_CANCELLED.
		case ET_QUIT: return false;
		case ET_PAINT:
			if (m_pGame) {
				// A paint request redraws the whole game and the dialog's bounds.
				m_pGame->m_invalidateAll();
			}
			s_invalidateRect(m_bounds);
			return true;
		case ET_KEYDOWN:
			if (event.character == 9 && m_pFocusedItem) {
				// Tab moves the focus without repainting; with nothing focusable
				// the walk ends where it began.
				QVDialogItem* start = m_pFocusedItem;
				QVDialogItem* item = start;
				do {
					item = item->getNext() ? item->getNext() : m_pFirstItem;
				} while (item && item != start && !item->canFocus());
				m_pFocusedItem = item ? item : start;
			}
			return true;
		case ET_MOUSEMOVE:
			// With a software cursor, both the old and the new cursor area are repainted: a 16 by
			// 16 cursor moving from (10,10) to (20,20) marks (10,10,26,26) and (20,20,36,36).
			if (m_pGame && m_pGame->m_useSpriteCursor()) {
				if (QVSprite* cursor = m_pGame->m_getCursorSprite()) {
					const int w = cursor->getWidth();
					const int h = cursor->getHeight();
					s_invalidateRect(HRect(m_iLastMouseX, m_iLastMouseY, m_iLastMouseX + w, m_iLastMouseY + h));
					s_invalidateRect(HRect(event.x, event.y, event.x + w, event.y + h));
				}
				// The last position is only tracked while the sprite cursor is in use.
				m_iLastMouseX = event.x;
				m_iLastMouseY = event.y;
			}
			return true;
		default:
			// Time stamps, and also activation and full-screen requests, which
			// wait until the dialog has closed.
			return true;
	}
}

void QVDialog::m_drawRect(H2DDisplayDevice* display, const HRect& clip) {
	if (m_pBackground) {
		HRect src;
		m_pBackground->getRect(src);
		HRect dst;
		if (m_bounds.clipBlit(clip, dst, src)) {
			m_pBackground->draw(dst, src);
		}
	}
	// Items draw in chain order after the background, so later items cover earlier ones.
	for (QVDialogItem* item = m_pFirstItem; item; item = item->getNext()) {
		item->draw(display, clip);
	}
}

void QVDialog::draw(H2DDisplayDevice* display) {
	// Both dirty lists are redrawn, so an area in both is painted twice.
	for (int i = 0; i < s_dialogDirtyRects.getCount(); ++i) {
		m_drawRect(display, *s_dialogDirtyRects.getRect(i));
	}
	if (m_pGame) {
		HDirtyRectList& rects = m_pGame->m_dirtyRects;
		for (int i = 0; i < rects.getCount(); ++i) {
			m_drawRect(display, *rects.getRect(i));
		}
	}
}

intptr_t QVDialog::runModal(HPuzzleGame* game, H2DDisplayDevice* display, HEventQueue* queue, int32_t timeoutMs,
							void* userData) {
	// Missing arguments cancel at once, before the dialog is pushed.
	if (!game || !display || !queue) {
		return DR_CANCELLED;
	}
	// Pushing first puts this dialog into every draw pass that follows.
	s_dialogStack.push(this);
	m_pUserData = userData;
	m_pGame = game;
	// The time-out is measured on event time, since each event's time is written into the game
	// clock below.
	const KyTime start = game->m_now;
	game->m_invalidateAll();
	s_invalidateRect(m_bounds);
	// Seeding the last mouse position lets the first move erase the cursor where it really is.
	m_iLastMouseX = queue->getLastMouseX();
	m_iLastMouseY = queue->getLastMouseY();

	intptr_t result = 0;
	bool     closed = false;
	HEvent   last;
	for (;;) {
		HEvent event;
		while (!closed && queue->getNextEvent(event, true)) {
			last = event;
			game->m_now = event.time;
			// handleEvent runs before the item search, so a refused event closes the dialog before
			// any item sees it.
			if (!handleEvent(event)) {
				result = DR_CANCELLED;
				closed = true;
				break;
			}
			QVDialogItem* item = hitTest(event);
			// A mouse press arrives as a key-down with KC_LBUTTON; with the base onItemActivated,
			// which returns false, no item ever closes the dialog.
			if (item && event.type == ET_KEYDOWN && (event.key == KC_LBUTTON || event.character == 13) &&
				onItemActivated(item)) {
				result = intptr_t(item);
				closed = true;
			}
		}
		// The pass runs even after closing, so the final state is painted before the dialog leaves
		// the stack.
		s_drawPass(game, display);
		if (closed) {
			break;
		}
		// The time-out is checked only after the queue is drained; when onTimeout returns false
		// the loop goes on and asks again on the next pass.
		if (timeoutMs > 0 && KyTime::difference(game->m_now, start) > timeoutMs && onTimeout()) {
			result = DR_TIMEOUT;
			break;
		}
	}
	// When no event arrived, last is still default-constructed.
	m_exit(queue, last);
	return result;
}

void QVDialog::m_exit(HEventQueue* queue, const HEvent& last) {
	s_invalidateRect(m_bounds);
	m_pGame->m_invalidateAll();
	// The invalidations happen before the pop, so the game repaints the area the dialog covered.
	s_dialogStack.pop();
	// The press that opened the dialog may hold the controls' capture; the
	// dialog ate its release, so the control would stay pressed and swallow
	// the moves below.
	UIManager& controls = m_pGame->m_uiManager;
	if (UIControl* held = controls.getCapture()) {
		controls.setCapture(nullptr);
		held->setPressed(false);
	}
	const int x = queue->getLastMouseX();
	const int y = queue->getLastMouseY();
	// Two moves are posted, one pixel off and then back, each a copy of the last event with only
	// its type and position changed, so handlers see a move that ends at the current point.
	HEvent    move = last;
	move.type = ET_MOUSEMOVE;
	move.x = x + 1;
	move.y = y + 1;
	queue->postEvent(move);
	move.x = x;
	move.y = y;
	queue->postEvent(move);
}
