// TBOptionsDialog: the option switches, the start-level choice and what each changes.
#include "game/TBOptionsDialog.h"

#include <cstdio>

#include "game/ZBSettings.h"
#include "game/Zorbin.h"

// The same order as the button x positions in m_build.
const int TBOptionsDialog::s_startLevels[START_LEVELS] = { 1, 6, 10, 14, 18, 22 };

static void s_loadStartLevelIcons(QVSprite* icons, const char* pattern, H2DDisplayDevice* display,
								  HFileSystem* fileSystem) {
	char name[64];
	for (int i = 0; i < TBOptionsDialog::START_LEVELS; ++i) {
		// The level fills the pattern's %d: with 6, "options_icon_%d.tga" gives
		// "options_icon_6.tga".
		snprintf(name, sizeof name, pattern, TBOptionsDialog::s_startLevels[i]);
		icons[i].load(display, fileSystem, name);
	}
}

TBOptionsDialog::TBOptionsDialog() : m_pSettings(nullptr) {
}

// Every sprite but the start-level icons, in the order they are loaded.
std::array<TBOptionsDialog::NamedSprite, 12> TBOptionsDialog::m_namedSprites() {
	// m_build loads and m_release unloads this same list, so a sprite added here is handled by
	// both.
	return { { { &m_ok, "options_icon_ok.tga" },
			   { &m_on, "options_icon_on.tga" },
			   { &m_off, "options_icon_off.tga" },
			   { &m_startLevelSprite, "options_icon_startlevel.tga" },
			   { &m_okLit, "options_icon_ok_lit.tga" },
			   { &m_onLit, "options_icon_on_lit.tga" },
			   { &m_offLit, "options_icon_off_lit.tga" },
			   { &m_background, "options_dialog.jpg" },
			   { &m_space, "options_icon_space.tga" },
			   { &m_spaceLit, "options_icon_space_lit.tga" },
			   { &m_candies, "options_icon_candies.tga" },
			   { &m_candiesLit, "options_icon_candies_lit.tga" } } };
}

// Example: 10 gives the third button and 5 gives null.
QVDialogItemButton* TBOptionsDialog::m_startLevelButton(int level) {
	for (int i = 0; i < START_LEVELS; ++i) {
		if (s_startLevels[i] == level) {
			return &m_startLevelButtons[i];
		}
	}
	return nullptr;
}

void TBOptionsDialog::m_setToggle(QVDialogItemButton& button, int value) {
	if (value != 0) {
		button.setSprites(&m_on, &m_onLit, nullptr);
	} else {
		button.setSprites(&m_off, &m_offLit, nullptr);
	}
}

void TBOptionsDialog::m_placeToggle(QVDialogItemButton& button, const char* name, int x, int y, int value) {
	button.setName(name);
	button.setPosition(x, y);
	m_setToggle(button, value);
}

void TBOptionsDialog::m_setKeyboard(int value) {
	if (value != 0) {
		m_keyboardButton.setSprites(&m_space, &m_spaceLit, nullptr);
	} else {
		m_keyboardButton.setSprites(&m_candies, &m_candiesLit, nullptr);
	}
}

// The button of the Start Level setting looks selected: its lit icon both
// ways. A setting that is none of the six selects nothing.
void TBOptionsDialog::m_showStartLevel() {
	// Every button is first put back to its plain look, so a previous choice stops looking
	// selected.
	for (int i = 0; i < START_LEVELS; ++i) {
		m_startLevelButtons[i].setSprites(&m_startLevelIcon[i], &m_startLevelLit[i], nullptr);
	}
	for (int i = 0; i < START_LEVELS; ++i) {
		// m_pSettings must already be set, which m_build does before calling this.
		if (s_startLevels[i] == m_pSettings->m_startLevel) {
			m_startLevelButtons[i].setSprites(&m_startLevelLit[i], &m_startLevelLit[i], nullptr);
		}
	}
}

