// A whole level played headless by the test player as fast as the events
// allow: one time stamp a millisecond of game time, every frame painted and
// presented on the dummy video driver, the player's clicks at a person's
// pace. Reports game frames per second of processor time and how a frame
// splits between the update (the game's event handling) and the paint;
// the start screen's idle frame is the floor to compare a played frame with.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>

#include "game/ZBGameState.h"
#include "game/Zorbin.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TestPlayer.h"

namespace {
double s_cpuSeconds() {
	timespec t;
	clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
	return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Split {
	double update = 0;
	double paint = 0;
	long   frames = 0;
};

// One frame: paint what is dirty, then the time stamp 1 ms later and what
// the player does by then.
void s_frame(GameDriver& driver, TestPlayer* player, Split& split) {
	double t0 = s_cpuSeconds();
	driver.frame();
	double t1 = s_cpuSeconds();
	driver.handle(demo::timestamp(driver.now() + 1));
	if (player) {
		player->act(driver, driver.now());
	}
	double t2 = s_cpuSeconds();
	split.paint += t1 - t0;
	split.update += t2 - t1;
	++split.frames;
}

Split s_level;
Split s_idle;

void BM_PlayLevelTwo(benchmark::State& state) {
	GameDriver& driver = sharedGameDriver();
	Zorbin&     game = driver.game();
	for (auto _ : state) {
		TestPlayer player(TestPlayer::MOUSE);
		game.m_startGame(2);
		game.m_state = GS_LEVEL_INTRO;
		game.m_animLeft = game.m_animLength = 1000;
		game.m_invalidateAll();
		// The level, its bonuses and the next level's information screen.
		while (game.m_levelIndex == 1 && game.m_state != GS_INFO_START) {
			s_frame(driver, &player, s_level);
		}
	}
	state.counters["frames/level"] = double(s_level.frames) / double(state.iterations());
}
BENCHMARK(BM_PlayLevelTwo)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_IdleStartScreen(benchmark::State& state) {
	GameDriver& driver = sharedGameDriver();
	Zorbin&     game = driver.game();
	game.m_state = GS_INFO_START;
	game.m_invalidateAll();
	for (auto _ : state) {
		s_frame(driver, nullptr, s_idle);
	}
}
BENCHMARK(BM_IdleStartScreen);

void s_report(const char* name, const Split& s) {
	const double total = s.update + s.paint;
	if (s.frames == 0 || total <= 0) {
		return;
	}
	printf("%-22s %8ld frames  %10.0f frames per CPU second  update %5.1f%%  paint %5.1f%%  %.2f us a frame\n", name,
		   s.frames, double(s.frames) / total, 100.0 * s.update / total, 100.0 * s.paint / total,
		   1e6 * total / double(s.frames));
}
}

int main(int argc, char** argv) {
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	s_report("level 2, played", s_level);
	s_report("start screen, idle", s_idle);
	if (s_level.frames && s_idle.frames) {
		const double played = (s_level.update + s_level.paint) / double(s_level.frames);
		const double idle = (s_idle.update + s_idle.paint) / double(s_idle.frames);
		printf("played frame / idle frame: %.2f\n", idle > 0 ? played / idle : 0.0);
	}
	sharedGameDriver().shutdown();
	benchmark::Shutdown();
	return 0;
}
