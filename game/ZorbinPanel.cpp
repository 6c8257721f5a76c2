// The side panel: its eight buttons and the two web pages they open.
#include "ui/QVControlDelegate.h"
#include "game/ZBControls.h"
#include "game/Zorbin.h"

namespace {

// A new control at (x, y) over a delegate of its own; the lit picture is
// also the pressed one, and no control has a disabled picture.
template <class Control> Control* s_makeControl(int x, int y, QVSprite* normal, QVSprite* lit) {
	QVControlDelegate* delegate = new QVControlDelegate();
	Control*           control = new Control(delegate);
	control->setPosition(x, y);
	delegate->setSprites(normal, lit, nullptr, lit);
	return control;
}

} // namespace

void Zorbin::m_createFirstControls() {
	m_addControl(s_makeControl<ZBClickToStartControl>(114, 388, nullptr, &m_sprites[SPR_CLICK_TO_START_LIT]));
	ZBPauseResumeControl* pause =
			s_makeControl<ZBPauseResumeControl>(452, 315, &m_sprites[SPR_ICON_PAUSE], &m_sprites[SPR_ICON_PAUSE_LIT]);
	pause->setPauseSprites(&m_sprites[SPR_ICON_PAUSE], &m_sprites[SPR_ICON_PAUSE_LIT]);
	pause->applyIconRule();
	pause->setResumeSprites(&m_sprites[SPR_ICON_RESUME], &m_sprites[SPR_ICON_RESUME_LIT]);
	pause->applyIconRule();
	m_addControl(pause);
}

// The manager puts each new control first, so events and drawing reach
// them from the logo back to click-to-start.
void Zorbin::m_createControls() {
	m_createFirstControls();
	m_addControl(
			s_makeControl<ZBRestartControl>(470, 419, &m_sprites[SPR_ICON_RESTART], &m_sprites[SPR_ICON_RESTART_LIT]));
	if (m_sprites[SPR_PARTNER_LOGO].isLoaded()) {
		QVSprite* lit = m_linksDisabled ? &m_sprites[SPR_PARTNER_LOGO] : &m_sprites[SPR_PARTNER_LOGO_LIT];
		m_addControl(s_makeControl<ZBPartnerControl>(252, 442, &m_sprites[SPR_PARTNER_LOGO], lit));
	}
	m_addControl(
			s_makeControl<ZBOptionsControl>(473, 347, &m_sprites[SPR_ICON_OPTIONS], &m_sprites[SPR_ICON_OPTIONS_LIT]));
	m_addControl(s_makeControl<ZBHighScoresControl>(451, 375, &m_sprites[SPR_ICON_HIGHSCORES],
													&m_sprites[SPR_ICON_HIGHSCORES_LIT]));
	m_addControl(s_makeControl<ZBExitControl>(504, 445, &m_sprites[SPR_ICON_EXIT], &m_sprites[SPR_ICON_EXIT_LIT]));
	const bool dark = m_linksDisabled || m_isMakerLinkDisabled();
	m_addControl(s_makeControl<ZBLogoControl>(1, 443, &m_sprites[SPR_LOGO],
											  dark ? &m_sprites[SPR_LOGO] : &m_sprites[SPR_LOGO_LIT]));
}

// A browser cannot come up over a full-screen game: back to the window first.
void Zorbin::m_openPartnerPage() {
	if (m_settings.m_fullscreen != 0) {
		toggleFullscreen();
	}
	m_openPartnerURL(TX_PARTNER_URL, "Orvalis", "Tumblix");
}

void Zorbin::m_openMakerPage() {
	if (m_settings.m_fullscreen != 0) {
		toggleFullscreen();
	}
	if (!m_isMakerLinkDisabled()) {
		m_openURL(TX_COMPANY_URL);
	}
}
