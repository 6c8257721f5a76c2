// What the paint lays over the board: the HUD numbers with their digit
// pictures and commas, the state banners, the timer bar with its bite and
// blink, the score pop-ups and the tutorial with its pulsing hand; and the
// bookkeeping that marks the timer bar and the pop-ups dirty as they change.
#include "game/Zorbin.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/MathUtils.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Time.h"

namespace {
const int TIMER_X = 43;
const int TIMER_Y = 402;

const int DIGIT_STEP = 18;       // from one digit to the next
const int DIGIT_COMMA_STEP = 14; // from the third digit to its comma
const int COMMA_STEP = 13;       // from a comma to the digit before it
const int COMMA_DROP = 3;        // the comma's top below the digits'
const int POPUP_CELL_W = 18;     // the box the pop-ups assume per digit
const int POPUP_CELL_H = 23;

// Where the tutorial hand's top-left corner sits, tutorial steps 0 to 4.
const int s_handPos[5][2] = { { 100, 45 }, { 142, 45 }, { 184, 45 }, { 184, 87 }, { 58, 87 } };

void s_drawAlphaOver(QVSprite& sprite, const HRect& dst, const HRect& src) {
	sprite.drawBlended(dst, src, BLEND_ALPHA_OVER);
}

// A whole picture with its top-left at (x, y), clipped to clip.
void s_drawAt(QVSprite& sprite, int x, int y, const HRect& clip) {
	if (!sprite.isLoaded()) {
		return;
	}
	HRect src(0, 0, sprite.getWidth(), sprite.getHeight());
	HRect dst(x, y, x + src.x2, y + src.y2);
	if (dst.clipBlit(clip, dst, src) && !dst.isEmpty()) {
		s_drawAlphaOver(sprite, dst, src);
	}
}

// How far left of the right-most character's left edge the first
// character of a number of length characters starts.
int s_numberSpan(int length) {
	int span = 0;
	for (int count = 1; count < length; ++count) {
		span += count % 3 == 0 ? DIGIT_COMMA_STEP + COMMA_STEP : DIGIT_STEP;
	}
	return span;
}

// Left part of the pop-up box, left of its right-most digit's cell.
int s_popupWidth(int value) {
	const unsigned v = static_cast<unsigned>(value);
	int            w = 0;
	w += v > 9 ? 18 : 0;
	w += v > 99 ? 18 : 0;
	w += v > 999 ? 36 : 0;
	w += v > 9999 ? 18 : 0;
	w += v > 99999 ? 36 : 0;
	// Eight digits and more reach further than the box's steps count.
	if (v > 9999999) {
		char text[16];
		stringFormat(text, sizeof text, "%d", value);
		const int span = s_numberSpan(static_cast<int>(std::strlen(text)));
		w = span > w ? span : w;
	}
	return w;
}

HRect s_popupCover(int ax, int ay, int bx, int by, int width) {
	return HRect(std::min(ax, bx) - width, std::min(ay, by), std::max(ax, bx) + POPUP_CELL_W,
				 std::max(ay, by) + POPUP_CELL_H);
}

float s_ratio(float num, float den) {
	return den > 0.0f ? num / den : 0.0f;
}

float s_clamp01(float v) {
	return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; // NaN ends as 0
}
} // namespace

QVSprite* Zorbin::m_getDigitSprite(char c) {
	if (c >= '0' && c <= '9') {
		return &m_sprites[SPR_FONT_ZERO + (c - '0')];
	}
	return c == ',' ? &m_sprites[SPR_FONT_COMMA] : nullptr;
}

void Zorbin::m_drawNumber(const char* text, int x, int y, const HRect& clip) {
	int  pos = x;
	int  count = 0;
	int  i = static_cast<int>(std::strlen(text)) - 1;
	bool commaPending = false;
	while (i >= 0) {
		QVSprite* glyph;
		int       top;
		int       step;
		if (commaPending) {
			glyph = m_getDigitSprite(',');
			top = y + COMMA_DROP;
			step = COMMA_STEP;
			commaPending = false;
		} else {
			glyph = m_getDigitSprite(text[i]);
			top = y;
			--i;
			++count;
			step = DIGIT_STEP;
			if (count % 3 == 0) {
				step = DIGIT_COMMA_STEP;
				commaPending = true;
			}
		}
		if (glyph != nullptr) {
			s_drawAt(*glyph, pos, top, clip);
		}
		pos -= step;
	}
}

