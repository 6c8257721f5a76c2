// The thread layer: initialisation and its allocator, the argument and
// initialisation checks of every operation, mutexes and semaphores across
// threads.
#include "engine/core/Threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <sched.h>
#include <string>
#include <vector>

namespace {

// Counts what goes through an installed allocator, and can run dry.
int  g_iAllocations = 0;
int  g_iReleases = 0;
// While set, the allocator fails every request without counting it.
bool g_bDry = false;

// Allocation hook for HThreadAllocator: returns null while g_bDry is set, otherwise counts the
// call and forwards to malloc.
void* s_countingAllocate(size_t size) {
	if (g_bDry) {
		return nullptr;
	}
	++g_iAllocations;
	return malloc(size);
}

// Release hook: counts each call and frees with free.
void s_countingRelease(void* pointer) {
	++g_iReleases;
	free(pointer);
}

// Each test begins with the layer shut down and the counters cleared, whatever the test before
// left. SetUp ignores the shutdown result, so it calls shutdown whether or not the layer is up.
class ThreadLayer : public ::testing::Test {
protected:
	void SetUp() override {
		threadsShutdown();
		g_iAllocations = g_iReleases = 0;
		g_bDry = false;
	}
	// Other tests in this program use HMutex, which expects a live layer.
	void TearDown() override {
		threadsShutdown();
		threadsInit(nullptr);
	}
};

// A second init on a live layer is refused with TR_ALREADY_INITIALISED and leaves the layer up;
// after shutdown, init succeeds again.
TEST_F(ThreadLayer, InitTwiceIsRefusedUntilShutdown) {
	EXPECT_EQ(threadsInit(nullptr), TR_OK);
	EXPECT_TRUE(threadsIsInitialised());
	EXPECT_EQ(threadsInit(nullptr), TR_ALREADY_INITIALISED);
	EXPECT_EQ(threadsShutdown(), TR_OK);
	EXPECT_FALSE(threadsIsInitialised());
	EXPECT_EQ(threadsInit(nullptr), TR_OK);
}

// The hooks are taken as a pair. Both null selects the default allocator. One without the other is
// TR_BAD_ARGUMENT and leaves the layer down.
TEST_F(ThreadLayer, AllocatorPairs) {
	struct Case {
		HThreadAllocator pair;
		int              result;
		bool             initialised;
	} cases[] = {
		{ { s_countingAllocate, nullptr }, TR_BAD_ARGUMENT, false },
		{ { nullptr, s_countingRelease }, TR_BAD_ARGUMENT, false },
		{ { nullptr, nullptr }, TR_OK, true },
		{ { s_countingAllocate, s_countingRelease }, TR_OK, true },
	};
	for (const Case& c : cases) {
		// Each case starts from a shut-down layer, so an earlier success does not turn the next
		// init into TR_ALREADY_INITIALISED.
		threadsShutdown();
		EXPECT_EQ(threadsInit(&c.pair), c.result);
		EXPECT_EQ(threadsIsInitialised(), c.initialised);
	}
}

TEST_F(ThreadLayer, RecordsGoThroughTheInstalledAllocator) {
	HThreadAllocator pair = { s_countingAllocate, s_countingRelease };
	ASSERT_EQ(threadsInit(&pair), TR_OK);
	HMutexRecord*     mutex = nullptr;
	HSemaphoreRecord* semaphore = nullptr;
	ASSERT_EQ(mutexCreate(&mutex), TR_OK);
	ASSERT_EQ(semaphoreCreate(&semaphore, 1), TR_OK);
	// One allocation per created mutex or semaphore record, and one release per destroy.
	EXPECT_EQ(g_iAllocations, 2);
	EXPECT_EQ(mutexDestroy(mutex), TR_OK);
	EXPECT_EQ(semaphoreDestroy(semaphore), TR_OK);
	EXPECT_EQ(g_iReleases, 2);
}

TEST_F(ThreadLayer, OutOfMemoryLeavesNullHandles) {
	HThreadAllocator pair = { s_countingAllocate, s_countingRelease };
	ASSERT_EQ(threadsInit(&pair), TR_OK);
	g_bDry = true;
	int               argument = 0;
	// The handles start non-null so the test can see each failing create write nullptr to them.
	HThreadRecord*    thread = reinterpret_cast<HThreadRecord*>(&argument);
	HMutexRecord*     mutex = reinterpret_cast<HMutexRecord*>(&argument);
	HSemaphoreRecord* semaphore = reinterpret_cast<HSemaphoreRecord*>(&argument);
	auto              idle = [](void*) -> void* { return nullptr; };
	EXPECT_EQ(threadCreate(&thread, idle, &argument, 0), TR_OUT_OF_MEMORY);
	EXPECT_EQ(mutexCreate(&mutex), TR_OUT_OF_MEMORY);
	EXPECT_EQ(semaphoreCreate(&semaphore, 1), TR_OUT_OF_MEMORY);
	EXPECT_EQ(thread, nullptr);
	EXPECT_EQ(mutex, nullptr);
	EXPECT_EQ(semaphore, nullptr);
}

// Each operation with arguments that pass its earlier checks, and what it
// answers with the layer down; then with null where a handle belongs.
TEST_F(ThreadLayer, ArgumentAndInitialisationChecks) {
	int               dummy = 0;
	// These handles point at an int, never at a real record; the cases rely on each operation
	// refusing before it touches them.
	HThreadRecord*    thread = reinterpret_cast<HThreadRecord*>(&dummy);
	HMutexRecord*     mutex = reinterpret_cast<HMutexRecord*>(&dummy);
	HSemaphoreRecord* semaphore = reinterpret_cast<HSemaphoreRecord*>(&dummy);
	HThreadRecord*    outThread = nullptr;
	HMutexRecord*     outMutex = nullptr;
	HSemaphoreRecord* outSemaphore = nullptr;
	HThreadId         id;
	auto              idle = [](void*) -> void* { return nullptr; };

	struct Case {
		std::string          name;
		std::function<int()> down; // valid arguments, layer not initialised
		std::function<int()> bad;  // a null or out-of-range argument
	} cases[] = {
		{ "threadCreate", [&] { return threadCreate(&outThread, idle, &dummy, 0); },
		  [&] { return threadCreate(&outThread, idle, nullptr, 0); } },
		{ "threadDestroy", [&] { return threadDestroy(thread); }, [&] { return threadDestroy(nullptr); } },
		{ "threadGetId", [&] { return threadGetId(thread, &id); }, [&] { return threadGetId(thread, nullptr); } },
		{ "mutexCreate", [&] { return mutexCreate(&outMutex); }, [&] { return mutexCreate(nullptr); } },
		{ "mutexDestroy", [&] { return mutexDestroy(mutex); }, [&] { return mutexDestroy(nullptr); } },
		{ "mutexLock", [&] { return mutexLock(mutex); }, [&] { return mutexLock(nullptr); } },
		{ "mutexTryLock", [&] { return mutexTryLock(mutex); }, [&] { return mutexTryLock(nullptr); } },
		{ "mutexUnlock", [&] { return mutexUnlock(mutex); }, [&] { return mutexUnlock(nullptr); } },
		{ "mutexCopy", [&] { return mutexCopy(mutex, mutex); }, [&] { return mutexCopy(mutex, nullptr); } },
		{ "semaphoreCreate", [&] { return semaphoreCreate(&outSemaphore, 1); },
		  [&] { return semaphoreCreate(&outSemaphore, 0); } },
		{ "semaphoreDestroy", [&] { return semaphoreDestroy(semaphore); }, [&] { return semaphoreDestroy(nullptr); } },
		{ "semaphoreWait", [&] { return semaphoreWait(semaphore); }, [&] { return semaphoreWait(nullptr); } },
		{ "semaphoreTryWait", [&] { return semaphoreTryWait(semaphore); }, [&] { return semaphoreTryWait(nullptr); } },
		{ "semaphoreCopy", [&] { return semaphoreCopy(semaphore, semaphore); },
		  [&] { return semaphoreCopy(nullptr, semaphore); } },
	};
	// With the layer down, every operation answers TR_NOT_INITIALISED even though its arguments
	// are valid.
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(c.down(), TR_NOT_INITIALISED);
	}
	// With the layer live, a null handle, a null out pointer, a null thread argument or a
	// semaphore count of 0 is TR_BAD_ARGUMENT.
	ASSERT_EQ(threadsInit(nullptr), TR_OK);
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(c.bad(), TR_BAD_ARGUMENT);
	}
	// A negative initial count and a null routine are refused as well.
	EXPECT_EQ(semaphoreCreate(&outSemaphore, -3), TR_BAD_ARGUMENT);
	EXPECT_EQ(threadCreate(&outThread, nullptr, &dummy, 0), TR_BAD_ARGUMENT);
}

