// Zorbin: the per-frame update: the game clock, the animations, the level
// timer with its alarm, and the walk through the game states.
#include "game/Zorbin.h"

#include "engine/core/Messages.h"
#include "engine/core/Time.h"
#include "game/ZBGameState.h"
#include "game/ZBTileTypes.h"
#include "game/ZorbinRules.h"

namespace {
// An idle frame is stretched to at least this many milliseconds.
const int   IDLE_FRAME_MS = 5;
const int   LEVEL_DONE_MS = 512;
const int   BONUS_MS = 2000;
const int   LEVEL_INTRO_MS = 3000;
const int   BONUS_TICK_MS = 60;
const int   EARLY_LEVELS = 3; // their time bonus is a share of 3000
const int   EARLY_BONUS = 3000;
const float ALARM_SECONDS = 10.0f;

// The alarm grows from 127 at 10 s left to 254 near 0.
int s_alarmVolume(long double t) {
	// At 10 s left this gives 127. At 5 s, (1 - 0.5) * 0.5 + 0.5 = 0.75, and 0.75 * 255 = 191.25,
	// which truncates to 191.
	const long double v = ((1.0L - 0.1f * t) * 0.5f + 0.5f) * 255.0f;
	return zbSaturateInt32(v);
}

void s_enterState(Zorbin& game, int state, int ms) {
	game.m_state = state;
	// m_animLength keeps the full duration while m_animLeft counts down. A duration of 0 makes
	// done true on the next frame.
	game.m_animLeft = game.m_animLength = ms;
}

// The argument is the 0-based index after m_nextLevel. The listed levels open on an information
// screen that waits for the player; all other levels get the timed intro.
int s_infoScreenBefore(int levelIndex) {
	switch (levelIndex) {
		case 1: return GS_INFO_HINT;
		case 2: return GS_INFO_BLACKJELLYBEAN;
		case 5: return GS_INFO_RED;
		case 6: return GS_INFO_WILDCARD;
		case 9: return GS_INFO_GREEN;
		case 13: return GS_INFO_BLUE;
		default: return GS_LEVEL_INTRO;
	}
}

// Points per second left, times the level number; never below 0.
int32_t s_bonusForTime(const Zorbin& game, int tileScore) {
	// With a tile score of 10, 4.5 s left and levelIndex 3, the bonus is 10 * 4.5 * 4 = 180; any
	// fraction is dropped.
	const long double bonus =
			static_cast<long double>(tileScore) * game.m_timeLeft * (static_cast<long double>(game.m_levelIndex) + 1);
	return zbSaturateBonus(bonus);
}

void s_gameOver(Zorbin& game) {
	game.m_stopAlarm();
	game.m_playSound("gameover.ogg", 128, 0, 0);
	game.m_showGameOver();
	// A rank of 0 or more means the score beats a stored entry, so the player is asked for a name
	// before the start screen.
	if (game.m_getHighScoreRank() >= 0) {
		game.m_enterName();
	}
	s_enterState(game, GS_INFO_START, 0);
}

void s_finishLevel(Zorbin& game) {
	// The comparison is done in 64 bits so that levelIndex + 1 cannot overflow. The start-bonus
	// screen appears only on the level the game began at, and only while a bonus is pending.
	if (game.m_settings.m_startLevel == static_cast<int64_t>(game.m_levelIndex) + 1 && game.m_pendingStartBonus != 0) {
		s_enterState(game, GS_START_BONUS, BONUS_MS);
		game.m_startBonusShown = zbStartBonus(game.m_levels, Zorbin::LEVEL_COUNT, game.m_settings.m_startLevel);
	} else {
		s_enterState(game, GS_TIME_BONUS, BONUS_MS);
		if (game.m_levelIndex >= 0 && game.m_levelIndex < EARLY_LEVELS) {
			const long double share =
					game.m_timeLimit != 0.0f ? static_cast<long double>(game.m_timeLeft) / game.m_timeLimit : 0.0L;
			// With a 30 s limit and 12 s left, the bonus is 0.4 * 3000 = 1200. A zero limit gives
			// 0 instead of a division by zero.
			game.m_timeBonus = zbSaturateBonus(share * EARLY_BONUS);
		} else {
			game.m_timeBonus = s_bonusForTime(game, getTileScore(TT_ORANGE));
		}
	}
	game.m_invalidateRect(game.m_arenaRect);
}

void s_updatePlaying(Zorbin& game, int32_t elapsedMs, bool& wildcard) {
	game.m_resolveBoard(wildcard);
	if (game.m_settings.m_didTutorial == 0) {
		return; // the tutorial is untimed
	}
	const long double t = static_cast<long double>(game.m_timeLeft) - static_cast<long double>(elapsedMs) * 0.001f;
	game.m_timeLeft = static_cast<float>(t);
	// Running out of time ends the game only if the state is still GS_PLAYING once m_resolveBoard
	// has run.
	if (game.m_state == GS_PLAYING && t <= 0) {
		s_gameOver(game);
	}
	// At exactly 10 s left the alarm is left as it was.
	if (t > 0 && t < ALARM_SECONDS) {
		game.m_startAlarm(s_alarmVolume(t));
	} else if (t > ALARM_SECONDS) {
		game.m_stopAlarm();
	}
}

}

