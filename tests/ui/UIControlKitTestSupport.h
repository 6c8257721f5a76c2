// Controls and delegates of the control-kit tests: a delegate of a fixed size
// that counts what it is asked to do, and a control that counts its hooks.
#pragma once

#include <string>
#include <vector>

#include "engine/input/KeyCodes.h"
#include "ui/UIControl.h"
#include "ui/UIControlDelegate.h"
#include "tests/support/FrameworkHarness.h"

struct KitCounters {
	int draws = 0;
	int invalidations = 0;
	int deletedDelegates = 0;
};

class CountingDelegate : public UIControlDelegate {
public:
	CountingDelegate(KitCounters& counters, int w, int h) : m_counters(counters), m_w(w), m_h(h) {}
	~CountingDelegate() override { ++m_counters.deletedDelegates; }
	void draw(UIControl*, const HRect&) override { ++m_counters.draws; }
	void invalidate(UIControl*) override { ++m_counters.invalidations; }
	void getSize(int& w, int& h) override {
		w = m_w;
		h = m_h;
	}

private:
	KitCounters& m_counters;
	int          m_w;
	int          m_h;
};

class CountingControl : public UIControl {
public:
	CountingControl(KitCounters& counters, int x, int y, int w, int h, bool focusable = false)
		: UIControl(new CountingDelegate(counters, w, h)), m_bFocusable(focusable) {
		setPosition(x, y);
	}
	void onPress() override { ++presses; }
	void onClick() override { ++clicks; }
	void onDrag(const HEvent&) override { ++drags; }
	bool onKeyDown(const HEvent& event) override {
		++keys;
		return UIControl::onKeyDown(event);
	}
	bool wantsFocus() const override { return m_bFocusable; }

	int presses = 0;
	int clicks = 0;
	int drags = 0;
	int keys = 0;

private:
	bool m_bFocusable;
};

// The left button goes through the harness's mouseButton; this is any other.
inline HEvent otherButton(bool down, int key, int x, int y) {
	HEvent e = mouseButton(down, x, y);
	e.key = key;
	return e;
}
