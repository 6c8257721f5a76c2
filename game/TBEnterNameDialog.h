// TBEnterNameDialog: asks a player whose score made the table for a name.
// OK is the default item for Enter and the name line holds the focus.
#pragma once

#include "ui/QVDialog.h"
#include "ui/QVDialogItemButton.h"
#include "ui/QVDialogItemTextLine.h"
#include "ui/QVSprite.h"

class TBEnterNameDialog : public QVDialog {
public:
	enum { LOGIN_SIZE = 25 }; // bytes the login name is read into

	// Reads the user's login name; null when there is none.
	typedef char* (*LoginNameReader)(char* buffer, int size);

	TBEnterNameDialog() = default;
	~TBEnterNameDialog() override = default;

	bool onItemActivated(QVDialogItem* item) override; // click; closes

	// The name line's first text: the login name, or "" without one.
	static const char* s_readLoginName(char* buffer, int size);
	// Null restores the platform's login name.
	static void setLoginNameReader(LoginNameReader reader);

	QVSprite             m_background;
	QVSprite             m_okSprite;
	QVSprite             m_okLitSprite;
	QVDialogItemButton   m_okButton;
	QVDialogItemTextLine m_nameLine;
	QVDialogItemTextLine m_scoreLine;

private:
	static LoginNameReader s_loginNameReader;
};
