// QVDialogItemTextLine: text drawing, the caret, typing and paste.
#include "ui/QVDialogItemTextLine.h"

#include <cstring>

#include "engine/core/StringUtils.h"
#include "engine/core/Time.h"
#include "engine/core/Vec4.h"
#include "engine/input/KeyCodes.h"
#include "engine/platform/PosixPlatform.h"
#include "engine/video/DisplayDevice.h"
#include "ui/QVDialog.h"

// A time of zero means no timestamp has been seen yet.
KyTime                                QVDialogItemTextLine::s_lastBlinkRefresh;
QVDialogItemTextLine::ClipboardReader QVDialogItemTextLine::s_readClipboard = getClipboardText;

namespace {

enum { SHOWN_SIZE = 256, SHOWN_COPY = 254 }; // at most 253 characters and the caret

// Limits to 0..1023, so the text and its terminator always fit the TEXT_SIZE buffer.
int s_clampLength(int n) {
	return n < 0 ? 0 : n > QVDialogItemTextLine::MAX_LENGTH ? int(QVDialogItemTextLine::MAX_LENGTH) : n;
}

// Ticks divided by 500 give the half-second count; its parity is the phase. Tick 1200 gives 2
// (even, caret off) and tick 1600 gives 3 (odd).
bool s_oddHalfSecond() {
	return (getTicks().getTime64() / QVDialogItemTextLine::BLINK_MS) & 1;
}

} // namespace

QVDialogItemTextLine::QVDialogItemTextLine()
	: m_iAlignment(0), m_color{ 1.0f, 1.0f, 1.0f, 1.0f }, m_bEditable(false), m_iMaxLength(MAX_LENGTH),
	  m_iVisibleLength(64), m_iLength(0), m_pFont(nullptr), m_iFlags(0) {
	m_szText[0] = '\0';
	// All four coordinates at -1 mark "no rect", which m_noRect tests so that setText repaints the
	// whole dialog.
	m_bounds = HRect(-1, -1, -1, -1);
}

void QVDialogItemTextLine::setClipboardReader(ClipboardReader reader) {
	// Null falls back to the platform reader, so the paste code never calls through a null
	// pointer.
	s_readClipboard = reader ? reader : getClipboardText;
}

bool QVDialogItemTextLine::canFocus() const {
	return m_bEditable;
}

void QVDialogItemTextLine::setEditable(bool editable) {
	m_bEditable = editable;
}

void QVDialogItemTextLine::setFont(HFont* font) {
	m_pFont = font;
}

void QVDialogItemTextLine::setColor(const float* rgba) {
	if (rgba) {
		std::memcpy(m_color, rgba, sizeof(m_color));
	}
}

void QVDialogItemTextLine::setAlign(int alignment) {
	m_iAlignment = alignment;
}

void QVDialogItemTextLine::setMaxLength(int n) {
	m_iMaxLength = s_clampLength(n);
	// Setting the maximum also resets the visible length, so setVisibleLength must come after it.
	m_iVisibleLength = m_iMaxLength;
}

void QVDialogItemTextLine::setVisibleLength(int n) {
	m_iVisibleLength = n < 0 ? 0 : n;
}

void QVDialogItemTextLine::setFlags(int flags) {
	m_iFlags = flags;
}

int QVDialogItemTextLine::getFlags() const {
	return m_iFlags;
}

bool QVDialogItemTextLine::m_noRect() const {
	return m_bounds.x1 == -1 && m_bounds.y1 == -1 && m_bounds.x2 == -1 && m_bounds.y2 == -1;
}

// Repaints the whole dialog, for callers that have no area of the line's own to use.
void QVDialogItemTextLine::m_invalidateDialog() {
	if (m_pOwner) {
		m_pOwner->invalidate(m_pOwner->getBounds());
	}
}

void QVDialogItemTextLine::setText(const char* text) {
	// The copy is limited to m_iMaxLength + 1 bytes, so longer text is cut to the maximum. The
	// length is then recounted from what was kept.
	stringCopy(m_szText, text ? text : "", m_iMaxLength + 1);
	m_iLength = int(std::strlen(m_szText));
	if (!m_pOwner) {
		return;
	}
	if (m_noRect()) {
		m_invalidateDialog();
		return;
	}
	// The line's bounds are relative to the dialog; the dirty lists are not.
	const HRect& corner = m_pOwner->getBounds();
	m_pOwner->invalidate(
			HRect(m_bounds.x1 + corner.x1, m_bounds.y1 + corner.y1, m_bounds.x2 + corner.x1, m_bounds.y2 + corner.y1));
}

