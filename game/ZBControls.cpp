// ZBControls: what each side-panel button does and when it draws.
#include "game/ZBControls.h"

#include "engine/input/Event.h"
#include "ui/QVControlDelegate.h"
#include "game/Zorbin.h"

namespace {

// The base state machine runs first (highlight, press and capture); a
// control acts only on the press itself.
bool s_pressed(UIControl* control, const HEvent& event) {
	control->UIControl::handleEvent(event);
	return control->isMouseDown(event);
}

bool s_didTutorial() {
	return g_game.m_settings.m_didTutorial != 0;
}

bool s_onInfoScreen() {
	return g_game.m_state >= GS_INFO_START && g_game.m_state <= GS_INFO_BLUE;
}

// A press while the action is allowed ends a drag on the board, clicks and
// acts.
bool s_act(UIControl* control, const HEvent& event, bool allowed, void (Zorbin::*action)()) {
	if (!s_pressed(control, event) || !allowed) {
		return false;
	}
	g_game.m_dragging = false;
	g_game.m_playGuiClick();
	(g_game.*action)();
	return true;
}

} // namespace

// Acts on every info screen, also while paused, though it is drawn only
// while not paused.
bool ZBClickToStartControl::handleEvent(const HEvent& event) {
	if (!s_pressed(this, event) || !s_onInfoScreen()) {
		return false;
	}
	g_game.m_sprites[Zorbin::getInfoSprite(g_game.m_state)].unload();
	g_game.m_playGuiClick();
	g_game.m_leaveInfoScreen();
	g_game.m_invalidateAll();
	return true;
}

void ZBClickToStartControl::draw(const HRect& clip) {
	if (s_onInfoScreen() && !g_game.m_bPaused) {
		UIControl::draw(clip);
	}
}

ZBPauseResumeControl::ZBPauseResumeControl(UIControlDelegate* delegate)
	: UIControl(delegate), m_pPauseSprite(nullptr), m_pPauseLitSprite(nullptr), m_pResumeSprite(nullptr),
	  m_pResumeLitSprite(nullptr) {
}

void ZBPauseResumeControl::setPauseSprites(QVSprite* normal, QVSprite* lit) {
	m_pPauseSprite = normal;
	m_pPauseLitSprite = lit;
}

void ZBPauseResumeControl::setResumeSprites(QVSprite* normal, QVSprite* lit) {
	m_pResumeSprite = normal;
	m_pResumeLitSprite = lit;
}

void ZBPauseResumeControl::applyIconRule() {
	QVControlDelegate* delegate = static_cast<QVControlDelegate*>(getDelegate());
	if (g_game.m_bPaused) {
		delegate->setSprites(m_pResumeSprite, m_pResumeLitSprite, nullptr, m_pResumeLitSprite);
	} else if (g_game.m_isBoardInPlay()) {
		delegate->setSprites(m_pPauseSprite, m_pPauseLitSprite, nullptr, m_pPauseLitSprite);
	}
}

bool ZBPauseResumeControl::handleEvent(const HEvent& event) {
	if (s_pressed(this, event) && s_didTutorial() && (g_game.m_bPaused || g_game.m_isBoardInPlay())) {
		g_game.m_playGuiClick();
		g_game.m_setPaused(!g_game.m_bPaused);
		applyIconRule();
		g_game.m_invalidateAll();
		return true;
	}
	applyIconRule();
	return false;
}

void ZBPauseResumeControl::draw(const HRect& clip) {
	if (s_didTutorial()) {
		UIControl::draw(clip);
	}
}

// Any press on it ends a drag on the board, also one that does nothing else.
bool ZBRestartControl::handleEvent(const HEvent& event) {
	if (!s_pressed(this, event)) {
		return false;
	}
	g_game.m_dragging = false;
	if (!g_game.m_isGameInProgress() || !s_didTutorial()) {
		return false;
	}
	g_game.m_playGuiClick();
	g_game.m_restartGame();
	return true;
}

void ZBRestartControl::draw(const HRect& clip) {
	if (g_game.m_state != GS_INFO_START && s_didTutorial()) {
		UIControl::draw(clip);
	}
}

bool ZBPartnerControl::handleEvent(const HEvent& event) {
	return s_act(this, event, !g_game.m_linksDisabled, &Zorbin::m_openPartnerPage);
}

bool ZBOptionsControl::handleEvent(const HEvent& event) {
	return s_act(this, event, s_didTutorial(), &Zorbin::m_showOptions);
}

void ZBOptionsControl::draw(const HRect& clip) {
	if (s_didTutorial()) {
		UIControl::draw(clip);
	}
}

bool ZBHighScoresControl::handleEvent(const HEvent& event) {
	return s_act(this, event, s_didTutorial(), &Zorbin::m_showHighScores);
}

void ZBHighScoresControl::draw(const HRect& clip) {
	if (s_didTutorial()) {
		UIControl::draw(clip);
	}
}

// Resumes first, so that the pause clock is balanced when the game ends.
bool ZBExitControl::handleEvent(const HEvent& event) {
	if (!s_pressed(this, event)) {
		return false;
	}
	g_game.m_setPaused(false);
	g_game.m_dragging = false;
	g_game.m_playGuiClick();
	g_game.m_quit();
	return true;
}

void ZBExitControl::draw(const HRect& clip) {
	UIControl::draw(clip);
}

bool ZBLogoControl::handleEvent(const HEvent& event) {
	return s_act(this, event, !g_game.m_linksDisabled, &Zorbin::m_openMakerPage);
}

void ZBLogoControl::draw(const HRect& clip) {
	UIControl::draw(clip);
}
