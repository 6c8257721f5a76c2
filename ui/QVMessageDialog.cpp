// QVMessageDialog: the message box's layout, buttons and delay.
#include "ui/QVMessageDialog.h"

#include "engine/video/DisplayDevice.h"

QVMessageDialog::QVMessageDialog() {
}

// Any activated item ends the dialog by returning true.
bool QVMessageDialog::onItemActivated(QVDialogItem*) {
	return true;
}

bool QVMessageDialog::onTimeout() {
	// Only the OK button changed, so only its rect is repainted.
	m_okButton.setEnabled(true);
	invalidate(*m_okButton.getRect());
	return false;
}

void QVMessageDialog::setup(H2DDisplayDevice* display, HFileSystem* fileSystem, int x, int y, int32_t okDelayMs,
							const char* background, const char* ok, const char* okLit, const char* cancel,
							const char* cancelLit) {
	// The background must be loaded first, because its size drives both the centring and the
	// button row.
	m_backgroundSprite.load(display, fileSystem, background);
	m_okSprite.load(display, fileSystem, ok);
	if (cancel) {
		m_cancelSprite.load(display, fileSystem, cancel);
	}
	if (okLit) {
		m_okLitSprite.load(display, fileSystem, okLit);
	}
	if (cancelLit) {
		m_cancelLitSprite.load(display, fileSystem, cancelLit);
	}
	setBackground(&m_backgroundSprite);

	const int width = m_backgroundSprite.getWidth();
	const int height = m_backgroundSprite.getHeight();
	if (x == -1) {
		// Centring example: a display 800 wide and a background 300 wide give x = 250. Without a
		// display the result is negative half the width.
		x = ((display ? display->getWidth() : 0) - width) / 2;
	}
	if (y == -1) {
		y = ((display ? display->getHeight() : 0) - height) / 2;
	}
	setPosition(x, y);

	m_okButton.setName("Are you sure, ok");
	// With no lit picture, the normal one is used for the lit state too, so hovering shows no
	// change.
	m_okButton.setSprites(&m_okSprite, okLit ? &m_okLitSprite : &m_okSprite, nullptr);
	// Only whether the delay is zero matters here; OK stays disabled until onTimeout enables it.
	if (okDelayMs != 0) {
		m_okButton.setEnabled(false);
	}
	if (cancel) {
		m_cancelButton.setName("Are you sure, cancel");
		m_cancelButton.setSprites(&m_cancelSprite, cancelLit ? &m_cancelLitSprite : &m_cancelSprite, nullptr);
	}

	const int okWidth = m_okSprite.getWidth();
	// The row leaves half a button height below the button. A 200-high box with 40-high buttons
	// puts the row at 140.
	const int row = height - (m_okSprite.getHeight() * 3) / 2;
	// With Cancel, OK is centred in the left quarter position and Cancel at three quarters. A box
	// 400 wide with 100-wide buttons puts them at x 75 and 225.
	m_okButton.setPosition(cancel ? (width - okWidth) / 4 : (width - okWidth) / 2, row);
	addItem(&m_okButton);
	if (cancel) {
		m_cancelButton.setPosition(((width - m_cancelSprite.getWidth()) * 3) / 4, row);
		addItem(&m_cancelButton);
		// When Cancel exists it becomes the default item.
		setDefaultItem(&m_cancelButton);
	}
}

void QVMessageDialog::unloadSprites() {
	// Each unload drops one of the counts that setup's loads added.
	m_okLitSprite.unload();
	m_cancelLitSprite.unload();
	m_okSprite.unload();
	m_cancelSprite.unload();
	m_backgroundSprite.unload();
}
