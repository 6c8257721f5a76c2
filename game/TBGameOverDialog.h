// TBGameOverDialog: the game-over screen. Its Continue button shows up and
// answers only once the dialog has been open for two seconds of event time.
#pragma once

#include "ui/QVDialog.h"
#include "ui/QVDialogItemButton.h"
#include "ui/QVSprite.h"

class TBGameOverDialog : public QVDialog {
public:
	TBGameOverDialog() = default;
	~TBGameOverDialog() override = default;

	bool onItemActivated(QVDialogItem* item) override; // click; closes
	bool onTimeout() override;                         // shows Continue; stays open

	QVSprite           m_background;
	QVSprite           m_continueSprite;
	QVSprite           m_continueLitSprite;
	QVDialogItemButton m_continueButton;
};