KyTime Zorbin::s_lastBonusClick;

bool Zorbin::m_update() {
	if (m_isPaused()) {
		return m_state != GS_QUIT;
	}
	// A zero time marks the first update; without this step, h would span the clock's whole count
	// so far.
	if (m_lastUpdate.getTime64() == 0) {
		debugTrace("Initializing last update time: %d\n", static_cast<int>(m_now.getLow()));
		m_lastUpdate = m_now;
	}
	int32_t h = static_cast<int32_t>(KyTime::difference32(m_now, m_lastUpdate));
	// An idle frame sleeps out the rest of 5 ms. A time jump of 2^31 ms or
	// more reads as a negative h: no sleep of weeks for it.
	if (h >= 0 && h <= 4 && m_animLeft == 0) {
		delayMs(static_cast<uint32_t>(IDLE_FRAME_MS - h));
	}
	if (h < 0) {
		// A negative h is counted as 1 ms, so the timers still move forward.
		h = 1;
	}
	m_lastUpdate = m_now;
	m_animLeft -= h;
	m_updateScorePopups(h);
	m_board.m_tickAnimations(*this, h);
	m_updateTimer();
	// Clamped so that m_animLeft never stays negative and done becomes true on the frame the time
	// runs out.
	if (m_animLeft <= 0) {
		m_animLeft = m_animLength = 0;
	}
	const bool done = m_animLeft == 0;

	bool wildcard = false;
	switch (m_state) {
		case GS_PLAYING: s_updatePlaying(*this, h, wildcard); break;
		case GS_SLIDING:
			m_invalidateSlide();
			if (done) {
				m_resolveBoard(wildcard);
			}
			break;
		case GS_BURSTING:
			if (done) {
				if (m_burstsToGo > 0) {
					m_resolveBoard(wildcard);
				} else {
					m_state = GS_LEVEL_DONE;
					m_animLength = m_animLeft = LEVEL_DONE_MS;
					m_board.m_explodeAll();
					m_stopAlarm();
					m_playSound("levelup.ogg", 128, 0, 0);
					m_invalidateRect(m_arenaRect);
				}
			}
			break;
		case GS_REFILLING:
			m_invalidateRect(m_arenaRect);
			if (done) {
				m_resolveBoard(wildcard);
			}
			break;
		case GS_LEVEL_DONE:
			if (done) {
				s_finishLevel(*this);
			}
			break;
		case GS_START_BONUS:
			if (done) {
				// The tile just past the level row's m_colourOffset sets the points per second for
				// this bonus.
				const int firstCandy = zbLevelRow(m_levels, LEVEL_COUNT, m_levelIndex).m_colourOffset + 1;
				m_timeBonus = s_bonusForTime(*this, getTileScore(firstCandy));
				s_enterState(*this, GS_TIME_BONUS, BONUS_MS);
				m_invalidateRect(m_arenaRect);
			}
			break;
		case GS_TIME_BONUS:
			if (!done) {
				// While the bonus is counting, the click plays at most once every 60 ms.
				if (KyTime::difference(m_now, s_lastBonusClick) > BONUS_TICK_MS) {
					m_invalidateRect(s_bonusRect);
					m_playSound("click.wav", 128, 0, 0);
					s_lastBonusClick = m_now;
				}
			} else {
				// Both bonuses are added with saturation, so the score stops at 2^32 - 1. The
				// pending start bonus is cleared so it is paid only once.
				m_score = zbAddToScore(m_score, m_timeBonus);
				for (ZBScorePopup& popup : m_popups) {
					popup = ZBScorePopup();
				}
				s_enterState(*this, GS_BONUS_SHOWN, BONUS_MS);
				m_score = zbAddToScore(m_score, m_pendingStartBonus);
				m_pendingStartBonus = 0;
				m_invalidateRect(s_bonusRect);
				m_invalidateRect(s_scoreRect);
				m_invalidateRect(s_toGoRect);
			}
			break;
		case GS_BONUS_SHOWN:
			if (done) {
				m_nextLevel();
				s_enterState(*this, s_infoScreenBefore(m_levelIndex), 0);
				if (m_state == GS_LEVEL_INTRO) {
					// Only the intro is timed; the information screens keep a time of 0 and wait
					// for the player.
					m_animLeft = m_animLength = LEVEL_INTRO_MS;
				}
				m_invalidateRect(m_arenaRect);
			}
			break;
		case GS_LEVEL_INTRO:
			if (done) {
				s_enterState(*this, GS_PLAYING, 0);
				m_invalidateRect(m_arenaRect);
			}
			break;
		// Returning false ends the game; a paused game reports the same in the check at the top.
		case GS_QUIT: return false;
		default:
			// The information screens wait for the player; other values do nothing.
			break;
	}
	// The sound plays once per frame, however many moves in the frame set the flag.
	if (wildcard) {
		m_playSound("candycane.ogg", 128, 0, 0);
	}
	return true;
}
