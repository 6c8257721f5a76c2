// TBHighScoresDialog: the table of the five best scores, with OK and a
// Clear All button whose question the caller asks.
#pragma once

#include "ui/QVDialog.h"
#include "ui/QVDialogItemButton.h"
#include "ui/QVDialogItemTextLine.h"
#include "ui/QVSprite.h"

class TBHighScoresDialog : public QVDialog {
public:
	enum { ROWS = 5 };

	TBHighScoresDialog() = default;
	~TBHighScoresDialog() override = default;

	bool onItemActivated(QVDialogItem* item) override; // click; closes

	QVSprite             m_background;
	QVSprite             m_okSprite;
	QVSprite             m_clearAllSprite;
	QVDialogItemButton   m_okButton;
	QVDialogItemButton   m_clearAllButton;
	QVSprite             m_okLitSprite;
	QVSprite             m_clearAllLitSprite;
	QVDialogItemTextLine m_nameLines[ROWS];
	QVDialogItemTextLine m_scoreLines[ROWS];
	QVDialogItemTextLine m_levelLines[ROWS];
};
