// TBGameOverDialog: the game-over screen's items and its delayed Continue button.
#include "game/TBGameOverDialog.h"

#include "game/Zorbin.h"

bool TBGameOverDialog::onItemActivated(QVDialogItem*) {
	g_game.m_playGuiClick();
	return true;
}

// Without a disabled picture the button has been invisible; it shows now.
bool TBGameOverDialog::onTimeout() {
	m_continueButton.setEnabled(true);
	invalidate(*m_continueButton.getRect());
	return false;
}
