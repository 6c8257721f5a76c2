// The game's score dialogs and the options: game over, entering a name, the
// high-score table with its Clear All question, and the options dialog.
#include <cstdio>

#include "engine/core/StringUtils.h"
#include "game/TBEnterNameDialog.h"
#include "game/TBGameOverDialog.h"
#include "game/TBHighScoresDialog.h"
#include "game/TBOptionsDialog.h"
#include "game/Zorbin.h"

// Every score dialog sits at the arena's corner.
static const int s_dialogX = 23, s_dialogY = 17;
static const int s_nameLength = 16; // characters the name line takes

void Zorbin::m_showGameOver() {
	TBGameOverDialog dlg;
	dlg.m_background.load(m_pDisplayDevice, m_pFileSystem, "gameover.jpg");
	dlg.m_continueSprite.load(m_pDisplayDevice, m_pFileSystem, "icon_continue.tga");
	dlg.m_continueLitSprite.load(m_pDisplayDevice, m_pFileSystem, "icon_continue_lit.tga");
	dlg.m_continueButton.setPosition(101, 293);
	dlg.m_continueButton.setSprites(&dlg.m_continueSprite, &dlg.m_continueLitSprite, nullptr);
	// Without a disabled picture the button is invisible until the time-out.
	dlg.m_continueButton.setEnabled(false);
	dlg.setPosition(s_dialogX, s_dialogY);
	dlg.addItem(&dlg.m_continueButton);
	dlg.setBackground(&dlg.m_background);
	dlg.runModal(this, m_pDisplayDevice, &m_eventQueue, 2000, this);
	dlg.m_continueSprite.unload();
	dlg.m_continueLitSprite.unload();
	dlg.m_background.unload();
	dlg.removeAllItems();
}

void Zorbin::m_enterName() {
	TBEnterNameDialog dlg;
	dlg.m_background.load(m_pDisplayDevice, m_pFileSystem, "entername.jpg");
	dlg.m_okSprite.load(m_pDisplayDevice, m_pFileSystem, "icon_ok.tga");
	dlg.m_okLitSprite.load(m_pDisplayDevice, m_pFileSystem, "icon_ok_lit.tga");
	dlg.m_nameLine.setMaxLength(s_nameLength);
	dlg.m_scoreLine.setMaxLength(s_nameLength);
	dlg.m_okButton.setSprites(&dlg.m_okSprite, &dlg.m_okLitSprite, nullptr);
	dlg.m_okButton.setName("Enter Name OK Button");
	dlg.m_okButton.setPosition(179, 366);

	static const float yellow[4] = { 1, 1, 0, 1 };
	char               login[TBEnterNameDialog::LOGIN_SIZE];
	dlg.m_nameLine.setFont(m_font);
	dlg.m_nameLine.setName("Enter Name Edit Line");
	// The line keeps the first sixteen characters of a longer login name.
	dlg.m_nameLine.setText(TBEnterNameDialog::s_readLoginName(login, sizeof login));
	dlg.m_nameLine.setPosition(32, 273);
	dlg.m_nameLine.setEditable(true);
	dlg.m_nameLine.setColor(yellow);

	static const float green[4] = { 0, 0.7f, 0, 1 };
	char               score[32];
	snprintf(score, sizeof score, "%u", m_score);
	dlg.m_scoreLine.setColor(green);
	dlg.m_scoreLine.setText(score);
	dlg.m_scoreLine.setAlign(2);
	dlg.m_scoreLine.setFont(m_font);
	dlg.m_scoreLine.setName("Score");
	dlg.m_scoreLine.setPosition(212, 138);
	dlg.m_scoreLine.setEditable(false);

	dlg.setBackground(&dlg.m_background);
	dlg.setPosition(s_dialogX, s_dialogY);
	// OK first: the default for Enter; the name line last: the focus.
	dlg.addItem(&dlg.m_okButton);
	dlg.addItem(&dlg.m_scoreLine);
	dlg.addItem(&dlg.m_nameLine);
	// However it ends, also by the window's close, the line is recorded.
	dlg.runModal(this, m_pDisplayDevice, &m_eventQueue, 0, this);
	m_addHighScore(dlg.m_nameLine.getText());
	dlg.m_background.unload();
	dlg.m_okSprite.unload();
	dlg.m_okLitSprite.unload();
	dlg.removeAllItems();
}

void Zorbin::m_addHighScore(const char* name) {
	int rank = m_getHighScoreRank();
	if (rank < 0) {
		return;
	}
	// From the bottom up, so that each entry moves before it is overwritten.
	for (int i = 3; i >= rank; --i) {
		m_highScores[i + 1] = m_highScores[i];
	}
	ZBHighScore& entry = m_highScores[rank];
	stringCopy(entry.m_name, name ? name : "", sizeof entry.m_name);
	entry.m_score = m_score;
	entry.m_level = m_levelIndex + 1;
	m_saveHighScores();
	m_showHighScores();
}

