/*
 * Checks HDirtyRectList, whose addRect takes (top, left, bottom, right), swaps reversed corners,
 * drops empty rectangles and folds in every entry that overlaps or touches the new one, even at a
 * corner, putting the merged entry last. Fixed sequences pin the exact list and its order. A list
 * filled to MAX_RECTS shows that a rectangle that merges with nothing collapses everything into
 * one bounding box, while a merging one still merges. getArea is checked in 64 bits, and a random
 * test compares coverage against a pixel mask.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/video/DirtyRectList.h"

namespace {

// One addRect call, written in its own (top, left, bottom, right) order.
struct Add {
	// Fields follow addRect's parameter order, not HRect's.
	int top, left, bottom, right;
};

// Entries as (x1, y1, x2, y2).
struct Box {
	// Fields follow HRect's (x1, y1, x2, y2) order, so an expected list can be written straight
	// from the entries.
	int x1, y1, x2, y2;
};

// expected holds the entries in list order, since a merged entry moves to the end.
struct SequenceCase {
	const char*      name;
	std::vector<Add> adds;
	std::vector<Box> expected;
};

// Reads the list through getRect so the order of the entries is kept.
std::vector<Box> s_entries(const HDirtyRectList& list) {
	std::vector<Box> out;
	for (int i = 0; i < list.getCount(); ++i) {
		const HRect* r = list.getRect(i);
		out.push_back({ r->x1, r->y1, r->x2, r->y2 });
	}
	return out;
}

// Comparing text rather than vectors makes a failure print both whole lists.
std::string s_text(const std::vector<Box>& boxes) {
	std::string s;
	for (const Box& b : boxes) {
		s += "(" + std::to_string(b.x1) + "," + std::to_string(b.y1) + ")-(" + std::to_string(b.x2) + "," +
				std::to_string(b.y2) + ") ";
	}
	return s;
}

} // namespace

// In "growth stops at a gap" the last add spans x 8 to 32 and merges with 0-10 and 30-38 into
// 0-38, but 40-50 stays apart across the two-column gap.
TEST(DirtyRectListAdd, SequencesGiveTheExactList) {
	const SequenceCase cases[] = {
		{ "empty height", { { 10, 10, 10, 50 } }, {} },
		{ "empty width", { { 0, 7, 20, 7 } }, {} },
		{ "duplicate", { { 0, 0, 10, 10 }, { 0, 0, 10, 10 } }, { { 0, 0, 10, 10 } } },
		{ "contained", { { 0, 0, 100, 100 }, { 10, 10, 20, 20 } }, { { 0, 0, 100, 100 } } },
		{ "containing", { { 10, 10, 20, 20 }, { 0, 0, 100, 100 } }, { { 0, 0, 100, 100 } } },
		{ "shared edge", { { 0, 0, 10, 10 }, { 0, 10, 10, 20 } }, { { 0, 0, 20, 10 } } },
		{ "shared corner", { { 0, 0, 10, 10 }, { 10, 10, 20, 20 } }, { { 0, 0, 20, 20 } } },
		{ "one column apart", { { 0, 0, 10, 10 }, { 0, 11, 10, 20 } }, { { 0, 0, 10, 10 }, { 11, 0, 20, 10 } } },
		{ "bridging", { { 0, 0, 10, 10 }, { 0, 20, 10, 30 }, { 0, 5, 10, 25 } }, { { 0, 0, 30, 10 } } },
		{ "chain", { { 20, 15, 30, 30 }, { 0, 10, 10, 20 }, { 5, 0, 25, 12 } }, { { 0, 0, 30, 30 } } },
		{ "reversed corners", { { 20, 30, 10, 5 } }, { { 5, 10, 30, 20 } } },
		{ "merged entry moves to the end",
		  { { 0, 0, 10, 10 }, { 50, 50, 60, 60 }, { 5, 5, 15, 15 } },
		  { { 50, 50, 60, 60 }, { 0, 0, 15, 15 } } },
		{ "growth stops at a gap",
		  { { 0, 0, 10, 10 }, { 0, 40, 10, 50 }, { 0, 30, 10, 38 }, { 0, 8, 10, 32 } },
		  { { 40, 0, 50, 10 }, { 0, 0, 38, 10 } } },
		{ "negative coordinates", { { -10, -20, 0, 0 }, { 0, 0, 5, 5 } }, { { -20, -10, 5, 5 } } },
	};
	// Each case starts from a fresh list so earlier entries cannot merge in.
	for (const SequenceCase& c : cases) {
		HDirtyRectList list;
		for (const Add& a : c.adds) {
			list.addRect(a.top, a.left, a.bottom, a.right);
		}
		EXPECT_EQ(s_text(s_entries(list)), s_text(c.expected)) << c.name;
	}
}

// add takes an HRect as (x1, y1, x2, y2), unlike addRect.
TEST(DirtyRectListAdd, AddTakesTheRectangleInItsOwnOrder) {
	HDirtyRectList list;
	list.add(HRect(1, 2, 30, 40));
	ASSERT_EQ(list.getCount(), 1);
	EXPECT_EQ(list.getRects()[0].x1, 1);
	EXPECT_EQ(list.getRects()[0].y1, 2);
	EXPECT_EQ(list.getRects()[0].x2, 30);
	EXPECT_EQ(list.getRects()[0].y2, 40);
	list.clear();
	EXPECT_EQ(list.getCount(), 0);
}

// 512 entries that neither overlap nor touch: 1 x 1 cells two pixels apart.
static void s_fill(HDirtyRectList& list) {
	// Cell i sits at x = (i % 32) * 2, y = (i / 32) * 2, so cells span x 0-63 and y 0-31 with a
	// free column and row between neighbours.
	for (int i = 0; i < HDirtyRectList::MAX_RECTS; ++i) {
		int x = (i % 32) * 2, y = (i / 32) * 2;
		list.addRect(y, x, y + 1, x + 1);
	}
	ASSERT_EQ(list.getCount(), HDirtyRectList::MAX_RECTS);
}

// The cells reach x 63 and y 31, so the bounding box with the new rectangle (x 300-320, y 200-210)
// is (0, 0)-(320, 210).
TEST(DirtyRectListFull, ARectangleThatDoesNotFitCollapsesTheList) {
	HDirtyRectList list;
	s_fill(list);
	list.addRect(200, 300, 210, 320);
	ASSERT_EQ(list.getCount(), 1);
	const HRect* r = list.getRect(0);
	EXPECT_EQ(r->x1, 0);
	EXPECT_EQ(r->y1, 0);
	EXPECT_EQ(r->x2, 320);
	EXPECT_EQ(r->y2, 210);
}

TEST(DirtyRectListFull, AMergingRectangleStillMerges) {
	HDirtyRectList list;
	s_fill(list);
	// Cells at x 0-1 and x 2-3 of row 0 both merge, so 512 - 2 + 1 = 511 entries remain.
	list.addRect(0, 0, 1, 3); // swallows the first two cells of row 0
	EXPECT_EQ(list.getCount(), HDirtyRectList::MAX_RECTS - 1);
	const HRect* last = list.getRect(list.getCount() - 1);
	EXPECT_EQ(last->x1, 0);
	EXPECT_EQ(last->x2, 3);

	// Already covered areas and empty ones change nothing on a full list.
	HDirtyRectList full;
	s_fill(full);
	// This equals cell 0 exactly, so nothing is moved: entry 0 keeps x2 = 1 instead of the merge
	// result going to the end.
	full.addRect(0, 0, 1, 1);
	full.addRect(5, 5, 5, 100);
	EXPECT_EQ(full.getCount(), HDirtyRectList::MAX_RECTS);
	EXPECT_EQ(full.getRect(0)->x2, 1);
}

// An empty list has area 0; 480 rows by 640 columns give 307200.
TEST(DirtyRectListArea, SumsEveryEntry) {
	HDirtyRectList list;
	EXPECT_EQ(list.getArea(), 0);
	list.addRect(0, 0, 480, 640);
	EXPECT_EQ(list.getArea(), 307200);
	list.clear();
	// Far beyond 32 bits: one entry over almost the whole plane.
	list.addRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
	EXPECT_EQ(list.getArea(), INT64_MAX); // saturates rather than wrapping
	list.clear();
	list.addRect(0, 0, 70000, 70000);
	list.addRect(0, 80000, 70000, 150000);
	// Two 70000 x 70000 entries kept apart by a 10000-column gap each exceed 32 bits; the sum is
	// 9.8e9.
	EXPECT_EQ(list.getArea(), 2 * int64_t(70000) * 70000);
}

// Random adds checked against a pixel model: every added pixel stays covered,
// entries never meet (not even at an edge) and the list never passes its cap.
TEST(DirtyRectListProperty, CoverageAndDisjointnessHoldAfterEveryAdd) {
	// The mask is W x H bytes; added marks every pixel ever added, covered is rebuilt from the
	// entries at each check.
	const int    W = 160, H = 120;
	std::mt19937 rng(12345);
	for (int round = 0; round < 40; ++round) {
		HDirtyRectList       list;
		std::vector<uint8_t> added(W * H, 0);
		// Small cells on a sparse grid fill the list; larger ones make merges.
		const int maxSize = round % 4 == 0 ? 1 : 1 + round % 9;
		const int adds = round % 4 == 0 ? 1500 : 300;
		for (int n = 0; n < adds; ++n) {
			int x = int(rng() % W), y = int(rng() % H);
			int w = 1 + int(rng() % maxSize), h = 1 + int(rng() % maxSize);
			if (round % 4 == 0) {
				x &= ~1;
				y &= ~1;
			}
			// Cells are clipped to the mask so every added pixel can be checked.
			int x2 = std::min(W, x + w), y2 = std::min(H, y + h);
			if (rng() % 2) {
				// Reversed corners must give the same coverage as the normal order.
				list.addRect(y2, x2, y, x); // corners reversed
			} else {
				list.addRect(y, x, y2, x2);
			}
			for (int py = y; py < y2; ++py) {
				for (int px = x; px < x2; ++px) {
					added[py * W + px] = 1;
				}
			}
			ASSERT_LE(list.getCount(), HDirtyRectList::MAX_RECTS);
			// The full check runs every 50 adds and after the last add, keeping the round fast.
			if (n % 50 != 49 && n != adds - 1) {
				continue;
			}
			std::vector<uint8_t> covered(W * H, 0);
			for (int i = 0; i < list.getCount(); ++i) {
				const HRect& a = *list.getRect(i);
				// Every entry must be non-empty after normalising.
				ASSERT_LT(a.x1, a.x2);
				ASSERT_LT(a.y1, a.y2);
				for (int j = i + 1; j < list.getCount(); ++j) {
					ASSERT_FALSE(a.intersects(*list.getRect(j))) << "round " << round << " entries " << i << "," << j;
				}
				// Entries are clamped to the mask so only pixels inside W x H are marked.
				for (int py = std::max(0, a.y1); py < std::min(H, a.y2); ++py) {
					for (int px = std::max(0, a.x1); px < std::min(W, a.x2); ++px) {
						covered[py * W + px] = 1;
					}
				}
			}
			for (int p = 0; p < W * H; ++p) {
				ASSERT_TRUE(!added[p] || covered[p]) << "round " << round << " pixel " << p % W << "," << p / W;
			}
		}
	}
}
