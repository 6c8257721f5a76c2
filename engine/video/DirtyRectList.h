// HDirtyRectList: the changed screen areas of one frame, at most 512 rectangles
// that never overlap or touch; an added rectangle swallows every entry it meets.
#pragma once

#include <cstdint>

#include "engine/video/Rect.h"

class HDirtyRectList {
public:
	enum { MAX_RECTS = 512 };

	HDirtyRectList() : m_iCount(0) {}

	// Note the order: vertical and horizontal values alternate, top first.
	void addRect(int32_t top, int32_t left, int32_t bottom, int32_t right);
	void add(const HRect& r) { addRect(r.y1, r.x1, r.y2, r.x2); }
	void clear() { m_iCount = 0; }

	int          getCount() const { return m_iCount; }
	HRect*       getRect(int index) { return &m_rects[index]; } // no bounds check
	const HRect* getRect(int index) const { return &m_rects[index]; }
	HRect*       getRects() { return m_rects; }
	const HRect* getRects() const { return m_rects; }
	int64_t      getArea() const; // pixels covered, summed in 64 bits

private:
	void m_collapseInto(const HRect& r);

	HRect   m_rects[MAX_RECTS];
	int32_t m_iCount;
};