// One fixed line of the table in the game's yellow.
static void s_setTableLine(QVDialogItemTextLine& line, const char* text, int x, int y, int align, HFont* font) {
	static const float yellow[4] = { 1, 1, 0, 1 };
	line.setText(text);
	line.setColor(yellow);
	line.setEditable(false);
	line.setFont(font);
	line.setAlign(align);
	line.setPosition(x, y);
}

// Entry j on the row y = 177 + 44 j: its name from the left, score and
// level right-aligned. A name is printed as data, never as a format.
static void s_fillHighScores(TBHighScoresDialog& dlg, const ZBHighScore* scores, HFont* font) {
	char text[256];
	for (int j = 0; j < TBHighScoresDialog::ROWS; ++j) {
		const int y = 177 + 44 * j;
		snprintf(text, sizeof text, "%s", scores[j].m_name);
		s_setTableLine(dlg.m_nameLines[j], text, 33, y, 0, font);
		snprintf(text, sizeof text, "%u", scores[j].m_score);
		s_setTableLine(dlg.m_scoreLines[j], text, 338, y, 1, font);
		snprintf(text, sizeof text, "%d", scores[j].m_level);
		s_setTableLine(dlg.m_levelLines[j], text, 395, y, 1, font);
	}
}

void Zorbin::m_showHighScores() {
	m_beginPause();
	// The table pauses the game, and with it the alarm.
	m_stopAlarm();
	TBHighScoresDialog dlg;
	dlg.m_okSprite.load(m_pDisplayDevice, m_pFileSystem, "highscores_ok.tga");
	dlg.m_clearAllSprite.load(m_pDisplayDevice, m_pFileSystem, "highscores_clearall.tga");
	dlg.m_okLitSprite.load(m_pDisplayDevice, m_pFileSystem, "highscores_ok_lit.tga");
	dlg.m_clearAllLitSprite.load(m_pDisplayDevice, m_pFileSystem, "highscores_clearall_lit.tga");
	dlg.m_background.load(m_pDisplayDevice, m_pFileSystem, "highscores.jpg");
	dlg.setPosition(s_dialogX, s_dialogY);
	dlg.setBackground(&dlg.m_background);
	dlg.m_okButton.setSprites(&dlg.m_okSprite, &dlg.m_okLitSprite, nullptr);
	dlg.m_okButton.setPosition(290, 378);
	dlg.m_clearAllButton.setSprites(&dlg.m_clearAllSprite, &dlg.m_clearAllLitSprite, nullptr);
	dlg.m_clearAllButton.setPosition(60, 378);
	dlg.addItem(&dlg.m_okButton);
	dlg.addItem(&dlg.m_clearAllButton);
	for (int j = 0; j < TBHighScoresDialog::ROWS; ++j) {
		dlg.addItem(&dlg.m_nameLines[j]);
		dlg.addItem(&dlg.m_scoreLines[j]);
		dlg.addItem(&dlg.m_levelLines[j]);
	}
	s_fillHighScores(dlg, m_highScores, m_font);
	while (dlg.runModal(this, m_pDisplayDevice, &m_eventQueue, 0, this) == intptr_t(&dlg.m_clearAllButton)) {
		m_beginPause();
		m_stopAlarm();
		int answer = m_messageBox(-1, -1, 0, "highscores_areyousure.jpg", "highscores_areyousure_yes.tga",
								  "highscores_areyousure_yes_lit.tga", "highscores_areyousure_no.tga",
								  "highscores_areyousure_no_lit.tga");
		if (answer == MBR_OK) {
			m_loadHighScores(true);
			s_fillHighScores(dlg, m_highScores, m_font);
			m_saveHighScores();
		}
		m_playGuiClick();
		m_endPause();
	}
	dlg.m_background.unload();
	dlg.m_okSprite.unload();
	dlg.m_clearAllSprite.unload();
	dlg.m_okLitSprite.unload();
	dlg.m_clearAllLitSprite.unload();
	dlg.removeAllItems();
	m_endPause();
}

void Zorbin::m_showOptions() {
	TBOptionsDialog dlg;
	m_beginPause();
	m_stopAlarm();
	dlg.m_build(m_pDisplayDevice, m_pFileSystem, &m_settings);
	int wasFullscreen = m_settings.m_fullscreen;
	dlg.runModal(this, m_pDisplayDevice, &m_eventQueue, 0, this);
	dlg.m_release();
	// The display switches only now that the dialog is off the screen.
	if (m_settings.m_fullscreen != wasFullscreen) {
		m_settings.m_fullscreen = wasFullscreen;
		toggleFullscreen();
	}
	m_saveSettings();
	m_endPause();
}
