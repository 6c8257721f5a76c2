// Zorbin: the level table, moves on the board, the verdict of the board after
// each animation, and starting, advancing and leaving a game.
#include "game/Zorbin.h"

#include "engine/core/Messages.h"
#include "game/ZBBoardLayout.h"
#include "game/ZBGameState.h"
#include "game/ZBTileTypes.h"
#include "game/ZorbinRules.h"

namespace {
const int   SLIDE_MS = 64;
const int   TUTORIAL_SLIDE_MS = 512;
const int   BURST_MS = 256;
const int   REFILL_MS = 128;
const int   POPUP_MS = 2000;
const int   INTRO_AFTER_INFO_MS = 1000;
const float POPUP_RISE = -200.0f; // pixels per second squared

// The cells the tutorial's five steps ask for, (column, row).
const int s_tutorialCells[5][2] = { { 1, 0 }, { 2, 0 }, { 3, 0 }, { 3, 1 }, { 0, 1 } };

// burstsNeeded, secondsAdded, colours, colourOffset, blackJellyBeans,
// timeLimitSeconds, startBonus; level = row + 1.
const ZBLevelInfo s_levelTable[Zorbin::LEVEL_COUNT] = {
	{ 2, 5, 3, 0, 0, 30000, 0 }, { 3, 4, 3, 0, 0, 600, 0 },     { 5, 4, 3, 0, 1, 480, 0 }, { 6, 4, 3, 0, 2, 300, 0 },
	{ 7, 4, 3, 0, 3, 120, 0 },   { 8, 3, 4, 0, 0, 60, 25000 },  { 8, 3, 4, 0, 1, 60, 0 },  { 8, 3, 4, 0, 2, 60, 0 },
	{ 8, 4, 4, 0, 3, 60, 0 },    { 8, 1, 5, 0, 0, 60, 75000 },  { 8, 2, 5, 0, 1, 60, 0 },  { 8, 3, 5, 0, 2, 60, 0 },
	{ 8, 4, 5, 0, 3, 60, 0 },    { 8, 1, 6, 0, 0, 60, 175000 }, { 8, 2, 6, 0, 1, 60, 0 },  { 8, 3, 6, 0, 2, 60, 0 },
	{ 8, 4, 6, 0, 3, 60, 0 },    { 8, 3, 6, 1, 3, 60, 300000 }, { 8, 2, 6, 1, 3, 60, 0 },  { 8, 2, 6, 1, 3, 58, 0 },
	{ 8, 2, 6, 2, 3, 56, 0 },    { 8, 2, 6, 2, 3, 54, 500000 }, { 8, 2, 6, 2, 3, 52, 0 },  { 8, 2, 6, 3, 3, 50, 0 },
	{ 8, 2, 6, 3, 3, 48, 0 },    { 8, 2, 6, 3, 3, 46, 0 },      { 8, 1, 6, 4, 3, 52, 0 },  { 8, 1, 6, 4, 3, 50, 0 },
	{ 8, 1, 6, 4, 3, 48, 0 },    { 8, 1, 6, 5, 3, 46, 0 },      { 8, 1, 6, 5, 3, 44, 0 },  { 8, 1, 6, 5, 3, 42, 0 },
	{ 8, 0, 6, 6, 3, 46, 0 },    { 8, 0, 6, 6, 3, 44, 0 },      { 8, 0, 6, 6, 3, 42, 0 },  { 8, 0, 6, 7, 3, 40, 0 },
	{ 8, 0, 6, 7, 3, 38, 0 },    { 8, 0, 6, 7, 3, 36, 0 },
};

// A cell from a screen coordinate: rounded down, so a point left of or above
// the first cell gives -1 (or less), which the board rejects.
int s_cellOf(int pixel, int origin) {
	const int offset = pixel - origin;
	return offset >= 0 ? offset / CELL_PITCH : -((-offset + CELL_PITCH - 1) / CELL_PITCH);
}

// The slide a press or an arrow key asks for, and what the board says to it.
void s_slide(Zorbin& game, int column, int row) {
	switch (game.m_board.m_moveTile(column, row, game.m_lastBlank.x, game.m_lastBlank.y)) {
		case ZBBoard::MOVE_OK:
			game.m_animLeft = game.m_animLength = game.m_settings.m_didTutorial == 0 ? TUTORIAL_SLIDE_MS : SLIDE_MS;
			game.m_state = GS_SLIDING;
			game.m_playSound("click.wav", 128, 0, 0);
			break;
		case ZBBoard::MOVE_BLOCKED: game.m_playSound("blocked.ogg", 128, 0, 0); break;
		default: break;
	}
}
}

