// HPuzzleGame's two ready-made dialogs: the message box and the slide show.
#include "framework/PuzzleGame.h"

#include "ui/QVMessageDialog.h"
#include "ui/QVSlideShowDialog.h"

int HPuzzleGame::m_messageBox(int x, int y, int okDelayMs, const char* background, const char* ok, const char* okLit,
							  const char* cancel, const char* cancelLit) {
	// Never MBR_OK for a box that was not shown: callers act on it.
	if (!background || !ok) {
		return MBR_NONE;
	}
	QVMessageDialog dialog;
	dialog.setup(m_pDisplayDevice, m_pFileSystem, x, y, okDelayMs, background, ok, okLit, cancel, cancelLit);
	// runModal reports what closed the dialog. The OK button's address (as intptr_t) maps to
	// MBR_OK and DR_CANCELLED maps to MBR_CLOSED. Any other value, such as another item's address,
	// leaves MBR_NONE.
	const intptr_t closedBy = dialog.runModal(this, m_pDisplayDevice, &m_eventQueue, okDelayMs, this);
	int            result = MBR_NONE;
	if (closedBy == intptr_t(&dialog.getOkButton())) {
		result = MBR_OK;
	} else if (closedBy == DR_CANCELLED) {
		result = MBR_CLOSED;
	}
	// Once the box has closed, its sprites and items are released, and the whole screen is queued
	// for repainting so the area the box covered is redrawn on the next frame.
	dialog.unloadSprites();
	dialog.removeAllItems();
	m_invalidateAll();
	return result;
}

int HPuzzleGame::m_slideShow(int x, int y, const char* close, const char* closeLit, const char* next,
							 const char* nextLit, const char* previous, const char* previousLit,
							 const char* const* pageNames, int pageCount) {
	// Bad arguments, including any null page name, give 1, the same value a finished show returns;
	// the caller cannot tell the two apart.
	if (pageCount <= 0 || !pageNames || !close || !closeLit || !next || !nextLit || !previous || !previousLit) {
		return 1;
	}
	for (int i = 0; i < pageCount; ++i) {
		if (!pageNames[i]) {
			return 1;
		}
	}
	QVSlideShowDialog dialog;
	dialog.setup(x, y, m_pDisplayDevice, m_pFileSystem, close, closeLit, next, nextLit, previous, previousLit,
				 pageNames, pageCount);
	// The delay is 0 here, whereas the message box passes its okDelayMs. The dialog's result is
	// not read.
	dialog.runModal(this, m_pDisplayDevice, &m_eventQueue, 0, this);
	dialog.freeSprites();
	dialog.removeAllItems();
	return 1;
}
