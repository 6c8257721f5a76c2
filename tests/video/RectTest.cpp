/*
 * Tests for HRect as closed rectangles: intersects and the contains checks count shared edges and
 * corners as inside. clipBlit trims a destination to a clip rectangle and moves the source
 * rectangle's edges by the same amounts. sweepCollision reports which side of a wall a rectangle
 * moving to a target crosses, and the step that stops it short.
 */
#include <gtest/gtest.h>

#include "engine/video/Rect.h"

// Field-by-field equality for the clip and sweep checks.
static bool s_same(const HRect& a, const HRect& b) {
	return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

struct IntersectCase {
	HRect a, b;
	bool  expected;
};

TEST(RectIntersects, ClosedIntervalsAndEmptyRectangles) {
	const IntersectCase cases[] = {
		{ { 0, 0, 10, 10 }, { 5, 5, 15, 15 }, true },   // overlap
		{ { 0, 0, 10, 10 }, { 10, 0, 20, 10 }, true },  // shared vertical edge
		{ { 0, 0, 10, 10 }, { 0, 10, 10, 20 }, true },  // shared horizontal edge
		{ { 0, 0, 10, 10 }, { 10, 10, 20, 20 }, true }, // shared corner only
		{ { 0, 0, 10, 10 }, { 11, 0, 20, 10 }, false }, // one column apart
		{ { 0, 0, 10, 10 }, { 2, 2, 4, 4 }, true },     // contained
		{ { 0, 0, 10, 10 }, { 5, 5, 5, 8 }, false },    // empty width
		{ { 3, 3, 3, 3 }, { 0, 0, 10, 10 }, false },    // empty left operand
	};
	// Each case runs in both operand orders, so an empty rectangle must give false on either side.
	for (const IntersectCase& c : cases) {
		EXPECT_EQ(c.a.intersects(c.b), c.expected) << c.b.x1 << "," << c.b.y1;
		EXPECT_EQ(c.b.intersects(c.a), c.expected) << "symmetric " << c.b.x1 << "," << c.b.y1;
	}
}

TEST(RectContains, EveryEdgeCountsAsInside) {
	HRect r(10, 20, 30, 40);
	EXPECT_TRUE(r.containsPoint(10, 20));
	EXPECT_TRUE(r.containsPoint(30, 40));
	EXPECT_TRUE(r.containsPoint(10, 40));
	EXPECT_TRUE(r.containsPoint(30, 20));
	EXPECT_FALSE(r.containsPoint(9, 30));
	EXPECT_FALSE(r.containsPoint(31, 30));
	EXPECT_FALSE(r.containsPoint(20, 41));
	EXPECT_TRUE(r.containsRect(r));
	// A zero-size rectangle on the corner counts as contained, though intersects treats a
	// zero-width rectangle as touching nothing.
	EXPECT_TRUE(r.containsRect(HRect(10, 20, 10, 20)));
	EXPECT_FALSE(r.containsRect(HRect(9, 20, 30, 40)));
	EXPECT_FALSE(r.containsRect(HRect(10, 20, 30, 41)));
}

struct ClipCase {
	const char* name;
	HRect       dst, clip, src;
	bool        result;
	HRect       outDst, outSrc; // outDst starts as (-7, -7, -7, -7)
};

TEST(RectClipBlit, ClipsTheDestinationAndMovesTheSource) {
	const HRect    untouched(-7, -7, -7, -7);
	// Traced: a destination 5 out on the left moves the source's x1 from 0 to 5. The case out on
	// every side trims 5 left, 2 top, 10 right and 3 bottom, so the source (0, 0, 105, 95) becomes
	// (5, 2, 95, 92). A destination starting exactly at clip x2 = 640 still counts as touching and
	// gives a zero-width result, with the source's x2 pulled back by 60 to 0.
	const ClipCase cases[] = {
		{ "wholly outside", { 101, 0, 120, 10 }, { 0, 0, 100, 100 }, { 1, 2, 3, 4 }, false, untouched, { 1, 2, 3, 4 } },
		{ "wholly inside",
		  { 10, 10, 20, 20 },
		  { 0, 0, 100, 100 },
		  { 0, 0, 10, 10 },
		  true,
		  { 10, 10, 20, 20 },
		  { 0, 0, 10, 10 } },
		{ "5 out on the left",
		  { -5, 10, 20, 20 },
		  { 0, 0, 100, 100 },
		  { 0, 0, 25, 10 },
		  true,
		  { 0, 10, 20, 20 },
		  { 5, 0, 25, 10 } },
		{ "out on every side",
		  { 5, 8, 110, 103 },
		  { 10, 10, 100, 100 },
		  { 0, 0, 105, 95 },
		  true,
		  { 10, 10, 100, 100 },
		  { 5, 2, 95, 92 } },
		{ "touching the right edge",
		  { 640, 10, 700, 20 },
		  { 0, 0, 640, 480 },
		  { 0, 0, 60, 10 },
		  true,
		  { 640, 10, 640, 20 },
		  { 0, 0, 0, 10 } },
	};
	for (const ClipCase& c : cases) {
		// Starting from the sentinel shows whether clipBlit wrote the output; the wholly outside
		// case leaves it and the source as given.
		HRect out = untouched;
		HRect src = c.src;
		EXPECT_EQ(c.dst.clipBlit(c.clip, out, src), c.result) << c.name;
		EXPECT_TRUE(s_same(out, c.outDst)) << c.name;
		EXPECT_TRUE(s_same(src, c.outSrc)) << c.name;
	}
}

TEST(RectClipBlit, OutputMayBeTheRectangleItself) {
	HRect clip(10, 10, 100, 100);
	HRect dst(5, 20, 50, 30);
	HRect src(0, 0, 45, 10);
	// The destination may also be the output: its x1 is clipped from 5 to 10 and the source's x1
	// moves 0 to 5.
	EXPECT_TRUE(dst.clipBlit(clip, dst, src));
	EXPECT_TRUE(s_same(dst, HRect(10, 20, 50, 30)));
	EXPECT_TRUE(s_same(src, HRect(5, 0, 45, 10)));

	// The clip rectangle may be the output as well.
	HRect d2(0, 0, 50, 50);
	HRect c2(20, 20, 40, 40);
	HRect s2(0, 0, 50, 50);
	// Clipping (0, 0, 50, 50) to (20, 20, 40, 40) trims 20 on the left and top and 10 on the right
	// and bottom, so the source (0, 0, 50, 50) becomes (20, 20, 40, 40).
	EXPECT_TRUE(d2.clipBlit(c2, c2, s2));
	EXPECT_TRUE(s_same(c2, HRect(20, 20, 40, 40)));
	EXPECT_TRUE(s_same(s2, HRect(20, 20, 40, 40)));
}

struct SweepCase {
	const char* name;
	HRect       wall, moving, target;
	int         flags, dx, dy;
};

TEST(RectSweep, StopsAtTheSideItCrosses) {
	// In the left-side case the moving right edge ends at 5 + 4 = 9, just before the wall's left
	// edge at 10.
	const SweepCase cases[] = {
		{ "left side", { 10, 0, 20, 10 }, { 0, 0, 5, 5 }, { 20, 0, 25, 5 }, HRect::SIDE_LEFT, 4, 0 },
		// The step before the hit, rounded: one short of the last free row.
		{ "bottom side", { 0, 0, 50, 10 }, { 10, 40, 15, 45 }, { 10, 0, 15, 5 }, HRect::SIDE_BOTTOM, 0, -28 },
	};
	for (const SweepCase& c : cases) {
		int dx = -1, dy = -1;
		EXPECT_EQ(c.wall.sweepCollision(c.moving, c.target, dx, dy), c.flags) << c.name;
		EXPECT_EQ(dx, c.dx) << c.name;
		EXPECT_EQ(dy, c.dy) << c.name;
	}
}

TEST(RectSweep, FreePathLeavesOutputsAlone) {
	HRect wall(100, 100, 110, 110);
	HRect moving(0, 0, 5, 5);
	HRect target(30, 40, 35, 45);
	// The outputs are seeded with 77 and 88 so the test sees that a miss writes neither.
	int   dx = 77, dy = 88;
	EXPECT_EQ(wall.sweepCollision(moving, target, dx, dy), 0);
	EXPECT_EQ(dx, 77);
	EXPECT_EQ(dy, 88);
}

TEST(RectSweep, NoMotionIsNotADivisionByZero) {
	HRect wall(0, 0, 10, 10);
	HRect moving(5, 5, 8, 8);
	int   dx = 77, dy = 88;
	// The rectangle stays where it is, inside the wall; both steps come out 0 instead of coming
	// from a division by a zero distance.
	wall.sweepCollision(moving, moving, dx, dy);
	EXPECT_EQ(dx, 0);
	EXPECT_EQ(dy, 0);

	HRect away(50, 50, 55, 55);
	dx = 77;
	dy = 88;
	// A motionless rectangle away from the wall is a miss like any free path and leaves the
	// outputs alone.
	EXPECT_EQ(wall.sweepCollision(away, away, dx, dy), 0);
	EXPECT_EQ(dx, 77);
	EXPECT_EQ(dy, 88);
}