void Zorbin::m_drawHud(const HRect& rect) {
	char text[64];
	m_drawTimer(rect);
	if (rect.intersects(s_scoreRect)) {
		stringFormat(text, sizeof text, "%d", static_cast<int>(m_score));
		m_drawNumber(text, 595, 154, rect);
	}
	if (rect.intersects(s_levelRect)) {
		stringFormat(text, sizeof text, "%d", m_levelIndex + 1);
		m_drawNumber(text, 550, 211, rect);
	}
	if (rect.intersects(s_toGoRect)) {
		stringFormat(text, sizeof text, "%d", m_burstsToGo);
		m_drawNumber(text, 550, 267, rect);
	}

	const int arenaW = m_arenaRect.x2 - m_arenaRect.x1;
	const int arenaH = m_arenaRect.y2 - m_arenaRect.y1;
	if (m_state == GS_LEVEL_INTRO && !m_bPaused) {
		QVSprite& banner = m_sprites[SPR_LEVEL];
		s_drawAt(banner, 181, 172, rect);
		stringFormat(text, sizeof text, "%d", m_levelIndex + 1);
		const int chars = static_cast<int>(std::strlen(text));
		m_drawNumber(text, 181 + (banner.isLoaded() ? banner.getWidth() : 0) + DIGIT_STEP * chars, 172, rect);
	}
	if ((m_state == GS_TIME_BONUS || m_state == GS_BONUS_SHOWN) && !m_bPaused) {
		s_drawAt(m_sprites[SPR_TIME_BONUS], 151, 172, rect);
		int value = m_timeBonus;
		if (m_state == GS_TIME_BONUS) {
			// Counts up while the state runs.
			const float shown = 1.0f - s_ratio(static_cast<float>(m_animLeft), static_cast<float>(m_animLength));
			value = static_cast<int>(static_cast<float>(m_timeBonus) * shown);
		}
		stringFormat(text, sizeof text, "%d", value);
		const int chars = static_cast<int>(std::strlen(text));
		m_drawNumber(text, 23 + (arenaW + DIGIT_STEP * (chars / 2)) / 2, arenaH / 2, rect);
	}
	if (m_state == GS_START_BONUS) {
		s_drawAt(m_sprites[SPR_STARTLEVEL_BONUS], 143, 172, rect);
		stringFormat(text, sizeof text, "%d", m_startBonusShown);
		const int chars = static_cast<int>(std::strlen(text));
		m_drawNumber(text, 23 + (arenaW + DIGIT_STEP * chars) / 2, arenaH / 2, rect);
	}
}

void Zorbin::m_drawTimer(const HRect& rect) {
	if ((m_state >= GS_INFO_START && m_state <= GS_INFO_BLUE) || m_bPaused || m_settings.m_didTutorial == 0 ||
		!m_timerRect.intersects(rect)) {
		return;
	}
	HRect bar(std::max(m_timerRect.x1, rect.x1), std::max(m_timerRect.y1, rect.y1), std::min(m_timerRect.x2, rect.x2),
			  std::min(m_timerRect.y2, rect.y2));
	HRect src(bar.x1 - TIMER_X, bar.y1 - TIMER_Y, bar.x2 - TIMER_X, bar.y2 - TIMER_Y);
	QVSprite& timer = m_sprites[SPR_TIMER];
	if (timer.isLoaded() && src.clipBlit(HRect(0, 0, timer.getWidth(), timer.getHeight()), src, bar) &&
		!src.isEmpty()) {
		s_drawAlphaOver(timer, bar, src);
	}
	s_drawAt(m_sprites[m_bitesSprite], m_timerRect.x2, TIMER_Y, rect);
}

void Zorbin::m_updateTimer() {
	if (m_state >= GS_INFO_START && m_state <= GS_INFO_BLUE) {
		m_timerRect.x1 = m_timerRect.x2;
		return;
	}

	// The low word of the clock may be negative; its quotient's low bit
	// still alternates every 250 ms.
	const int32_t clock = static_cast<int32_t>(m_now.getLow());
	if (m_timeLeft < 10.0f && m_state != GS_TIME_BONUS && ((clock / 250) & 1) != 0) {
		if (m_timerRect.x1 != m_timerRect.x2) {
			m_timerRect.x2 += 10; // the bite's room
			m_invalidateRect(m_timerRect);
			m_timerRect.x1 = m_timerRect.x2;
		}
		return;
	}

	const bool wasHidden = m_timerRect.x1 != TIMER_X;
	m_timerRect.x1 = TIMER_X;
	float e;
	if (m_state == GS_TIME_BONUS) {
		// The bar drains while the bonus counts.
		e = s_ratio(static_cast<float>(m_animLeft), static_cast<float>(m_animLength)) *
				s_ratio(m_timeLeft, m_timeLimit);
	} else if (m_state == GS_BONUS_SHOWN) {
		e = 0.0f;
	} else {
		e = s_ratio(m_timeLeft, m_timeLimit);
	}
	e = s_clamp01(e);

	// A bar shown again after a blink or an information screen is repainted
	// whole even when its edge lands where the hidden one was left.
	QVSprite&  timer = m_sprites[SPR_TIMER];
	const int  oldX2 = m_timerRect.x2;
	const int  r = TIMER_X + static_cast<int>(static_cast<float>(timer.isLoaded() ? timer.getWidth() : 0) * e);
	const bool moved = r != oldX2 || wasHidden;
	if (moved) {
		m_timerRect.x2 = r;
		m_invalidateRect(m_timerRect);
	}

	// Eight bites a second of the timer.
	const float eighths = 8.0f * m_timeLeft;
	const int   whole = eighths > 1e9f ? 0 : (eighths < -1e9f ? 0 : static_cast<int>(eighths));
	const int   bite = SPR_BITES + std::abs(whole % 3);
	if (bite != m_bitesSprite || moved) {
		QVSprite& before = m_sprites[m_bitesSprite];
		QVSprite& after = m_sprites[bite];
		const int w = std::max(before.isLoaded() ? before.getWidth() : 0, after.isLoaded() ? after.getWidth() : 0);
		if (moved) {
			m_invalidateRect(HRect(std::min(oldX2, r) - 1, TIMER_Y, std::max(oldX2, r) + w, m_timerRect.y2));
		} else {
			m_invalidateRect(HRect(oldX2 - 2, TIMER_Y, oldX2 + w, m_timerRect.y2));
		}
		m_bitesSprite = bite;
	}
}