TEST_F(ThreadLayer, CopiesOfLiveObjectsAreRefused) {
	ASSERT_EQ(threadsInit(nullptr), TR_OK);
	HMutexRecord*     a = nullptr;
	HMutexRecord*     b = nullptr;
	HSemaphoreRecord* c = nullptr;
	HSemaphoreRecord* d = nullptr;
	ASSERT_EQ(mutexCreate(&a), TR_OK);
	ASSERT_EQ(mutexCreate(&b), TR_OK);
	ASSERT_EQ(semaphoreCreate(&c, 1), TR_OK);
	ASSERT_EQ(semaphoreCreate(&d, 2), TR_OK);
	// Copying one live object onto another is TR_UNSUPPORTED.
	EXPECT_EQ(mutexCopy(a, b), TR_UNSUPPORTED);
	EXPECT_EQ(semaphoreCopy(c, d), TR_UNSUPPORTED);
	// Both objects still work as before.
	EXPECT_EQ(mutexLock(a), TR_OK);
	EXPECT_EQ(mutexTryLock(b), TR_OK);
	EXPECT_EQ(semaphoreTryWait(c), TR_OK);
	// c started at 1, so the second try fails with TR_BUSY instead of blocking.
	EXPECT_EQ(semaphoreTryWait(c), TR_BUSY);
	EXPECT_EQ(mutexUnlock(a), TR_OK);
	EXPECT_EQ(mutexUnlock(b), TR_OK);
	EXPECT_EQ(mutexDestroy(a), TR_OK);
	EXPECT_EQ(mutexDestroy(b), TR_OK);
	EXPECT_EQ(semaphoreDestroy(c), TR_OK);
	EXPECT_EQ(semaphoreDestroy(d), TR_OK);
}

