// The installed game as a player starts it, on a virtual X server of its own:
// the time from exec to the first frame of the start screen, the peak
// resident memory there, and the processor time it takes per second of wall
// time idling at the start screen and while a level is on the board. Several
// runs; the figures are printed beside the targets and beside the X server's
// own share of the same seconds.
//
//   build/release/bench/bench_program [runs]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/ArchivePictures.h"
#include "tests/support/GameSession.h"

namespace {

double nowSeconds() {
	return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// User plus system time of a process, in seconds.
double cpuSeconds(pid_t pid) {
	const std::string stat = readWholeFile("/proc/" + std::to_string(pid) + "/stat");
	const size_t      nameEnd = stat.rfind(')');
	if (nameEnd == std::string::npos) {
		return -1;
	}
	// Fields after the name: state is field 3, utime 14 and stime 15.
	unsigned long user = 0, system = 0;
	if (sscanf(stat.c_str() + nameEnd + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) !=
		2) {
		return -1;
	}
	return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

long peakResidentKb(pid_t pid) {
	const std::string status = readWholeFile("/proc/" + std::to_string(pid) + "/status");
	const size_t      at = status.find("VmHWM:");
	return at == std::string::npos ? -1 : atol(status.c_str() + at + 6);
}

// Share of one core the game and the server take over the next seconds.
void measureCpu(pid_t game, pid_t server, double seconds, double& gameShare, double& serverShare) {
	const double g0 = cpuSeconds(game), s0 = cpuSeconds(server), t0 = nowSeconds();
	usleep(useconds_t(seconds * 1e6));
	const double t1 = nowSeconds();
	gameShare = (cpuSeconds(game) - g0) / (t1 - t0);
	serverShare = (cpuSeconds(server) - s0) / (t1 - t0);
}

struct Run {
	double startMs = 0;
	long   peakKb = 0;
	double idleGame = 0, idleServer = 0;
	double playGame = 0, playServer = 0;
};

void summary(const char* what, std::vector<double> values, const char* unit, double target) {
	std::sort(values.begin(), values.end());
	const double median = values[values.size() / 2];
	printf("%-44s median %8.2f %-5s (%.2f .. %.2f)   target %g %s: %.2fx of it\n", what, median, unit, values.front(),
		   values.back(), target, unit, median / target);
}

} // namespace

int main(int argc, char** argv) {
	const int            runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
	const InstalledGame& installed = InstalledGame::get();
	if (!installed.ok()) {
		fprintf(stderr, "%s\n", installed.error().c_str());
		return 1;
	}
	ArchivePictures pictures;
	if (!pictures.open(installed.archive()) || !pictures.get("info_start.jpg")) {
		fprintf(stderr, "cannot read the installed archive\n");
		return 1;
	}
	std::vector<Run> results;
	for (int i = 0; i < runs; ++i) {
		VirtualDisplay display;
		std::string    error;
		if (!display.start(800, 600, error)) {
			fprintf(stderr, "%s\n", error.c_str());
			return 1;
		}
		GameSession  game(display);
		Run          run;
		const double t0 = nowSeconds();
		// The theme and the sounds are mixed as on a machine with a sound card.
		if (!game.start(installed.program("tumblix"), {},
						{ "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null", "SDL_DISKAUDIODELAY=46" }) ||
			!game.findWindow(30000) ||
			!game.waitFor([&](const X11Picture& s) { return showsPicture(s, 23, 17, pictures.get("info_start.jpg")); },
						  30000)) {
			fprintf(stderr, "run %d: no start screen\n%s\n", i + 1,
					(game.lastError().empty() ? game.output() : game.lastError()).c_str());
			return 1;
		}
		run.startMs = (nowSeconds() - t0) * 1000;
		run.peakKb = peakResidentKb(game.process().pid());
		usleep(500000);
		measureCpu(game.process().pid(), display.pid(), 3.0, run.idleGame, run.idleServer);
		// Into the first level: the tutorial's board, with its pulsing hand.
		game.click(233, 408);
		if (!game.waitFor([&](const X11Picture& s) { return showsPicture(s, 60, 355, pictures.get("tutorial_1.jpg")); },
						  30000)) {
			fprintf(stderr, "run %d: no tutorial\n", i + 1);
			return 1;
		}
		measureCpu(game.process().pid(), display.pid(), 3.0, run.playGame, run.playServer);
		game.click(540, 460);
		game.process().waitForExit(10000);
		results.push_back(run);
		printf("run %d: start screen after %.0f ms, peak %ld kB, idle %.2f%% (server %.2f%%), play %.2f%% (server "
			   "%.2f%%)\n",
			   i + 1, run.startMs, run.peakKb, run.idleGame * 100, run.idleServer * 100, run.playGame * 100,
			   run.playServer * 100);
	}
	std::vector<double> start, peak, idle, idleServer, play, playServer;
	for (const Run& r : results) {
		start.push_back(r.startMs);
		peak.push_back(double(r.peakKb) / 1024.0);
		idle.push_back(r.idleGame * 100);
		idleServer.push_back(r.idleServer * 100);
		play.push_back(r.playGame * 100);
		playServer.push_back(r.playServer * 100);
	}
	printf("\n%d runs of the installed tumblix on Xvfb 800x600x24, sound mixed to SDL's disk driver:\n", runs);
	summary("exec to first frame of the start screen", start, "ms", 500);
	summary("peak resident memory at the start screen", peak, "MB", 40);
	summary("CPU per second, idle at the start screen", idle, "%", 2);
	summary("  the X server meanwhile", idleServer, "%", 2);
	summary("CPU per second, tutorial board in play", play, "%", 2);
	summary("  the X server meanwhile", playServer, "%", 2);
	return 0;
}
