// HRect: the integer rectangle of blits, clipping, hit tests and dirty areas.
// x2 and y2 lie one past the area when measured or drawn; the tests count both edges as inside.
#pragma once

#include <cstdint>

struct HRect {
	int32_t x1; // left column
	int32_t y1; // top row
	int32_t x2; // right edge (one past the last column when drawn)
	int32_t y2; // bottom edge (one past the last row when drawn)

	// Left uninitialised on purpose: arrays of rectangles cost nothing to make.
	HRect() = default;
	HRect(int32_t left, int32_t top, int32_t right, int32_t bottom) : x1(left), y1(top), x2(right), y2(bottom) {}

	bool    isEmpty() const { return x1 == x2 || y1 == y2; }
	int64_t getWidth() const { return int64_t(x2) - x1; }
	int64_t getHeight() const { return int64_t(y2) - y1; }

	bool intersects(const HRect& other) const;      // closed intervals; false when either is empty
	bool containsPoint(int32_t x, int32_t y) const; // edges inside, (x2, y2) included
	bool containsRect(const HRect& other) const;

	// Clips this destination to clip; the source's sides move by the same amounts.
	// False, with nothing written, when the two do not meet. outDst and src may be this rectangle.
	bool clipBlit(const HRect& clip, HRect& outDst, HRect& src) const;

	// This rectangle is an obstacle; moving slides its top-left corner to target's.
	// Returns the side flags crossed (SIDE_*) and the free distance in dx, dy.
	int sweepCollision(const HRect& moving, const HRect& target, int& dx, int& dy) const;

	enum { SIDE_LEFT = 0x1, SIDE_RIGHT = 0x10, SIDE_TOP = 0x100, SIDE_BOTTOM = 0x1000 };
};
