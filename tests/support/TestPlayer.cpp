/*
 * Plays the game for tests by reading the board model and posting input events through a
 * GameDriver. act flushes planned events that are due and waits out a delay that restarts on every
 * state change. It then either confirms an information screen with Enter, or picks a cell from the
 * tutorial table or chooseMove and plans that cell's input with inputFor. Planned events wait in
 * m_pending until their time, so a release follows its press by holdMs.
 */
#include "tests/support/TestPlayer.h"

#include "engine/input/KeyCodes.h"
#include "game/ZBBoard.h"
#include "game/ZBGameState.h"
#include "game/Zorbin.h"
#include "tests/support/GameDriver.h"

namespace {
// A cell's centre is BOARD_LEFT + CELL_PITCH * x + 21 and BOARD_TOP + CELL_PITCH * y + 21, so cell
// (2, 1) is clicked at (212, 164).
const int BOARD_LEFT = 107;
const int BOARD_TOP = 101;
const int CELL_PITCH = 42;

// The cells the tutorial's steps ask for, (column, row).
const int s_tutorialCells[5][2] = { { 1, 0 }, { 2, 0 }, { 3, 0 }, { 3, 1 }, { 0, 1 } };

struct Slide {
	int x;
	int y;
};

// Every cell the blank can slide to now.
std::vector<Slide> s_slides(const ZBBoard& board) {
	std::vector<Slide> slides;
	for (int i = 0; i < ZBBoard::SIZE; ++i) {
		if (i != board.m_blankX && board.m_canMove(i, board.m_blankY) == ZBBoard::MOVE_OK) {
			slides.push_back({ i, board.m_blankY });
		}
		if (i != board.m_blankY && board.m_canMove(board.m_blankX, i) == ZBBoard::MOVE_OK) {
			slides.push_back({ board.m_blankX, i });
		}
	}
	return slides;
}

// True when some sequence of at most depth slides from board completes a line.
bool s_lineWithin(const ZBBoard& board, int depth) {
	// Each level copies the board once per slide, so the work grows as the number of slides raised
	// to depth.
	if (depth <= 0) {
		return false;
	}
	for (const Slide& s : s_slides(board)) {
		ZBBoard next = board;
		int     bx;
		int     by;
		next.m_moveTile(s.x, s.y, bx, by);
		if (!next.m_hasNoMatches() || s_lineWithin(next, depth - 1)) {
			return true;
		}
	}
	return false;
}
}

TestPlayer::TestPlayer(Input input) : TestPlayer(input, Pace()) {
}

TestPlayer::TestPlayer(Input input, const Pace& pace)
	: m_input(input), m_pace(pace), m_random(12345), m_nextAt(0), m_moves(0), m_lastState(-1) {
}

bool TestPlayer::chooseMove(const ZBBoard& board, int& x, int& y, int depth) {
	const std::vector<Slide> slides = s_slides(board);
	if (slides.empty()) {
		return false;
	}
	// Iterative deepening: d = 1 accepts only a slide that completes a line at once, and d = 2
	// also one that allows a line on the next slide. The shortest sequence wins; within one depth,
	// the first slide in s_slides order wins.
	for (int d = 1; d <= depth; ++d) {
		for (const Slide& s : slides) {
			ZBBoard next = board;
			int     bx;
			int     by;
			next.m_moveTile(s.x, s.y, bx, by);
			if (!next.m_hasNoMatches() || s_lineWithin(next, d - 1)) {
				x = s.x;
				y = s.y;
				return true;
			}
		}
	}
	// This is one step of a 32-bit linear congruential sequence that wraps on overflow and starts
	// from the constructor's fixed seed. Runs that reach this point in the same order therefore
	// pick the same slides. The higher bits choose the index.
	m_random = m_random * 1103515245u + 12345u;
	const Slide& s = slides[(m_random >> 16) % slides.size()];
	x = s.x;
	y = s.y;
	return true;
}

