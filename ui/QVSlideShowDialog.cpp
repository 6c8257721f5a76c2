// QVSlideShowDialog: page pictures and their three buttons.
#include "ui/QVSlideShowDialog.h"

QVSlideShowDialog::QVSlideShowDialog() : m_pPages(nullptr), m_iPageCount(0), m_iCurrentPage(0) {
}

// ET_QUIT is answered before the base handler ever sees it.
bool QVSlideShowDialog::handleEvent(const HEvent& event) {
	if (event.type == ET_QUIT) {
		return true;
	}
	return QVDialog::handleEvent(event);
}

bool QVSlideShowDialog::onItemActivated(QVDialogItem* item) {
	// Only the close button ends the show; previous and next keep it open by returning false.
	if (item == &m_closeButton) {
		return true;
	}
	if (item == &m_nextButton) {
		++m_iCurrentPage;
	} else if (item == &m_previousButton) {
		--m_iCurrentPage;
	}
	// Clamped into 0..pageCount-1. With 3 pages, next on page 2 gives 3, which is brought back to
	// 2.
	if (m_iCurrentPage >= m_iPageCount) {
		m_iCurrentPage = m_iPageCount - 1;
	}
	if (m_iCurrentPage < 0) {
		m_iCurrentPage = 0;
	}
	// Next is off on the last page and previous on the first; with one page both are off.
	m_nextButton.setEnabled(m_iCurrentPage != m_iPageCount - 1);
	m_previousButton.setEnabled(m_iCurrentPage != 0);
	// Without pages only the buttons' states are updated.
	if (!m_pPages) {
		return false;
	}
	// A smaller page must not leave the larger one's edges on the screen.
	invalidate(getBounds());
	setBackground(&m_pPages[m_iCurrentPage]);
	invalidate(getBounds());
	return false;
}

void QVSlideShowDialog::setup(int x, int y, H2DDisplayDevice* display, HFileSystem* fileSystem, const char* close,
							  const char* closeLit, const char* next, const char* nextLit, const char* previous,
							  const char* previousLit, const char* const* pageNames, int pageCount) {
	m_iPageCount = pageCount;
	m_iCurrentPage = 0;
	// The array belongs to this dialog until freeSprites. Page 0 is used below, so pageCount must
	// be at least 1.
	m_pPages = new QVSprite[pageCount];
	for (int i = 0; i < pageCount; ++i) {
		m_pPages[i].load(display, fileSystem, pageNames[i]);
	}
	setPosition(x, y);
	setBackground(&m_pPages[0]);

	m_closeSprite.load(display, fileSystem, close);
	m_closeLitSprite.load(display, fileSystem, closeLit);
	m_nextSprite.load(display, fileSystem, next);
	m_nextLitSprite.load(display, fileSystem, nextLit);
	m_previousSprite.load(display, fileSystem, previous);
	m_previousLitSprite.load(display, fileSystem, previousLit);

	// The buttons are placed from page 0's size; later pages of another size keep the same
	// positions.
	const int w = m_pPages[0].getWidth();
	const int h = m_pPages[0].getHeight();
	m_closeButton.setSprites(&m_closeSprite, &m_closeLitSprite, nullptr);
	// Close goes at a quarter of the width, 1.25 of its own heights above the bottom. A 640 by 480
	// page with a 40-high button puts it at (160, 430).
	m_closeButton.setPosition(w / 4, h - (m_closeSprite.getHeight() * 5) / 4);
	m_previousButton.setSprites(&m_previousSprite, &m_previousLitSprite, nullptr);
	m_previousButton.setPosition((w * 2) / 3, h - (m_previousSprite.getHeight() * 3) / 2);
	m_nextButton.setSprites(&m_nextSprite, &m_nextLitSprite, nullptr);
	// Next sits two previous-button widths to the right of previous. On a 640-wide page previous
	// is at 426; with a 60-wide previous button, next is at 546.
	m_nextButton.setPosition((w * 2) / 3 + m_previousSprite.getWidth() * 2, h - (m_nextSprite.getHeight() * 3) / 2);

	// The show starts on page 0, so there is nothing to go back to.
	m_previousButton.setEnabled(false);
	if (pageCount == 1) {
		m_nextButton.setEnabled(false);
	}
	addItem(&m_closeButton);
	addItem(&m_previousButton);
	addItem(&m_nextButton);
}

void QVSlideShowDialog::freeSprites() {
	for (int i = 0; i < m_iPageCount; ++i) {
		m_pPages[i].unload();
	}
	// m_iCurrentPage is not reset here; getPage returns null after this point.
	delete[] m_pPages;
	m_pPages = nullptr;
	m_iPageCount = 0;
	m_closeSprite.unload();
	m_closeLitSprite.unload();
	m_nextSprite.unload();
	m_nextLitSprite.unload();
	m_previousSprite.unload();
	m_previousLitSprite.unload();
}