// The worker takes the mutex, says so, and lets go only when told.
struct HoldJob {
	HMutexRecord*     mutex;
	// Atomic flags carry the handshake between the test thread and the worker.
	std::atomic<bool> held{ false };
	std::atomic<bool> release{ false };
};

// Thread routine: locks, sets held, yields until release is set, then unlocks, so the mutex stays
// taken for as long as the test needs.
void* s_holdMutex(void* argument) {
	HoldJob* job = static_cast<HoldJob*>(argument);
	mutexLock(job->mutex);
	job->held = true;
	while (!job->release) {
		sched_yield();
	}
	mutexUnlock(job->mutex);
	return nullptr;
}

TEST_F(ThreadLayer, TryLockSeesAMutexHeldByAnotherThread) {
	ASSERT_EQ(threadsInit(nullptr), TR_OK);
	HoldJob job;
	ASSERT_EQ(mutexCreate(&job.mutex), TR_OK);
	HThreadRecord* thread = nullptr;
	// The last argument is 42 here and -1 in a later test, and both are accepted.
	ASSERT_EQ(threadCreate(&thread, s_holdMutex, &job, 42), TR_OK);
	HThreadId id;
	ASSERT_EQ(threadGetId(thread, &id), TR_OK);
	// The record is ours to drop while the thread still runs.
	EXPECT_EQ(threadDestroy(thread), TR_OK);
	// Waits until the worker owns the mutex before probing it.
	while (!job.held) {
		sched_yield();
	}
	// While another thread holds the mutex, the try answers TR_BUSY without waiting.
	EXPECT_EQ(mutexTryLock(job.mutex), TR_BUSY);
	job.release = true;
	// HThreadId goes to pthread_join directly, so the thread is joined even though its record was
	// already destroyed.
	ASSERT_EQ(pthread_join(id, nullptr), 0);
	// After the join the mutex is free again.
	EXPECT_EQ(mutexTryLock(job.mutex), TR_OK);
	EXPECT_EQ(mutexUnlock(job.mutex), TR_OK);
	EXPECT_EQ(mutexDestroy(job.mutex), TR_OK);
}

TEST_F(ThreadLayer, SemaphoreCountsDown) {
	ASSERT_EQ(threadsInit(nullptr), TR_OK);
	HSemaphoreRecord* semaphore = nullptr;
	ASSERT_EQ(semaphoreCreate(&semaphore, 2), TR_OK);
	EXPECT_EQ(semaphoreWait(semaphore), TR_OK);
	EXPECT_EQ(semaphoreTryWait(semaphore), TR_OK);
	// Count 2 allows two takes, whether by wait or by try, and the third try is TR_BUSY.
	EXPECT_EQ(semaphoreTryWait(semaphore), TR_BUSY);
	EXPECT_EQ(semaphoreDestroy(semaphore), TR_OK);
}

TEST_F(ThreadLayer, ThreadRunsItsRoutineOnTheArgument) {
	ASSERT_EQ(threadsInit(nullptr), TR_OK);
	std::atomic<int> seen{ 0 };
	// Runs on the new thread: stores 7 and returns its argument as the thread's result.
	auto             body = [](void* argument) -> void* {
        static_cast<std::atomic<int>*>(argument)->store(7);
        return argument;
	};
	HThreadRecord* thread = nullptr;
	ASSERT_EQ(threadCreate(&thread, body, &seen, -1), TR_OK);
	HThreadId id;
	ASSERT_EQ(threadGetId(thread, &id), TR_OK);
	void* result = nullptr;
	// The routine's return value comes back through pthread_join.
	ASSERT_EQ(pthread_join(id, &result), 0);
	EXPECT_EQ(result, &seen);
	EXPECT_EQ(seen.load(), 7);
	// Destroying the record after the join also succeeds.
	EXPECT_EQ(threadDestroy(thread), TR_OK);
}

} // namespace
