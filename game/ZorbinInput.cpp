// Zorbin: the game's share of the events: moves, the game clock and the
// per-frame update, keys with the level jump and the hidden debug keys.
#include "game/Zorbin.h"

#include "engine/core/Messages.h"
#include "engine/input/KeyCodes.h"
#include "game/ZBGameState.h"

#include <climits>

namespace {
const int64_t CLICK_GUARD_MS = 32; // a press this soon after the focus returns is the focusing click
const float   DEBUG_TIME_STEP = 10.0f;

// The shifted digit row of a US keyboard, "0" to "9".
const char s_shiftedDigits[] = ")!@#$%^&*(";
}

// Returns 0 for every event but a timestamp or a quit; for those two it moves the game clock and
// returns 1 when m_update returns false.
uint8_t Zorbin::m_handleEvent(HEvent* event) {
	switch (event->type) {
		case ET_QUIT: m_quit(); break;
		case ET_TOGGLE_FULLSCREEN: toggleFullscreen(); break;
		case ET_ACTIVATE:
			// Only an activation (non-zero data) records its time, so a focusing click can be told
			// apart; losing the focus changes nothing.
			if (event->data != 0) {
				m_activationTime = event->time;
			}
			break;
		case ET_KEYUP:
			// Releasing the left button ends the drag, so later mouse moves stop sliding tiles.
			if (event->key == KC_LBUTTON) {
				m_dragging = false;
			} else {
				m_handleKeyUp(event);
			}
			break;
		case ET_KEYDOWN:
			if (event->key == KC_LBUTTON) {
				if (KyTime::difference(event->time, m_activationTime) > CLICK_GUARD_MS) {
					m_clickTile(event->x, event->y);
				}
			} else {
				m_handleKeyDown(event);
			}
			break;
		case ET_COMMAND:
			switch (event->data) {
				case 0: m_showHighScores(); break;
				case 1: m_showOptions(); break;
				case 2: m_restartGame(); break;
				default: break;
			}
			break;
		case ET_MOUSEMOVE: m_dragTile(event->x, event->y); break;
		case ET_TIMESTAMP:
			// The tutorial hand pulses with real time, so its rectangle is repainted on every
			// timestamp.
			if (m_settings.m_didTutorial == 0) {
				HRect hand;
				if (m_getTutorialHandRect(hand)) {
					m_invalidateRect(hand);
				}
			}
			break;
		case ET_PASTE:
		case ET_PAINT:
		case ET_WINDOW_MINIMIZED: break;
		default: debugPrint("Unknown event type"); break;
	}
	if (event->type != ET_TIMESTAMP && event->type != ET_QUIT) {
		return 0;
	}
	// The game clock: event time less the time spent paused, never backwards.
	m_now = event->time;
	const KyTime paused = m_getPausedTime();
	// Paused time is taken off only once at least that much has passed since the last update:
	// event time 5000, last update 4000 and paused 300 give 4700, while paused 1500 leaves 5000.
	if (paused.getTime64() != 0) {
		if (KyTime::difference(event->time, m_lastUpdate) >= static_cast<int64_t>(paused.getTime64())) {
			m_now = KyTime::differenceTime(event->time, paused);
		}
		if (m_now.getTime64() < m_lastUpdate.getTime64()) {
			m_now = m_lastUpdate;
		}
	}
	return m_update() ? 0 : 1;
}

void Zorbin::m_handleKeyDown(HEvent* event) {
	switch (event->key) {
		case KC_LEFT: handleArrowKey(ARROW_LEFT); return;
		case KC_UP: handleArrowKey(ARROW_UP); return;
		case KC_RIGHT: handleArrowKey(ARROW_RIGHT); return;
		case KC_DOWN: handleArrowKey(ARROW_DOWN); return;
		default: break;
	}
	const char c = static_cast<char>(event->character);
	// A backspace sets the sequence to 1 and a 'q' then raises it to 2; a backspace at 2 toggles
	// debug mode and resets the sequence to 0.
	if (c == '\b') {
		if (m_debugSequence == 2) {
			m_debugMode = !m_debugMode;
			m_debugSequence = 0;
			return;
		}
		m_debugSequence = 1;
	} else if (c == 'q' && m_debugSequence == 1) {
		m_debugSequence = 2;
	}
	if (m_debugMode) {
		if (c == 's') {
			m_destroyAudioDevice();
			m_createAudioDevice(m_pFileSystem, 2, 16, 22050);
			m_loadSounds(false);
			m_playThemeMusic(true);
		}
		if (c == '-') {
			m_timeLeft -= DEBUG_TIME_STEP;
		}
		if (c == '=') {
			m_timeLeft += DEBUG_TIME_STEP;
		}
		if (c == 'v') {
			toggleFullscreen();
		}
	}
	if (m_state >= GS_INFO_START && m_state <= GS_INFO_BLUE && c == '\r') {
		m_leaveInfoScreen();
		m_invalidateRect(m_arenaRect);
	}
	// One slot stays free for the terminator, so at most LEVEL_DIGITS_SIZE - 1 digits are
	// collected.
	if (m_levelDigitCount >= LEVEL_DIGITS_SIZE - 1) {
		return;
	}
	for (int digit = 0; digit < 10; ++digit) {
		if (c == s_shiftedDigits[digit]) {
			m_levelDigits[m_levelDigitCount++] = static_cast<char>('0' + digit);
			m_levelDigits[m_levelDigitCount] = '\0';
			return;
		}
	}
}

void Zorbin::m_handleKeyUp(HEvent* event) {
	// The digits typed with shift held are acted on only when shift is released during play.
	if (event->key != KC_SHIFT || m_state != GS_PLAYING || m_levelDigitCount == 0) {
		return;
	}
	if (m_debugMode) {
		// Accumulated in 64 bits and capped at INT_MAX, so "12" starts level 12 and an overlong
		// string stays in range.
		int64_t level = 0;
		for (int i = 0; i < m_levelDigitCount; ++i) {
			level = level * 10 + (m_levelDigits[i] - '0');
			if (level > INT_MAX) {
				level = INT_MAX;
				break;
			}
		}
		m_startGame(static_cast<int>(level));
	}
	// The digits are cleared even outside debug mode, so a jump can't carry over.
	m_levelDigitCount = 0;
	m_levelDigits[0] = '\0';
}
