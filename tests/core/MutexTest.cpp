// HMutex: creation rules, operations without a mutex, and mutual exclusion
// under contention (the music stream's decoder and rewind rely on it).
#include "engine/core/Mutex.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(Mutex, CreateTwiceKeepsTheFirst) {
	HMutex mutex;
	EXPECT_TRUE(mutex.create());
	EXPECT_TRUE(mutex.lock());
	EXPECT_FALSE(mutex.create());
	// Still the same, held mutex: a fresh one would be free.
	EXPECT_FALSE(mutex.tryLock());
	EXPECT_TRUE(mutex.unlock());
	EXPECT_TRUE(mutex.tryLock());
	EXPECT_TRUE(mutex.unlock());
}

TEST(Mutex, WithoutAMutexEverythingFailsAtOnce) {
	HMutex mutex;
	EXPECT_FALSE(mutex.lock());
	EXPECT_FALSE(mutex.tryLock());
	EXPECT_FALSE(mutex.unlock());
	ASSERT_TRUE(mutex.create());
	mutex.destroy();
	EXPECT_FALSE(mutex.lock());
	mutex.destroy(); // a second destroy is harmless
	EXPECT_TRUE(mutex.create());
}

// Several threads bump a counter with a deliberately split read-modify-write;
// without exclusion increments get lost.
TEST(Mutex, ExcludesUnderContention) {
	HMutex mutex;
	ASSERT_TRUE(mutex.create());
	const int                threads = 6;
	const int                rounds = 20000;
	volatile long            counter = 0;
	std::vector<std::thread> workers;
	for (int t = 0; t < threads; ++t) {
		workers.emplace_back([&] {
			for (int i = 0; i < rounds; ++i) {
				ASSERT_TRUE(mutex.lock());
				long seen = counter;
				std::this_thread::yield();
				counter = seen + 1;
				ASSERT_TRUE(mutex.unlock());
			}
		});
	}
	for (std::thread& w : workers) {
		w.join();
	}
	EXPECT_EQ(counter, static_cast<long>(threads) * rounds);
}

} // namespace