bool Zorbin::m_isGameInProgress() {
	return m_state != GS_INFO_START;
}

bool Zorbin::m_isBoardInPlay() {
	return m_state < GS_LEVEL_DONE || m_state > GS_START_BONUS;
}

void Zorbin::m_initLevels() {
	for (int i = 0; i < LEVEL_COUNT; ++i) {
		m_levels[i] = s_levelTable[i];
	}
}

void Zorbin::m_clickTile(int x, int y) {
	if (m_state == GS_QUIT || !m_arenaRect.containsPoint(x, y)) {
		return;
	}
	m_dragging = true;
	if (m_bPaused) {
		m_playGuiClick();
		m_setPaused(false);
		m_invalidateAll();
		return;
	}
	if (m_state != GS_PLAYING) {
		return;
	}
	m_clickPos.x = x;
	m_clickPos.y = y;
	const int column = s_cellOf(x, BOARD_X);
	const int row = s_cellOf(y, BOARD_Y);
	if (m_settings.m_didTutorial == 0 && m_tutorialStep <= 4) {
		const int* cell = s_tutorialCells[m_tutorialStep < 0 ? 0 : m_tutorialStep];
		if (column != cell[0] || row != cell[1]) {
			return;
		}
		m_invalidateAll();
		++m_tutorialStep;
	}
	s_slide(*this, column, row);
}

void Zorbin::m_dragTile(int x, int y) {
	if (m_dragging && m_state == GS_PLAYING && m_arenaRect.containsPoint(x, y)) {
		m_clickTile(x, y);
	}
}

void Zorbin::handleArrowKey(int code) {
	if (m_state != GS_PLAYING) {
		return;
	}
	int dx = 0;
	int dy = 0;
	switch (code) {
		case ARROW_DOWN: dy = CELL_PITCH; break;
		case ARROW_LEFT: dx = -CELL_PITCH; break;
		case ARROW_RIGHT: dx = CELL_PITCH; break;
		case ARROW_UP: dy = -CELL_PITCH; break;
		default: alert("Unhandled key in handleArrowKey"); break;
	}
	// Setting 1: the arrow names where the blank goes; 0: where the candy goes.
	if (m_settings.m_keyboardMovesSpace == 0) {
		dx = -dx;
		dy = -dy;
	}
	m_clickPos.x = BOARD_X + CELL_PITCH * m_board.m_blankX + dx;
	m_clickPos.y = BOARD_Y + CELL_PITCH * m_board.m_blankY + dy;
	s_slide(*this, s_cellOf(m_clickPos.x, BOARD_X), s_cellOf(m_clickPos.y, BOARD_Y));
}

void Zorbin::m_addScorePopup(int points) {
	for (ZBScorePopup& popup : m_popups) {
		if (popup.m_msLeft == 0) {
			popup.m_value = points;
			popup.m_x = popup.m_prevX = static_cast<float>(m_clickPos.x);
			popup.m_y = popup.m_prevY = static_cast<float>(m_clickPos.y);
			popup.m_vx = popup.m_vy = 0.0f;
			popup.m_ax = 0.0f;
			popup.m_ay = POPUP_RISE;
			popup.m_msLeft = POPUP_MS;
			return;
		}
	}
}

