// The process entry of both programs.
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "engine/platform/CommandLine.h"
#include "engine/platform/CrashHandler.h"
#include "game/Zorbin.h"

// The help text names the game by its own title.
static const char* s_gameTitle() {
	return g_game.m_getTitle();
}

// Start-up decodes some 150 pictures one after another, each through blocks
// of up to a few megabytes (the file, the decoded picture, the surface), and
// the pictures' surfaces stay. Freed blocks are kept in the heap rather than
// mapped and unmapped each time, so the next picture reuses pages already
// touched; and the heap is grown once, large enough for everything start-up
// keeps, and backed by huge pages where the system offers them, so that its
// memory arrives in a few faults rather than one for every 4 KB page. Where
// the heap does not grow in one piece (another allocator) nothing is asked
// of the system.
static void* s_belowHugePages; // the part of the heap's top below the first huge page, never used

static void s_prepareHeap() {
	const intptr_t  pad = intptr_t(24) << 20;
	const uintptr_t huge = uintptr_t(2) << 20;
	mallopt(M_MMAP_THRESHOLD, 32 << 20);
	mallopt(M_TRIM_THRESHOLD, 64 << 20);
	mallopt(M_TOP_PAD, static_cast<int>(pad));
	char* const before = static_cast<char*>(sbrk(0));
	// The heap's unused top, which the growth extends; the block of the
	// growth is taken from its start and given back at once.
	const size_t topBefore = mallinfo2().keepcost;
	void* volatile grow = malloc(1 << 20); // volatile: kept, or the pair is optimised away
	char* const after = static_cast<char*>(sbrk(0));
	free(grow);
	mallopt(M_TOP_PAD, 128 << 10);
	if (before == reinterpret_cast<char*>(-1) || after - before < pad ||
		topBefore > reinterpret_cast<uintptr_t>(before)) {
		return;
	}
	const uintptr_t top = reinterpret_cast<uintptr_t>(before) - topBefore;
	const uintptr_t low = (reinterpret_cast<uintptr_t>(before) + huge - 1) & ~(huge - 1);
	const uintptr_t high = reinterpret_cast<uintptr_t>(after) & ~(huge - 1);
	// All of it is free space of the heap's top; a page the growth touched
	// there would keep its 2 MB from becoming one huge page, so it goes.
	if (high <= low || madvise(reinterpret_cast<void*>(low), high - low, MADV_DONTNEED) != 0 ||
		madvise(reinterpret_cast<void*>(low), high - low, MADV_HUGEPAGE) != 0) {
		return;
	}
	// Later blocks start at the first huge page: what lies below it is
	// taken once and left alone (only its first bytes are ever touched).
	const uintptr_t headers = 64;
	if (low > top + headers) {
		s_belowHugePages = malloc(low - top - headers);
	}
}

int main(int argc, char** argv) {
	s_prepareHeap();
	static char resourceDir[4096];
	static char commandLine[2000];
	setHelpTitleFunction(s_gameTitle);
	getResourceDir(resourceDir, 4095, argv[0]);
	parseArguments(commandLine, sizeof(commandLine), argc, argv, "Tumblix");
	HSignalHandler previous = installSignalHandlers();
	g_game.m_run(commandLine, resourceDir, reinterpret_cast<void*>(previous));
	exit(0);
}
