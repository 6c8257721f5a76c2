// QVDialogItemTextLine: one line of bitmap-font text, optionally an entry
// field with a blinking caret. Its bounds stay (-1, -1, -1, -1) unless a
// caller writes them, and are relative to the dialog (a button's are on the
// screen).
#pragma once

#include <cstdint>

#include "engine/core/KyTime.h"
#include "ui/QVDialogItem.h"

struct HFont;

class QVDialogItemTextLine : public QVDialogItem {
	H_DECLARE_CLASS(QVDialogItemTextLine)
public:
	enum {
		TEXT_SIZE = 1024,
		MAX_LENGTH = TEXT_SIZE - 1,
		FLAG_BLINK = 1,  // hidden every other half second
		BLINK_MS = 500,  // caret and blink phase
		REFRESH_MS = 251 // the dialog is repainted this often while a line blinks or is edited
	};

	// Reads the clipboard into a buffer; false when there is no text.
	typedef bool (*ClipboardReader)(char* buffer, int size);

	QVDialogItemTextLine();

	bool canFocus() const override; // editable lines only
	void draw(H2DDisplayDevice* display, const HRect& clip) override;
	bool handleEvent(const HEvent& event) override;

	virtual void setEditable(bool editable);
	virtual void setFont(HFont* font);
	virtual void setColor(const float* rgba); // four floats, copied
	virtual void setAlign(int alignment);     // 0 left, 1 right, 2 centred
	virtual void setMaxLength(int n);         // also the visible length; 0..1023
	virtual void setVisibleLength(int n);     // characters shown from the end; 0 or more
	virtual void setFlags(int flags);
	virtual int  getFlags() const;

	// Keeps at most the maximum length and repaints the line through the owner.
	void        setText(const char* text);
	const char* getText() const { return m_szText; }
	int         getLength() const { return m_iLength; }
	int         getMaxLength() const { return m_iMaxLength; }
	int         getVisibleLength() const { return m_iVisibleLength; }
	bool        isEditable() const { return m_bEditable; }

	// Null restores the platform's clipboard.
	static void setClipboardReader(ClipboardReader reader);

	// Shared by all lines, so that several lines repaint the dialog once.
	static KyTime s_lastBlinkRefresh;

private:
	void m_invalidateDialog();
	bool m_noRect() const;

	int32_t m_iAlignment;
	float   m_color[4];
	bool    m_bEditable;
	int32_t m_iMaxLength;
	int32_t m_iVisibleLength;
	char    m_szText[TEXT_SIZE];
	int32_t m_iLength;
	HFont*  m_pFont;
	int32_t m_iFlags;

	static ClipboardReader s_readClipboard;
};
