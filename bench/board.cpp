// Board throughput over all 38 levels and many seeds: levels generated, played
// with slides until every burst has refilled, and forced to burst line after
// line. The generator is measured against the standard library's MT19937.
#include "engine/core/MersenneTwisterRNG.h"
#include "game/ZBBoard.h"
#include "game/ZBGameState.h"
#include "game/ZBTileTypes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace {
struct LevelBoard {
	int colours;
	int colourOffset;
	int beans;
};

// Colours, colour offset and black jelly beans of levels 1 to 38.
const LevelBoard s_levels[] = {
	{ 3, 0, 0 }, { 3, 0, 0 }, { 3, 0, 1 }, { 3, 0, 2 }, { 3, 0, 3 }, { 4, 0, 0 }, { 4, 0, 1 }, { 4, 0, 2 },
	{ 4, 0, 3 }, { 5, 0, 0 }, { 5, 0, 1 }, { 5, 0, 2 }, { 5, 0, 3 }, { 6, 0, 0 }, { 6, 0, 1 }, { 6, 0, 2 },
	{ 6, 0, 3 }, { 6, 1, 3 }, { 6, 1, 3 }, { 6, 1, 3 }, { 6, 2, 3 }, { 6, 2, 3 }, { 6, 2, 3 }, { 6, 3, 3 },
	{ 6, 3, 3 }, { 6, 3, 3 }, { 6, 4, 3 }, { 6, 4, 3 }, { 6, 4, 3 }, { 6, 5, 3 }, { 6, 5, 3 }, { 6, 5, 3 },
	{ 6, 6, 3 }, { 6, 6, 3 }, { 6, 6, 3 }, { 6, 7, 3 }, { 6, 7, 3 }, { 6, 7, 3 },
};
const int LEVELS = sizeof(s_levels) / sizeof(s_levels[0]);
const int MOVES_PER_BOARD = 40;

// Resolves the way the game's update does, without the animation time between.
int s_settle(ZBBoard& board) {
	int  lines = 0;
	int  points = 0;
	bool wildcard = false;
	bool bean = false;
	int  bursts = 0;
	while (board.m_resolve(lines, points, wildcard, bean) != GS_PLAYING) {
		bursts += lines;
	}
	return bursts;
}

// A greedy player: the first slide on the blank's lines that completes a
// line, else a random one, so that bursts and refills get their share.
void s_pickMove(const ZBBoard& board, std::mt19937& player, int& x, int& y) {
	for (int i = 0; i < 2 * ZBBoard::SIZE; ++i) {
		const bool row = i < ZBBoard::SIZE;
		const int  cx = row ? i : board.m_blankX;
		const int  cy = row ? board.m_blankY : i - ZBBoard::SIZE;
		if (board.m_canMove(cx, cy) != ZBBoard::MOVE_OK) {
			continue;
		}
		ZBBoard trial = board;
		int     oldX = 0;
		int     oldY = 0;
		trial.m_moveTile(cx, cy, oldX, oldY);
		if (!trial.m_hasNoMatches()) {
			x = cx;
			y = cy;
			return;
		}
	}
	const int  along = static_cast<int>(player() % ZBBoard::SIZE);
	const bool row = (player() & 1) != 0;
	x = row ? along : board.m_blankX;
	y = row ? board.m_blankY : along;
}