bool QVDialogItemTextLine::handleEvent(const HEvent& event) {
	// Focus is read once before the switch. A click that takes focus returns at once and does not
	// depend on this value.
	const bool focused = m_pOwner && m_pOwner->getFocus() == this;
	switch (event.type) {
		case ET_KEYDOWN: {
			if (!m_bEditable) {
				return false;
			}
			if (event.key == KC_LBUTTON) {
				if (!m_pOwner) {
					return false;
				}
				const HRect& corner = m_pOwner->getBounds();
				const HRect  hit(m_bounds.x1 + corner.x1, m_bounds.y1 + corner.y1, m_bounds.x2 + corner.x1,
								 m_bounds.y2 + corner.y1);
				if (!hit.containsPoint(event.x, event.y)) {
					return false;
				}
				m_pOwner->setFocus(this);
				return true;
			}
			if (!focused) {
				return false;
			}
			// The dialog is repainted for any key while focused, including keys that turn out to
			// change nothing.
			m_invalidateDialog();
			const uint8_t c = event.character;
			// Backspace removes the last character. It still returns false, as typed characters
			// do, so only Enter reports the key as handled.
			if (c == 8) {
				if (m_iLength > 0) {
					m_szText[--m_iLength] = '\0';
				}
				return false;
			}
			if (c == 13) {
				return true;
			}
			// Other control characters are ignored. A printable character typed at the maximum
			// length is dropped.
			if (c < 32) {
				return false;
			}
			if (m_iLength < m_iMaxLength) {
				m_szText[m_iLength++] = char(c);
				m_szText[m_iLength] = '\0';
			}
			return false;
		}
		case ET_PASTE: {
			if (!m_bEditable || !focused) {
				return false;
			}
			// The clipboard goes through a buffer of its own, so a long text can
			// neither overrun nor bypass the maximum length.
			char pasted[TEXT_SIZE];
			pasted[0] = '\0';
			// The last byte is forced to a terminator in case the reader filled the buffer without
			// one. Leading spaces and tabs are skipped before setText applies the maximum length.
			// The event counts as handled even when the clipboard gave nothing.
			if (s_readClipboard(pasted, TEXT_SIZE)) {
				pasted[TEXT_SIZE - 1] = '\0';
				const char* start = pasted;
				while (*start == ' ' || *start == '\t') {
					++start;
				}
				setText(start);
			}
			return true;
		}
		case ET_TIMESTAMP:
			// Only blinking or editable lines drive the periodic repaint.
			if (!(m_iFlags & FLAG_BLINK) && !m_bEditable) {
				return false;
			}
			// The first timestamp only seeds the shared time. After that, the first line to see
			// 251 ms elapsed repaints and resets it, so the other lines then see a short gap and
			// skip.
			if (s_lastBlinkRefresh.getTime64() == 0) {
				s_lastBlinkRefresh = event.time;
			} else if (KyTime::difference(event.time, s_lastBlinkRefresh) >= REFRESH_MS && m_pOwner) {
				m_invalidateDialog();
				s_lastBlinkRefresh = event.time;
			}
			return false;
		default: return false;
	}
}

void QVDialogItemTextLine::draw(H2DDisplayDevice* display, const HRect& clip) {
	if (!m_bEnabled || !display) {
		return;
	}
	int x = m_iX;
	int y = m_iY;
	if (m_pOwner) {
		x += m_pOwner->getBounds().x1;
		y += m_pOwner->getBounds().y1;
	}
	// Only the last m_iVisibleLength characters are shown: a length of 100 with 64 visible starts
	// at 36.
	int start = m_iLength - m_iVisibleLength;
	if (start < 0) {
		start = 0;
	}
	char shown[SHOWN_SIZE];
	stringCopy(shown, m_szText + start, SHOWN_COPY);
	const bool odd = s_oddHalfSecond();
	// The caret follows the odd half seconds and appears only on the focused editable line.
	if (odd && m_bEditable && m_pOwner && m_pOwner->getFocus() == this) {
		const size_t n = std::strlen(shown);
		shown[n] = '|';
		shown[n + 1] = '\0';
	}
	// A blinking line draws nothing at all during the odd half second.
	if (odd && (m_iFlags & FLAG_BLINK)) {
		return;
	}
	display->drawText(shown, x, y, clip, m_iAlignment, m_pFont, Vec4(m_color[0], m_color[1], m_color[2], m_color[3]));
}