bool TBOptionsDialog::m_build(H2DDisplayDevice* display, HFileSystem* fileSystem, ZBSettings* settings) {
	m_pSettings = settings;
	// Failures are not checked: an item without pictures draws nothing.
	for (const NamedSprite& s : m_namedSprites()) {
		s.sprite->load(display, fileSystem, s.file);
	}
	// These icons come after the named list, which loads the background before setPosition reads
	// its size.
	s_loadStartLevelIcons(m_startLevelLit, "options_icon_%d_lit.tga", display, fileSystem);
	s_loadStartLevelIcons(m_startLevelIcon, "options_icon_%d.tga", display, fileSystem);

	m_okButton.setName("Ok Button");
	m_okButton.setPosition(188, 384);
	m_okButton.setSprites(&m_ok, &m_okLit, nullptr);
	m_placeToggle(m_fullscreenButton, "Fullscreen On/Off", 178, 222, settings->m_fullscreen);
	m_placeToggle(m_alarmButton, "Alarm Button", 115, 326, settings->m_alarmEnabled);
	m_placeToggle(m_soundButton, "Sound Button", 110, 138, settings->m_soundEnabled);
	// The music switch has the sound switch's name.
	m_placeToggle(m_musicButton, "Sound Button", 114, 183, settings->m_musicEnabled);
	m_keyboardButton.setName("Keyboard Moves...");
	m_keyboardButton.setPosition(302, 96);
	m_setKeyboard(settings->m_keyboardMovesSpace);
	m_startLevelLabel.setPosition(15, 265);
	m_startLevelLabel.setSprites(&m_startLevelSprite, &m_startLevelSprite, nullptr);
	static const int xs[START_LEVELS] = { 19, 46, 87, 135, 185, 231 };
	char             name[64];
	for (int i = 0; i < START_LEVELS; ++i) {
		snprintf(name, sizeof name, "Start Level %d", s_startLevels[i]);
		m_startLevelButtons[i].setName(name);
		m_startLevelButtons[i].setPosition(xs[i], 291);
	}
	m_showStartLevel();

	// Centred on 640x480: a 400x300 background goes to (120,90).
	setPosition((640 - m_background.getWidth()) / 2, (480 - m_background.getHeight()) / 2);
	setBackground(&m_background);

	addItem(&m_okButton); // first: the default item, so Enter closes
	addItem(&m_fullscreenButton);
	addItem(&m_musicButton);
	addItem(&m_keyboardButton);
	addItem(&m_alarmButton);
	addItem(&m_soundButton);
	for (QVDialogItemButton& b : m_startLevelButtons) {
		addItem(&b);
	}
	// The label is a button with one picture for both looks. Clicking it plays the click and
	// redraws the start levels, and changes nothing else.
	addItem(&m_startLevelLabel);
	return true;
}

void TBOptionsDialog::m_release() {
	for (const NamedSprite& s : m_namedSprites()) {
		s.sprite->unload();
	}
	for (int i = 0; i < START_LEVELS; ++i) {
		m_startLevelLit[i].unload();
		m_startLevelIcon[i].unload();
	}
	// The items are forgotten after their sprites are unloaded, so the dialog can be built again.
	removeAllItems();
}

bool TBOptionsDialog::onItemActivated(QVDialogItem* item) {
	g_game.m_playGuiClick();
	// Only OK returns true; every other item returns false and the dialog stays open.
	if (item == &m_okButton) {
		return true;
	}
	ZBSettings& s = *m_pSettings;
	if (item == &m_fullscreenButton) {
		// A direct switch flips the setting between 0 and 1, and any nonzero value counts as on.
		s.m_fullscreen = s.m_fullscreen == 0 ? 1 : 0;
		m_setToggle(m_fullscreenButton, s.m_fullscreen);
	} else if (item == &m_alarmButton) {
		s.m_alarmEnabled = s.m_alarmEnabled == 0 ? 1 : 0;
		m_setToggle(m_alarmButton, s.m_alarmEnabled);
	} else if (item == &m_soundButton) {
		// The button then shows whatever s.m_soundEnabled holds after the game's toggle.
		g_game.toggleSound();
		m_setToggle(m_soundButton, s.m_soundEnabled);
	} else if (item == &m_musicButton) {
		g_game.toggleMusic();
		m_setToggle(m_musicButton, s.m_musicEnabled);
	} else if (item == &m_keyboardButton) {
		s.m_keyboardMovesSpace = s.m_keyboardMovesSpace == 0 ? 1 : 0;
		m_setKeyboard(s.m_keyboardMovesSpace);
	}
	// Runs for every item, but only a start-level button changes the level.
	for (int i = 0; i < START_LEVELS; ++i) {
		if (item == &m_startLevelButtons[i]) {
			s.m_startLevel = s_startLevels[i];
		}
	}
	// Redrawn after every click, so the selected start level always matches the settings.
	m_showStartLevel();
	return false;
}