void Zorbin::m_updateScorePopups(int elapsedMs) {
	const float dt = elapsedMs * 0.001f;
	for (ZBScorePopup& p : m_popups) {
		if (p.m_msLeft <= 0) {
			continue;
		}
		const int left = p.m_msLeft - elapsedMs;
		const int ox = static_cast<int>(p.m_prevX);
		const int oy = static_cast<int>(p.m_prevY);
		const int width = s_popupWidth(p.m_value);
		if (left <= 0) {
			p.m_msLeft = 0;
			m_invalidateRect(s_popupCover(ox, oy, static_cast<int>(p.m_x), static_cast<int>(p.m_y), width));
			continue;
		}
		p.m_msLeft = left;
		p.m_prevX = p.m_x;
		p.m_prevY = p.m_y;
		p.m_x += p.m_vx * dt;
		p.m_y += p.m_vy * dt;
		p.m_vx += p.m_ax * dt;
		p.m_vy += p.m_ay * dt;
		// Standing still the number needs its whole box too: a new pop-up
		// has not been painted anywhere yet.
		m_invalidateRect(s_popupCover(ox, oy, static_cast<int>(p.m_x), static_cast<int>(p.m_y), width));
	}
}

void Zorbin::m_drawScorePopups(const HRect& rect) {
	if (m_bPaused) {
		return;
	}
	char text[256];
	for (const ZBScorePopup& p : m_popups) {
		if (p.m_msLeft != 0) {
			stringFormat(text, sizeof text, "%d", p.m_value);
			m_drawNumber(text, static_cast<int>(p.m_x), static_cast<int>(p.m_y), rect);
		}
	}
}

bool Zorbin::m_getTutorialHandRect(HRect& out) {
	QVSprite& hand = m_sprites[SPR_TUTORIAL_HAND];
	if (!hand.isLoaded() || m_tutorialStep < 0 || m_tutorialStep > 4) {
		return false;
	}
	const int x = s_handPos[m_tutorialStep][0];
	const int y = s_handPos[m_tutorialStep][1];
	out = HRect(x, y, x + hand.getWidth(), y + hand.getHeight());
	return true;
}

void Zorbin::m_drawTutorial(const HRect& rect) {
	if (m_settings.m_didTutorial != 0 || m_isPaused() || m_state == GS_QUIT || !m_sprites[SPR_TUTORIAL_1].isLoaded()) {
		return;
	}
	HRect      handRect;
	const bool hasHand = m_getTutorialHandRect(handRect);
	if (m_tutorialStep >= 0 && m_tutorialStep <= 5) {
		QVSprite& picture = m_sprites[SPR_TUTORIAL_1 + m_tutorialStep];
		if (picture.isLoaded()) {
			HRect src(0, 0, picture.getWidth(), picture.getHeight());
			HRect dst(60, 355, 60 + src.x2, 355 + src.y2);
			if (dst.clipBlit(rect, dst, src) && !dst.isEmpty()) {
				picture.draw(dst, src);
			}
		}
	}
	if (hasHand && handRect.intersects(rect)) {
		// Real time, not the game clock: one pulse every 1800 ms.
		const int32_t t = static_cast<int32_t>(getTicks().getLow());
		const int     pulse = static_cast<int>((sinDeg(t * 0.2f) + 1.0f) * 0.5f * 255.0f);
		QVSprite&     hand = m_sprites[SPR_TUTORIAL_HAND];
		HRect         src(0, 0, hand.getWidth(), hand.getHeight());
		HRect         dst = handRect;
		if (dst.clipBlit(rect, dst, src) && !dst.isEmpty()) {
			hand.drawBlended(dst, src, 2, 2, 0, static_cast<uint8_t>(pulse), 1, 1, 0, 255, 0);
		}
	}
}