std::vector<HEvent> TestPlayer::inputFor(const Zorbin& game, int x, int y, uint64_t atMs) const {
	std::vector<HEvent> events;
	// Until the tutorial is done the player clicks, whatever m_input says.
	const bool          tutorial = game.m_settings.m_didTutorial == 0;
	if (m_input == MOUSE || tutorial) {
		const int px = BOARD_LEFT + CELL_PITCH * x + CELL_PITCH / 2;
		const int py = BOARD_TOP + CELL_PITCH * y + CELL_PITCH / 2;
		events.push_back(demo::move(atMs, px, py));
		events.push_back(demo::press(atMs, px, py));
		events.push_back(demo::release(atMs + m_pace.holdMs, px, py));
		return events;
	}
	// One cell per key: the blank travels one step toward the target.
	const int bx = game.m_board.m_blankX;
	const int by = game.m_board.m_blankY;
	// The horizontal difference comes first: target (3, 0) with the blank at (1, 2) gives
	// KC_RIGHT. Only one key is planned, and the next decision starts from the board that results.
	int       key = x < bx ? KC_LEFT : x > bx ? KC_RIGHT : y < by ? KC_UP : KC_DOWN;
	if (game.m_settings.m_keyboardMovesSpace == 0) {
		// The arrow then names where the candy goes: the opposite way.
		key = key == KC_LEFT ? KC_RIGHT : key == KC_RIGHT ? KC_LEFT : key == KC_UP ? KC_DOWN : KC_UP;
	}
	events.push_back(demo::keyDown(atMs, key));
	events.push_back(demo::keyUp(atMs + m_pace.holdMs, key));
	return events;
}

bool TestPlayer::m_settled(const Zorbin& game) const {
	return game.m_state == GS_PLAYING && !game.m_bPaused;
}

bool TestPlayer::act(GameDriver& driver, uint64_t nowMs) {
	const Zorbin& game = driver.game();
	// Finish what a person already started (a release after its press).
	while (!m_pending.empty() && m_pending.front().time.getTime64() <= nowMs) {
		driver.post(m_pending.front());
		m_pending.erase(m_pending.begin());
	}
	if (!m_pending.empty()) {
		return true;
	}
	if (m_stop && m_stop(game)) {
		driver.post(demo::quit(nowMs));
		return false;
	}
	const int state = game.m_state;
	// A new state restarts the delay: readMs on information screens, thinkMs in every other state.
	if (state != m_lastState) {
		m_lastState = state;
		m_nextAt = nowMs + (state >= GS_INFO_START && state <= GS_INFO_BLUE ? m_pace.readMs : m_pace.thinkMs);
	}
	if (nowMs < m_nextAt) {
		return true;
	}
	if (state >= GS_INFO_START && state <= GS_INFO_BLUE) {
		m_pending.push_back(demo::keyDown(nowMs, KC_RETURN, '\r'));
		m_pending.push_back(demo::keyUp(nowMs + m_pace.holdMs, KC_RETURN, '\r'));
		m_nextAt = nowMs + m_pace.readMs;
	} else if (m_settled(game)) {
		int       x = 0;
		int       y = 0;
		const int step = game.m_tutorialStep;
		if (game.m_settings.m_didTutorial == 0 && step >= 0 && step <= 4) {
			x = s_tutorialCells[step][0];
			y = s_tutorialCells[step][1];
		} else if (!chooseMove(game.m_board, x, y)) {
			// With no legal slide, m_nextAt stays where it is, so the next call tries again at
			// once.
			return true;
		}
		m_pending = inputFor(game, x, y, nowMs);
		++m_moves;
		m_nextAt = nowMs + m_pace.thinkMs;
	}
	while (!m_pending.empty() && m_pending.front().time.getTime64() <= nowMs) {
		driver.post(m_pending.front());
		m_pending.erase(m_pending.begin());
	}
	return true;
}
