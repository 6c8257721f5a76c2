// The integer rectangle of blits, clipping, hit tests and dirty areas.
#include "engine/video/Rect.h"

#include <cmath>

bool HRect::intersects(const HRect& other) const {
	if (isEmpty() || other.isEmpty()) {
		return false;
	}
	return x1 <= other.x2 && other.x1 <= x2 && y1 <= other.y2 && other.y1 <= y2;
}

bool HRect::containsPoint(int32_t x, int32_t y) const {
	return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

bool HRect::containsRect(const HRect& other) const {
	return other.x1 >= x1 && other.x2 <= x2 && other.y1 >= y1 && other.y2 <= y2;
}

bool HRect::clipBlit(const HRect& clip, HRect& outDst, HRect& src) const {
	// Callers clip a rectangle into itself; take copies before writing anything.
	const HRect d = *this;
	const HRect c = clip;
	if (d.x1 > c.x2 || d.x2 < c.x1 || d.y1 > c.y2 || d.y2 < c.y1) {
		return false;
	}
	if (c.containsRect(d)) {
		outDst = d;
		return true;
	}
	HRect s = src;
	HRect o = d;
	if (d.x1 < c.x1) {
		o.x1 = c.x1;
		s.x1 += c.x1 - d.x1;
	}
	if (d.y1 < c.y1) {
		o.y1 = c.y1;
		s.y1 += c.y1 - d.y1;
	}
	if (d.x2 > c.x2) {
		o.x2 = c.x2;
		s.x2 -= d.x2 - c.x2;
	}
	if (d.y2 > c.y2) {
		o.y2 = c.y2;
		s.y2 -= d.y2 - c.y2;
	}
	src = s;
	outDst = o;
	return true;
}

// The last free position of the previous sweep; a collision at the very start
// of a sweep is judged against it.
static HRect s_lastFree(0, 0, 0, 0);

static int s_sideFlags(const HRect& r, const HRect& p, const HRect& n) {
	int flags = 0;
	if (p.x2 < r.x1 && r.x1 <= n.x2) {
		flags |= HRect::SIDE_LEFT;
	}
	if (p.x1 > r.x2 && r.x2 >= n.x1) {
		flags |= HRect::SIDE_RIGHT;
	}
	if (p.y2 < r.y1 && r.y1 <= n.y2) {
		flags |= HRect::SIDE_TOP;
	}
	if (p.y1 > r.y2 && r.y2 >= n.y1) {
		flags |= HRect::SIDE_BOTTOM;
	}
	return flags;
}

static int32_t s_offsetCoord(int32_t origin, float travelled) {
	float rounded = travelled >= 0.0f ? travelled + 0.5f : travelled - 0.5f;
	return int32_t(float(origin) + rounded);
}

int HRect::sweepCollision(const HRect& moving, const HRect& target, int& dx, int& dy) const {
	const float vx = float(int64_t(target.x1) - moving.x1);
	const float vy = float(int64_t(target.y1) - moving.y1);
	const float length = float(std::sqrt(double(vx * vx + vy * vy)));
	// Without motion the sweep is one look at the start position, not a division by zero.
	const float   step = length > 0.0f ? 1.0f / length : 1.0f;
	const int64_t w = int64_t(moving.x2) - moving.x1;
	const int64_t h = int64_t(moving.y2) - moving.y1;
	for (float t = 0.0f; t <= 1.0f; t += step) {
		HRect c;
		c.x1 = s_offsetCoord(moving.x1, t * vx);
		c.y1 = s_offsetCoord(moving.y1, t * vy);
		c.x2 = int32_t(w + c.x1);
		c.y2 = int32_t(h + c.y1);
		if (intersects(c)) {
			int flags = s_sideFlags(*this, s_lastFree, c);
			dx = int(std::lround((t - step) * vx));
			dy = int(std::lround((t - step) * vy));
			return flags;
		}
		s_lastFree = c;
	}
	if (target.intersects(*this)) {
		int flags = s_sideFlags(*this, s_lastFree, target);
		dx = s_lastFree.x1 - moving.x1;
		dy = s_lastFree.y1 - moving.y1;
		return flags;
	}
	return 0;
}
