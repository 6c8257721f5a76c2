// TBHighScoresDialog: the score table's lines and its buttons.
#include "game/TBHighScoresDialog.h"

#include "game/Zorbin.h"

// The caller tells OK from Clear All by the item runModal returns.
bool TBHighScoresDialog::onItemActivated(QVDialogItem*) {
	g_game.m_playGuiClick();
	return true;
}
