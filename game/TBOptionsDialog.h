// TBOptionsDialog: the options, edited in place in the game's settings while
// the dialog is open. Sound and music switch at once; the caller applies the
// full-screen switch and saves once the dialog has closed.
#pragma once

#include <array>

#include "ui/QVDialog.h"
#include "ui/QVDialogItemButton.h"
#include "ui/QVSprite.h"

class H2DDisplayDevice;
class HFileSystem;
struct ZBSettings;

class TBOptionsDialog : public QVDialog {
public:
	enum { START_LEVELS = 6 };
	static const int s_startLevels[START_LEVELS]; // 1, 6, 10, 14, 18, 22

	TBOptionsDialog();
	~TBOptionsDialog() override = default;

	bool m_build(H2DDisplayDevice* display, HFileSystem* fileSystem, ZBSettings* settings);
	void m_release();                                  // unloads the sprites, forgets the items
	bool onItemActivated(QVDialogItem* item) override; // only OK closes

	// The start-level button of a level, or null when it has none.
	QVDialogItemButton* m_startLevelButton(int level);

private:
	struct NamedSprite {
		QVSprite*   sprite;
		const char* file;
	};
	std::array<NamedSprite, 12> m_namedSprites();
	void                        m_setToggle(QVDialogItemButton& button, int value);
	void                        m_placeToggle(QVDialogItemButton& button, const char* name, int x, int y, int value);
	void                        m_setKeyboard(int value);
	void                        m_showStartLevel();

	ZBSettings*        m_pSettings;
	QVDialogItemButton m_startLevelLabel;
	QVSprite           m_startLevelSprite;
	QVDialogItemButton m_okButton;
	QVDialogItemButton m_alarmButton;
	QVDialogItemButton m_soundButton;
	QVDialogItemButton m_startLevelButtons[START_LEVELS];
	QVDialogItemButton m_fullscreenButton;
	QVDialogItemButton m_musicButton;
	QVDialogItemButton m_keyboardButton;
	QVSprite           m_background;
	QVSprite           m_ok;
	QVSprite           m_on;
	QVSprite           m_off;
	QVSprite           m_okLit;
	QVSprite           m_onLit;
	QVSprite           m_offLit;
	QVSprite           m_space;
	QVSprite           m_spaceLit;
	QVSprite           m_candies;
	QVSprite           m_candiesLit;
	QVSprite           m_startLevelLit[START_LEVELS];
	QVSprite           m_startLevelIcon[START_LEVELS];
};
