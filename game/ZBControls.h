// ZBControls: the eight buttons of the side panel. Each acts on a left-button
// press inside its rectangle when its condition holds, and draws only while
// its drawing condition holds; every one stays enabled and visible for the
// control manager, so it sees events in every state.
#pragma once

#include "ui/UIControl.h"

class QVSprite;

class ZBClickToStartControl : public UIControl {
public:
	explicit ZBClickToStartControl(UIControlDelegate* delegate) : UIControl(delegate) {}
	bool handleEvent(const HEvent& event) override;
	void draw(const HRect& clip) override;
};

class ZBPauseResumeControl : public UIControl {
public:
	explicit ZBPauseResumeControl(UIControlDelegate* delegate);
	bool handleEvent(const HEvent& event) override;
	void draw(const HRect& clip) override;

	void setPauseSprites(QVSprite* normal, QVSprite* lit);
	void setResumeSprites(QVSprite* normal, QVSprite* lit);
	// Resume pictures while paused, pause pictures while a level is played;
	// on any other screen the button keeps its last look.
	void applyIconRule();

private:
	QVSprite* m_pPauseSprite;
	QVSprite* m_pPauseLitSprite;
	QVSprite* m_pResumeSprite;
	QVSprite* m_pResumeLitSprite;
};

class ZBRestartControl : public UIControl {
public:
	explicit ZBRestartControl(UIControlDelegate* delegate) : UIControl(delegate) {}
	bool handleEvent(const HEvent& event) override;
	void draw(const HRect& clip) override;
};

// Drawn always, through the base draw.
class ZBPartnerControl : public UIControl {
public:
	explicit ZBPartnerControl(UIControlDelegate* delegate) : UIControl(delegate) {}
	bool handleEvent(const HEvent& event) override;
};

class ZBOptionsControl : public UIControl {
public:
	explicit ZBOptionsControl(UIControlDelegate* delegate) : UIControl(delegate) {}
	bool handleEvent(const HEvent& event) override;
	void draw(const HRect& clip) override;
};

class ZBHighScoresControl : public UIControl {
public:
	explicit ZBHighScoresControl(UIControlDelegate* delegate) : UIControl(delegate) {}
	bool handleEvent(const HEvent& event) override;
	void draw(const HRect& clip) override;
};

// Drawn always.
class ZBExitControl : public UIControl {
public:
	explicit ZBExitControl(UIControlDelegate* delegate) : UIControl(delegate) {}
	bool handleEvent(const HEvent& event) override;
	void draw(const HRect& clip) override;
};

class ZBLogoControl : public UIControl {
public:
	explicit ZBLogoControl(UIControlDelegate* delegate) : UIControl(delegate) {}
	bool handleEvent(const HEvent& event) override;
	void draw(const HRect& clip) override;
};
