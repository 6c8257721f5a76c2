// QVMessageDialog: a message or question drawn as a background picture, with
// an OK button, an optional Cancel button and an optional delay before OK
// can be pressed. HPuzzleGame::m_messageBox shows it.
#pragma once

#include <cstdint>

#include "ui/QVDialog.h"
#include "ui/QVDialogItemButton.h"
#include "ui/QVSprite.h"

class HFileSystem;

class QVMessageDialog : public QVDialog {
public:
	QVMessageDialog();
	// Unloads nothing: the operation that showed the box does.
	~QVMessageDialog() override = default;

	bool onItemActivated(QVDialogItem* item) override; // any button closes
	bool onTimeout() override;                         // the delay is over: OK shows; stays open

	// Loads the pictures and lays the box out; x or y -1 centres it on that
	// axis. okLit, cancel and cancelLit may be null; without cancel there is
	// no Cancel button. A delay other than 0 disables OK until onTimeout.
	void setup(H2DDisplayDevice* display, HFileSystem* fileSystem, int x, int y, int32_t okDelayMs,
			   const char* background, const char* ok, const char* okLit, const char* cancel, const char* cancelLit);
	// In the order OK-lit, Cancel-lit, OK, Cancel, background.
	void unloadSprites();

	QVDialogItemButton& getOkButton() { return m_okButton; }
	QVDialogItemButton& getCancelButton() { return m_cancelButton; }
	QVSprite&           getBackgroundSprite() { return m_backgroundSprite; }

private:
	QVDialogItemButton m_okButton;
	QVDialogItemButton m_cancelButton;
	QVSprite           m_backgroundSprite;
	QVSprite           m_okSprite;
	QVSprite           m_cancelSprite;
	QVSprite           m_okLitSprite;
	QVSprite           m_cancelLitSprite;
};