void Zorbin::m_resolveBoard(bool& wildcardEntered) {
	int  lines = 0;
	int  points = 0;
	bool bean = false;
	m_state = m_board.m_resolve(lines, points, wildcardEntered, bean);
	if (m_state == GS_REFILLING) {
		m_animLeft = m_animLength = REFILL_MS;
		// The refill moves every burst cell from the frame it starts in; its
		// own step repaints the arena only from the next frame on.
		m_invalidateArena();
	} else if (m_state == GS_BURSTING) {
		const int64_t earned = static_cast<int64_t>(points) * (static_cast<int64_t>(m_levelIndex) + 1);
		m_addScorePopup(zbSaturateInt32(earned));
		// The new pop-up is painted in this frame, before the pop-ups' own
		// update has marked it; an update of no time marks its whole box.
		m_updateScorePopups(0);
		m_animLeft = m_animLength = BURST_MS;
		const long double added = static_cast<long double>(m_timeLeft) +
				static_cast<long double>(lines) * static_cast<long double>(m_secondsPerBurst);
		const long double limit = m_timeLimit;
		m_timeLeft = static_cast<float>(added < limit ? added : limit);
		m_score = zbAddToScore(m_score, earned);
		m_invalidateRect(s_scoreRect);
		m_burstsToGo -= lines;
		m_invalidateRect(s_toGoRect);
		const char* burst = bean ? "bjbburst.ogg" : "burst.wav";
		if (m_burstsToGo == 1 && m_settings.m_didTutorial != 0) {
			m_playSound("onemoretogo.ogg", 128, 0, 0);
			m_playSound(burst, 64, 0, 0);
		} else {
			m_playSound(burst, 128, 0, 0);
		}
	}
}

void Zorbin::m_returnToStart() {
	m_animLeft = m_animLength = 0;
	m_state = GS_INFO_START;
	// A restart confirmed while paused must not leave the start screen frozen.
	m_setPaused(false);
}

void Zorbin::m_leaveInfoScreen() {
	if (m_state == GS_INFO_START) {
		m_startGame(m_settings.m_startLevel);
	}
	m_animLeft = m_animLength = INTRO_AFTER_INFO_MS;
	m_state = GS_LEVEL_INTRO;
}

void Zorbin::m_restartGame() {
	const bool allowedState =
			m_state == GS_PLAYING || m_bPaused || (m_state >= GS_INFO_HINT && m_state <= GS_INFO_BLUE);
	if (!m_isGameInProgress() || m_settings.m_didTutorial == 0 || !allowedState || !(m_timeLeft > 0.0f)) {
		return;
	}
	m_beginPause();
	m_stopAlarm();
	const int answer = m_messageBox(-1, -1, 0, "restart_areyousure.jpg", "restart_areyousure_OK.tga",
									"restart_areyousure_OK_lit.tga", "restart_areyousure_CANCEL.tga",
									"restart_areyousure_CANCEL_lit.tga");
	if (answer != MBR_NONE) {
		m_returnToStart();
	}
	m_playGuiClick();
	m_endPause();
}

void Zorbin::m_startGame(int startLevel) {
	m_levelIndex = startLevel < 1 ? -1 : startLevel - 2;
	m_score = 0;
	m_pendingStartBonus = startLevel == m_settings.m_startLevel ? zbStartBonus(m_levels, LEVEL_COUNT, startLevel) : 0;
	m_resetPausedTime();
	m_nextLevel();
}

void Zorbin::m_nextLevel() {
	// The typed jump can reach the largest level; it stays there.
	if (m_levelIndex < INT32_MAX) {
		++m_levelIndex;
	}
	if (hasCommandLineWord("-tutorial")) {
		m_settings.m_didTutorial = 0;
	}
	if (m_settings.m_didTutorial == 0 && m_levelIndex > 0) {
		m_unloadTutorialImages();
		m_settings.m_didTutorial = 1;
	}
	m_lastUpdate = KyTime();
	const ZBLevelInfo& row = zbLevelRow(m_levels, LEVEL_COUNT, m_levelIndex);
	m_timeLimit = m_timeLeft = static_cast<float>(row.m_timeLimitSeconds);
	m_burstsToGo = row.m_burstsNeeded;
	m_secondsPerBurst = row.m_secondsAdded;
	const bool tutorial = m_settings.m_didTutorial == 0;
	if (tutorial) {
		m_loadTutorialImages();
		m_tutorialStep = 0;
	}
	// Only a demo whose every event so far has the time 0 gets here with the
	// generator unseeded, and its all-zero state would draw one kind for
	// ever: the board could never start without a line. Such a demo gets a
	// fixed seed, so that it still replays the same way.
	if (!m_bRngSeeded) {
		m_rng.seed(1);
		m_bRngSeeded = true;
	}
	m_board.m_setup(row.m_colours, row.m_colourOffset, row.m_blackJellyBeans, tutorial);
	m_saveSettings();
	m_invalidateAll();
}
