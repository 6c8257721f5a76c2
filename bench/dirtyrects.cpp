// Dirty-rectangle list against pixman's region union on the same traces: a
// game-like frame sequence and an adversarial one. Reports time per trace and
// the area each would have the frame repaint (pixman's is the exact union).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/video/DirtyRectList.h"

namespace {

using Frame = std::vector<HRect>; // (x1, y1, x2, y2)
using Trace = std::vector<Frame>;

// A slide of one board row or column, the score and level digits, the timer
// bar, score pop-ups drifting up, and the software cursor moving.
Trace s_gameTrace() {
	std::mt19937 rng(7);
	const int    bx = 200, by = 40, cell = 56;
	Trace        trace;
	int          cursorX = 300, cursorY = 200;
	for (int f = 0; f < 1000; ++f) {
		Frame     fr;
		const int line = int(rng() % 6);
		for (int i = 0; i < 6; ++i) {
			if (f % 2) {
				fr.push_back(HRect(bx + i * cell, by + line * cell, bx + (i + 1) * cell, by + (line + 1) * cell));
			} else {
				fr.push_back(HRect(bx + line * cell, by + i * cell, bx + (line + 1) * cell, by + (i + 1) * cell));
			}
		}
		for (int d = 0; d < 8; ++d) {
			fr.push_back(HRect(20 + d * 14, 100, 34 + d * 14, 120)); // score digits
		}
		for (int d = 0; d < 2; ++d) {
			fr.push_back(HRect(20 + d * 14, 150, 34 + d * 14, 170)); // bursts to go
		}
		fr.push_back(HRect(20, 200, 20 + 160 - (f % 160), 212)); // timer bar
		for (int p = 0; p < 3; ++p) {
			const int px = bx + 30 + p * 100, py = by + 300 - (f * 2 + p * 40) % 280;
			fr.push_back(HRect(px, py + 2, px + 60, py + 26)); // where it was
			fr.push_back(HRect(px, py, px + 60, py + 24));     // where it is
		}
		const int nx = cursorX + int(rng() % 9) - 4, ny = cursorY + int(rng() % 9) - 4;
		fr.push_back(HRect(cursorX, cursorY, cursorX + 32, cursorY + 32));
		fr.push_back(HRect(nx, ny, nx + 32, ny + 32));
		cursorX = nx;
		cursorY = ny;
		trace.push_back(fr);
	}
	return trace;
}

// 511 disjoint cells in shuffled order fill the list so that every later add
// walks all of it; bars then bridge neighbours, each merge shifting the array,
// and a last rectangle covers everything.
Trace s_adversarialTrace() {
	std::mt19937 rng(11);
	Trace        trace;
	for (int f = 0; f < 20; ++f) {
		Frame fr;
		for (int i = 0; i < 511; ++i) {
			const int x = (i % 32) * 20, y = (i / 32) * 20;
			fr.push_back(HRect(x, y, x + 18, y + 18));
		}
		std::shuffle(fr.begin(), fr.end(), rng);
		for (int b = 0; b < 200; ++b) {
			const int x = int(rng() % 31) * 20 + 10, y = int(rng() % 16) * 20 + 5;
			fr.push_back(HRect(x, y, x + 20, y + 4));
		}
		fr.push_back(HRect(0, 0, 640, 480));
		trace.push_back(fr);
	}
	return trace;
}

const Trace& s_trace(int which) {
	static const Trace game = s_gameTrace();
	static const Trace adversarial = s_adversarialTrace();
	return which == 0 ? game : adversarial;
}

size_t s_rectCount(const Trace& t) {
	size_t n = 0;
	for (const Frame& f : t) {
		n += f.size();
	}
	return n;
}

void BM_DirtyRectList(benchmark::State& state) {
	const Trace&   trace = s_trace(int(state.range(0)));
	HDirtyRectList list;
	int64_t        area = 0;
	for (auto _ : state) {
		area = 0;
		for (const Frame& f : trace) {
			list.clear();
			for (const HRect& r : f) {
				list.addRect(r.y1, r.x1, r.y2, r.x2);
			}
			area += list.getArea();
			benchmark::DoNotOptimize(list.getCount());
		}
	}
	state.counters["area_per_frame"] = double(area) / double(trace.size());
	state.counters["rects_per_s"] =
			benchmark::Counter(double(s_rectCount(trace)), benchmark::Counter::kIsIterationInvariantRate);
	state.SetLabel(state.range(0) == 0 ? "game frames" : "adversarial");
}

void BM_PixmanRegion(benchmark::State& state) {
	const Trace& trace = s_trace(int(state.range(0)));
	int64_t      area = 0;
	for (auto _ : state) {
		area = 0;
		for (const Frame& f : trace) {
			pixman_region32_t region;
			pixman_region32_init(&region);
			for (const HRect& r : f) {
				pixman_region32_union_rect(&region, &region, r.x1, r.y1, unsigned(r.x2 - r.x1), unsigned(r.y2 - r.y1));
			}
			int                   n = 0;
			const pixman_box32_t* boxes = pixman_region32_rectangles(&region, &n);
			for (int i = 0; i < n; ++i) {
				area += int64_t(boxes[i].x2 - boxes[i].x1) * (boxes[i].y2 - boxes[i].y1);
			}
			pixman_region32_fini(&region);
		}
	}
	state.counters["area_per_frame"] = double(area) / double(trace.size());
	state.counters["rects_per_s"] =
			benchmark::Counter(double(s_rectCount(trace)), benchmark::Counter::kIsIterationInvariantRate);
	state.SetLabel(state.range(0) == 0 ? "game frames" : "adversarial");
}

} // namespace

BENCHMARK(BM_DirtyRectList)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixmanRegion)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
