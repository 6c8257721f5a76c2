// The changed screen areas of one frame, never overlapping.
#include "engine/video/DirtyRectList.h"

#include <algorithm>

void HDirtyRectList::addRect(int32_t top, int32_t left, int32_t bottom, int32_t right) {
	HRect r(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
	if (r.isEmpty()) {
		return;
	}
	// Grow the new rectangle over everything it meets; a growth can reach
	// entries already passed, so the walk starts again after each one.
	// Entries never meet each other, so an entry that holds the rectangle is
	// the only one it meets, and finding it ends the add with nothing changed.
	bool met = false;
	int  i = 0;
	while (i < m_iCount) {
		const HRect& e = m_rects[i];
		if (e.intersects(r)) {
			if (e.containsRect(r)) {
				return;
			}
			met = true;
			HRect u(std::min(r.x1, e.x1), std::min(r.y1, e.y1), std::max(r.x2, e.x2), std::max(r.y2, e.y2));
			if (u.x1 != r.x1 || u.y1 != r.y1 || u.x2 != r.x2 || u.y2 != r.y2) {
				r = u;
				i = 0;
				continue;
			}
		}
		++i;
	}
	if (met) {
		// Drop what the grown rectangle covers, keeping the others in order, in
		// one pass rather than one shift of the array per removal.
		int kept = 0;
		for (i = 0; i < m_iCount; ++i) {
			if (!r.containsRect(m_rects[i])) {
				m_rects[kept++] = m_rects[i];
			}
		}
		m_iCount = kept;
	}
	if (m_iCount >= MAX_RECTS) {
		// Dropping the rectangle would leave stale pixels on the screen;
		// painting one large area instead is merely slower.
		m_collapseInto(r);
		return;
	}
	m_rects[m_iCount++] = r;
}

void HDirtyRectList::m_collapseInto(const HRect& r) {
	HRect b = r;
	for (int i = 0; i < m_iCount; ++i) {
		const HRect& e = m_rects[i];
		b = HRect(std::min(b.x1, e.x1), std::min(b.y1, e.y1), std::max(b.x2, e.x2), std::max(b.y2, e.y2));
	}
	m_rects[0] = b;
	m_iCount = 1;
}

int64_t HDirtyRectList::getArea() const {
	// Entries never overlap, so the sum is bounded by the 2^32 x 2^32 plane
	// and fits unsigned 64 bits; the product of one entry may not fit signed.
	uint64_t area = 0;
	for (int i = 0; i < m_iCount; ++i) {
		area += uint64_t(m_rects[i].getWidth()) * uint64_t(m_rects[i].getHeight());
	}
	return area > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(area);
}
