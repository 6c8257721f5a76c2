// QVSlideShowDialog: a series of page pictures with close, previous and next
// buttons; closing the window does not end it. HPuzzleGame::m_slideShow
// shows it.
#pragma once

#include <cstdint>

#include "ui/QVDialog.h"
#include "ui/QVDialogItemButton.h"
#include "ui/QVSprite.h"

class HFileSystem;

class QVSlideShowDialog : public QVDialog {
public:
	QVSlideShowDialog();
	// Frees neither the pages nor anything loaded: m_slideShow does.
	~QVSlideShowDialog() override = default;

	bool onItemActivated(QVDialogItem* item) override; // close ends it; next and previous turn
	bool handleEvent(const HEvent& event) override;    // swallows ET_QUIT

	// Makes the page array (pageCount of at least 1), loads every picture and
	// lays the buttons out from page 0.
	void setup(int x, int y, H2DDisplayDevice* display, HFileSystem* fileSystem, const char* close,
			   const char* closeLit, const char* next, const char* nextLit, const char* previous,
			   const char* previousLit, const char* const* pageNames, int pageCount);
	// Unloads and frees the pages, then unloads the buttons' pictures.
	void freeSprites();

	int                 getCurrentPage() const { return m_iCurrentPage; }
	int                 getPageCount() const { return m_iPageCount; }
	QVSprite*           getPage(int index) { return m_pPages ? &m_pPages[index] : nullptr; }
	QVDialogItemButton& getCloseButton() { return m_closeButton; }
	QVDialogItemButton& getPreviousButton() { return m_previousButton; }
	QVDialogItemButton& getNextButton() { return m_nextButton; }

private:
	QVDialogItemButton m_closeButton;
	QVDialogItemButton m_previousButton;
	QVDialogItemButton m_nextButton;
	QVSprite           m_closeSprite;
	QVSprite           m_closeLitSprite;
	QVSprite           m_nextSprite;
	QVSprite           m_nextLitSprite;
	QVSprite           m_previousSprite;
	QVSprite           m_previousLitSprite;
	QVSprite*          m_pPages;
	int32_t            m_iPageCount;
	int32_t            m_iCurrentPage;
};
