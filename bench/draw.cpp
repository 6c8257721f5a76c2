// The game's paint on the started game (dummy video): a full repaint of a
// board in play (background, 36 blended tiles, HUD), a typical frame of play
// (one slide and one burst) painted where it is dirty, the same frame painted
// whole as a naive game would, the tutorial hand's glow blit, and 1000 HUD
// numbers of seven digits. The ratio lines compare the play frame with the
// full repaint and with the naive frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "engine/video/DisplayDevice.h"
#include "game/ZBGameState.h"
#include "game/Zorbin.h"
#include "tests/support/GameDriver.h"
#include "bench/RatioReporter.h"

namespace {

void s_present(Zorbin& g) {
	g.m_drawFrame(false);
	g.m_drawCursorInDirtyRects();
	g.m_presentFrame();
}

// A level in play: three kinds, the blank at (0, 0), every cell's picture
// chosen, the timer half full.
Zorbin& s_playing() {
	Zorbin& g = sharedGameDriver().game();
	g.m_setPaused(false);
	g.m_state = GS_PLAYING;
	g.m_animLeft = g.m_animLength = 0;
	g.m_settings.m_didTutorial = 1;
	g.m_score = 123456;
	g.m_burstsToGo = 4;
	g.m_timeLimit = 60.0f;
	g.m_timeLeft = 30.0f;
	for (int y = 0; y < ZBBoard::SIZE; ++y) {
		for (int x = 0; x < ZBBoard::SIZE; ++x) {
			g.m_board.m_cells[y][x].m_type = 1 + (x + 2 * y) % 3;
			g.m_board.m_cells[y][x].m_setAnimation(false, 0);
		}
	}
	g.m_board.m_cells[0][0].m_type = 0;
	g.m_board.m_blankX = g.m_board.m_blankY = 0;
	g.m_board.m_tickAnimations(g, 0);
	g.m_updateTimer();
	g.m_invalidateAll();
	s_present(g);
	return g;
}

// The dirty areas of one frame of play: three tiles sliding along row 0, a
// burst row exploding one frame on, the score and bursts to go, a pop-up.
void s_markPlayFrame(Zorbin& g, int frame) {
	g.m_state = GS_SLIDING;
	g.m_lastBlank = { 0, 0 };
	g.m_board.m_blankX = 3;
	g.m_animLength = 64;
	g.m_animLeft = 64 - (frame % 64);
	g.m_invalidateSlide();
	for (int x = 0; x < ZBBoard::SIZE; ++x) {
		g.m_board.m_cells[4][x].m_setAnimation(true, 256);
		g.m_board.m_cells[4][x].m_animationLeft = 256 - (frame * 23) % 256;
	}
	g.m_board.m_tickAnimations(g, 0);
	g.m_invalidateRect(Zorbin::s_scoreRect);
	g.m_invalidateRect(Zorbin::s_toGoRect);
	g.m_invalidateRect(HRect(250, 200 - frame % 40, 340, 225));
}

void BM_FullRepaint(benchmark::State& state) {
	Zorbin& g = s_playing();
	for (auto _ : state) {
		g.m_invalidateAll();
		s_present(g);
	}
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_PlayFrame(benchmark::State& state) {
	Zorbin& g = s_playing();
	int     frame = 0;
	for (auto _ : state) {
		s_markPlayFrame(g, frame++);
		s_present(g);
	}
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

void BM_PlayFrameNaive(benchmark::State& state) {
	Zorbin& g = s_playing();
	int     frame = 0;
	for (auto _ : state) {
		s_markPlayFrame(g, frame++);
		g.m_invalidateAll();
		s_present(g);
	}
}
BENCHMARK(BM_PlayFrameNaive)->Unit(benchmark::kMicrosecond);

void BM_HandGlow(benchmark::State& state) {
	Zorbin& g = s_playing();
	g.m_loadTutorialImages();
	g.m_settings.m_didTutorial = 0;
	g.m_tutorialStep = 2;
	HRect hand(0, 0, 0, 0);
	if (!g.m_getTutorialHandRect(hand)) {
		state.SkipWithError("no tutorial hand");
		return;
	}
	for (auto _ : state) {
		g.m_drawTutorial(hand);
	}
	g.m_settings.m_didTutorial = 1;
	g.m_unloadTutorialImages();
	g.m_pDisplayDevice->getDirtyRectList().clear();
}
BENCHMARK(BM_HandGlow)->Unit(benchmark::kMicrosecond);

void BM_DrawNumber1000(benchmark::State& state) {
	Zorbin& g = s_playing();
	for (auto _ : state) {
		for (int i = 0; i < 1000; ++i) {
			g.m_drawNumber("1234567", 595, 154, Zorbin::s_scoreRect);
		}
		g.m_pDisplayDevice->getDirtyRectList().clear();
	}
}
BENCHMARK(BM_DrawNumber1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
	benchmark::Initialize(&argc, argv);
	RatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	const double full = reporter.seconds["BM_FullRepaint"];
	const double play = reporter.seconds["BM_PlayFrame"];
	const double naive = reporter.seconds["BM_PlayFrameNaive"];
	if (full > 0 && play > 0 && naive > 0) {
		printf("play frame / full repaint: %.3f\n", play / full);
		printf("naive play frame / play frame: %.2f\n", naive / play);
	}
	sharedGameDriver().shutdown();
	benchmark::Shutdown();
	return 0;
}
