// TBEnterNameDialog: the name entry's items and layout.
#include "game/TBEnterNameDialog.h"

#include "engine/platform/PosixPlatform.h"
#include "game/Zorbin.h"

// Starts as the platform's login-name reader.
TBEnterNameDialog::LoginNameReader TBEnterNameDialog::s_loginNameReader = getLoginName;

bool TBEnterNameDialog::onItemActivated(QVDialogItem*) {
	g_game.m_playGuiClick();
	return true;
}

const char* TBEnterNameDialog::s_readLoginName(char* buffer, int size) {
	// With no room at all, the buffer is not touched.
	if (size <= 0) {
		return "";
	}
	buffer[0] = '\0';
	// The buffer is emptied first, and a failing reader gives the literal "" rather than the
	// buffer.
	if (!s_loginNameReader(buffer, size)) {
		return "";
	}
	// The last byte is forced to a terminator whatever the reader wrote.
	buffer[size - 1] = '\0';
	return buffer;
}

void TBEnterNameDialog::setLoginNameReader(LoginNameReader reader) {
	s_loginNameReader = reader ? reader : getLoginName;
}
