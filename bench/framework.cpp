// The framework's main loop and frame path. First the loop at rest: CPU time
// per second of wall time with no input, paused and running, through the real
// loop on SDL's dummy driver, against the floor of a bare loop that only pumps
// SDL's events and naps 1 ms a pass, as the event queue does when it is empty. Then one frame of 1, 25 and 100 dirty
// rectangles through m_drawFrame + m_presentFrame against SDL_BlitSurface +
// SDL_UpdateRects of the same rectangles from a prepared surface.
#include <SDL.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/video/MemorySurface.h"
#include "engine/video/SDLDisplayDevice.h"
#include "framework/PuzzleGame.h"

namespace {

double s_cpuSeconds() {
	timespec t;
	clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
	return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// User and system CPU seconds of the process so far.
void s_cpuSplit(double& user, double& system) {
	rusage u;
	getrusage(RUSAGE_SELF, &u);
	user = double(u.ru_utime.tv_sec) + double(u.ru_utime.tv_usec) * 1e-6;
	system = double(u.ru_stime.tv_sec) + double(u.ru_stime.tv_usec) * 1e-6;
}

double s_wallSeconds() {
	return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A game that paints every dirty rectangle from a prepared picture. While
// "running" it repaints a timer-sized strip on every time stamp; it quits
// once the wall-clock budget of the measurement is spent.
class BenchGame : public HPuzzleGame {
public:
	bool start() {
		if (m_cvars.initCvarManager() != 1) {
			return false;
		}
		m_registerDefaultCvars();
		m_cvars.setVariable("qv_spriteCursor", "0", 0);
		if (!m_createDisplayDevice("bench", false, 1, 640, 480) || !m_createInputDevice()) {
			return false;
		}
		if (!m_picture.allocate(640, 480, false)) {
			return false;
		}
		for (int i = 0; i < 640 * 480; ++i) {
			m_picture.getPixels()[i] = uint16_t(i * 2654435761u >> 16);
		}
		return true;
	}
	void stop() {
		m_picture.releaseBuffers();
		m_shutdownDevices();
		m_shutdownServices();
	}

	uint8_t m_handleEvent(HEvent* event) override {
		if (event->type != ET_TIMESTAMP) {
			return 0;
		}
		++timestamps;
		if (animate) {
			m_invalidateRect(HRect(43, 402, 43 + 160, 414));
		}
		return s_wallSeconds() >= m_deadline ? 1 : 0;
	}
	void        m_paintRect(HRect* rect, bool) override { m_pDisplayDevice->drawSurface(*rect, *rect, &m_picture); }
	float       m_getMusicVolume() override { return 0.0f; }
	float       m_getSoundVolume() override { return 0.0f; }
	const char* m_getTitle() override { return "bench"; }

	void runFor(double seconds) {
		m_deadline = s_wallSeconds() + seconds;
		m_runMainLoop();
	}

	H2DMemorySurface m_picture;
	bool             animate = false;
	long             timestamps = 0;

private:
	double m_deadline = 0;
};

// CPU percentage of one core while the loop rests for `seconds`.
double s_idleLoop(BenchGame& game, bool paused, double seconds) {
	game.m_bPaused = paused;
	game.animate = !paused;
	game.timestamps = 0;
	double user0, system0, user1, system1;
	s_cpuSplit(user0, system0);
	const double cpu0 = s_cpuSeconds();
	const double wall0 = s_wallSeconds();
	game.runFor(seconds);
	const double cpu = s_cpuSeconds() - cpu0;
	const double wall = s_wallSeconds() - wall0;
	s_cpuSplit(user1, system1);
	printf("loop at rest, %-8s: %6.2f %% of one core (%.3f s CPU in %.3f s wall; user %.2f %%, system %.2f %%), "
		   "%ld passes/s\n",
		   paused ? "paused" : "running", 100.0 * cpu / wall, cpu, wall, 100.0 * (user1 - user0) / wall,
		   100.0 * (system1 - system0) / wall, long(double(game.timestamps) / wall));
	return 100.0 * cpu / wall;
}

// The floor of any loop that naps 1 ms whenever it has nothing to do: the
// nap itself and SDL's event pump, nothing else, for `seconds`.
double s_napFloor(double seconds) {
	const double cpu0 = s_cpuSeconds();
	const double wall0 = s_wallSeconds();
	long         passes = 0;
	while (s_wallSeconds() - wall0 < seconds) {
		SDL_Event event;
		SDL_PumpEvents();
		while (SDL_PollEvent(&event)) {
		}
		SDL_Delay(1);
		++passes;
	}
	const double wall = s_wallSeconds() - wall0;
	const double percent = 100.0 * (s_cpuSeconds() - cpu0) / wall;
	printf("floor, SDL_PumpEvents + SDL_Delay(1) a pass: %6.2f %% of one core, %ld passes/s\n", percent,
		   long(double(passes) / wall));
	return percent;
}

// n rectangles that do not touch, spread over the screen.
std::vector<HRect> s_rects(int n) {
	const int          per = n == 1 ? 1 : n == 25 ? 5 : 10;
	const int          size = n == 1 ? 64 : n == 25 ? 48 : 32;
	const int          step = 640 / per;
	const int          stepY = 480 / per;
	std::vector<HRect> rects;
	for (int y = 0; y < per; ++y) {
		for (int x = 0; x < per; ++x) {
			rects.push_back(HRect(x * step + 4, y * stepY + 4, x * step + 4 + size, y * stepY + 4 + size));
		}
	}
	return rects;
}

template <typename F> double s_bestMicros(F frame) {
	std::vector<double> runs;
	for (int r = 0; r < 7; ++r) {
		const int  iterations = 400;
		const auto t0 = std::chrono::steady_clock::now();
		for (int i = 0; i < iterations; ++i) {
			frame();
		}
		runs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() /
					   iterations);
	}
	std::sort(runs.begin(), runs.end());
	return runs[runs.size() / 2];
}

void s_frames(BenchGame& game) {
	SDL_Surface* screen = static_cast<HSDL2DDisplayDevice*>(game.m_pDisplayDevice)->getSDLScreen();
	SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 16, screen->format->Rmask,
												screen->format->Gmask, screen->format->Bmask, 0);
	SDL_LockSurface(picture);
	for (int y = 0; y < 480; ++y) {
		memcpy(static_cast<uint8_t*>(picture->pixels) + y * picture->pitch, game.m_picture.getPixels() + y * 640,
			   640 * 2);
	}
	SDL_UnlockSurface(picture);

	for (int n : { 1, 25, 100 }) {
		const std::vector<HRect> rects = s_rects(n);
		std::vector<SDL_Rect>    sdlRects;
		long                     pixels = 0;
		for (const HRect& r : rects) {
			sdlRects.push_back(SDL_Rect{ Sint16(r.x1), Sint16(r.y1), Uint16(r.x2 - r.x1), Uint16(r.y2 - r.y1) });
			pixels += long(r.x2 - r.x1) * (r.y2 - r.y1);
		}
		const double ours = s_bestMicros([&] {
			for (const HRect& r : rects) {
				game.m_invalidateRect(r);
			}
			game.m_drawFrame(false);
			game.m_drawCursorInDirtyRects();
			game.m_presentFrame();
		});
		const double sdl = s_bestMicros([&] {
			for (SDL_Rect r : sdlRects) {
				SDL_Rect dst = r;
				SDL_BlitSurface(picture, &r, screen, &dst);
			}
			SDL_UpdateRects(screen, int(sdlRects.size()), sdlRects.data());
		});
		printf("frame of %3d dirty rectangles (%6ld px): framework %8.2f us, SDL_BlitSurface+SDL_UpdateRects "
			   "%8.2f us, ratio %.2f\n",
			   n, pixels, ours, sdl, ours / sdl);
	}
	SDL_FreeSurface(picture);
}

} // namespace

int main(int argc, char** argv) {
	setenv("SDL_VIDEODRIVER", "dummy", 0);
	const double seconds = argc > 1 ? atof(argv[1]) : 2.0;
	BenchGame    game;
	if (!game.start()) {
		fprintf(stderr, "no display on the dummy driver\n");
		return 1;
	}
	// The floor before and after the loop, so that a change in the machine's
	// load during the run shows as a difference between the two.
	const double floorBefore = s_napFloor(seconds);
	const double paused = s_idleLoop(game, true, seconds);
	const double running = s_idleLoop(game, false, seconds);
	const double floorAfter = s_napFloor(seconds);
	const double floor = 0.5 * (floorBefore + floorAfter);
	printf("loop at rest / floor: paused %.2f, running %.2f (paused target: under 1 %% of one core)\n", paused / floor,
		   running / floor);
	if (argc <= 2) { // a second argument: the loop alone, for a profiler
		s_frames(game);
	}
	game.stop();
	return 0;
}