void BM_GenerateLevels(benchmark::State& state) {
	HMersenneTwisterRNG rng;
	ZBBoard             board(rng);
	uint32_t            seed = 1;
	for (auto _ : state) {
		rng.seed(seed++);
		for (const LevelBoard& level : s_levels) {
			board.m_setup(level.colours, level.colourOffset, level.beans, false);
		}
		benchmark::DoNotOptimize(board.m_cells[5][5].m_type);
	}
	state.counters["boards/s"] = benchmark::Counter(double(state.iterations()) * LEVELS, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GenerateLevels);

void BM_GenerateAndPlayLevels(benchmark::State& state) {
	HMersenneTwisterRNG rng;
	ZBBoard             board(rng);
	std::mt19937        player(12345);
	uint32_t            seed = 1;
	long                moves = 0;
	long                bursts = 0;
	for (auto _ : state) {
		rng.seed(seed++);
		for (const LevelBoard& level : s_levels) {
			board.m_setup(level.colours, level.colourOffset, level.beans, false);
			for (int m = 0; m < MOVES_PER_BOARD; ++m) {
				int x = 0;
				int y = 0;
				s_pickMove(board, player, x, y);
				int oldX = 0;
				int oldY = 0;
				if (board.m_moveTile(x, y, oldX, oldY) == ZBBoard::MOVE_OK) {
					++moves;
					bursts += s_settle(board);
				}
			}
		}
	}
	state.counters["boards/s"] = benchmark::Counter(double(state.iterations()) * LEVELS, benchmark::Counter::kIsRate);
	state.counters["moves/s"] = benchmark::Counter(double(moves), benchmark::Counter::kIsRate);
	state.counters["bursts/board"] = double(bursts) / (double(state.iterations()) * LEVELS);
}
BENCHMARK(BM_GenerateAndPlayLevels);

// Every level, each of its rows and columns in turn forced full and burst
// together with the next one, then refilled to a settled board.
void BM_BurstAndRefillLevels(benchmark::State& state) {
	HMersenneTwisterRNG rng;
	ZBBoard             board(rng);
	uint32_t            seed = 1;
	long                bursts = 0;
	for (auto _ : state) {
		rng.seed(seed++);
		for (const LevelBoard& level : s_levels) {
			board.m_setup(level.colours, level.colourOffset, level.beans, false);
			for (int line = 0; line < ZBBoard::SIZE; ++line) {
				const int kind = level.colourOffset + 1 + line % level.colours;
				for (int i = 0; i < ZBBoard::SIZE; ++i) {
					for (ZBCell* cell : { &board.m_cells[line][i], &board.m_cells[i][(line + 1) % ZBBoard::SIZE] }) {
						if (cell->m_type != TT_BLANK) {
							cell->m_type = kind;
						}
					}
				}
				bursts += s_settle(board);
			}
		}
	}
	state.counters["boards/s"] = benchmark::Counter(double(state.iterations()) * LEVELS, benchmark::Counter::kIsRate);
	state.counters["bursts/s"] = benchmark::Counter(double(bursts), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BurstAndRefillLevels);

// One tile's worth of draws from each generator.
void BM_DrawsEngineMT(benchmark::State& state) {
	HMersenneTwisterRNG rng;
	rng.seed(4357);
	HRNG& any = rng;
	for (auto _ : state) {
		benchmark::DoNotOptimize(any.randomInt(35) + any.randomInt(5));
	}
}
BENCHMARK(BM_DrawsEngineMT);

void BM_DrawsStdMT(benchmark::State& state) {
	std::mt19937 rng(4357);
	for (auto _ : state) {
		benchmark::DoNotOptimize(rng() % 36u + rng() % 6u);
	}
}
BENCHMARK(BM_DrawsStdMT);

// Keeps each run's time per iteration so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
	void ReportRuns(const std::vector<Run>& runs) override {
		for (const Run& run : runs) {
			m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
		}
		ConsoleReporter::ReportRuns(runs);
	}
	std::map<std::string, double> m_times;
};
}

int main(int argc, char** argv) {
	benchmark::Initialize(&argc, argv);
	RatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	const auto ours = reporter.m_times.find("BM_DrawsEngineMT");
	const auto peer = reporter.m_times.find("BM_DrawsStdMT");
	if (ours != reporter.m_times.end() && peer != reporter.m_times.end() && peer->second > 0) {
		std::printf("engine MT19937 / std::mt19937 time per tile draw: %.2f\n", ours->second / peer->second);
	}
	benchmark::Shutdown();
	return 0;
}
