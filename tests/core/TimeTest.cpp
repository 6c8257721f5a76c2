/*
 * Checks KyTime, a 64-bit tick value kept as low and high 32-bit halves, along with its signed and
 * clamped differences. Also checks the swappable time source behind getTicks and delayMs.
 * FakeClock installs itself as the source for its lifetime and puts the previous one back when
 * destroyed.
 */
#include "engine/core/Time.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>
#include <SDL/SDL.h>

namespace {

struct DiffCase {
	KyTime   a;
	KyTime   b;
	int64_t  diff;
	uint32_t diff32;
};

TEST(KyTime, Differences) {
	// difference is the plain 64-bit subtraction read as signed, so it wraps. difference32 gives 0
	// when the result is negative or too large for 32 bits.
	const DiffCase cases[] = {
		{ { 5, 0 }, { 10, 0 }, -5, 0 },
		{ { 10, 0 }, { 5, 0 }, 5, 5 },
		{ { 7, 0 }, { 7, 0 }, 0, 0 },
		{ { 0, 1 }, { 0xFFFFFFFFu, 0 }, 1, 1 },             // across the halves
		{ { 3, 0 }, { 0xFFFFFFFEu, 0 }, -0xFFFFFFFBll, 0 }, // the counter wrapped
		{ { 0, 2 }, { 0, 0 }, 0x200000000ll, 0 },           // too large for 32 bits
		{ { 0, 0 }, { 1, 0x80000000u }, 0x7FFFFFFFFFFFFFFFll, 0 },
	};
	for (const DiffCase& c : cases) {
		EXPECT_EQ(KyTime::difference(c.a, c.b), c.diff) << c.a.getTime64() << " - " << c.b.getTime64();
		EXPECT_EQ(KyTime::difference32(c.a, c.b), c.diff32) << c.a.getTime64() << " - " << c.b.getTime64();
		EXPECT_EQ(KyTime::differenceTime(c.a, c.b).getTime64(), static_cast<uint64_t>(c.diff));
	}
}

TEST(KyTime, HalvesAndTheirValues) {
	const KyTime t(7, 1);
	EXPECT_EQ(t.getTime64(), 0x100000007ull);
	EXPECT_EQ(t.getLow(), 7u);
	EXPECT_EQ(t.getHigh(), 1u);
	EXPECT_EQ(t.getTime32(), 7u);
	const KyTime back = KyTime::fromTime64(0x123456789ABCull);
	EXPECT_EQ(back.getLow(), 0x56789ABCu);
	EXPECT_EQ(back.getHigh(), 0x1234u);
	EXPECT_EQ(KyTime().getTime64(), 0u);
}

TEST(TimeSource, FakeClockReplacesTicksAndSleep) {
	HTimeSource* real = getTimeSource();
	{
		FakeClock clock(1000);
		EXPECT_EQ(getTimeSource(), &clock);
		KyTime t = getTicks();
		EXPECT_EQ(t.getLow(), 1000u);
		EXPECT_EQ(t.getHigh(), 0u);
		delayMs(5);
		delayMs(1);
		EXPECT_EQ(getTicks().getLow(), 1006u);
		EXPECT_EQ(clock.sleeps(), (std::vector<uint32_t>{ 5, 1 }));
		// With auto-advance 3, each read returns the current time and then moves it on, so the
		// first read is still 1006.
		clock.setAutoAdvance(3);
		EXPECT_EQ(getTicks().getLow(), 1006u);
		EXPECT_EQ(getTicks().getLow(), 1009u);
		clock.set(0xFFFFFFFFu);
		clock.setAutoAdvance(0);
		delayMs(2); // the 32-bit counter wraps
		// 0xFFFFFFFF plus 2 wraps the low half to 1.
		EXPECT_EQ(getTicks().getLow(), 1u);
	}
	EXPECT_EQ(getTimeSource(), real);
}

TEST(TimeSource, NullRestoresSdlClock) {
	HTimeSource* real = getTimeSource();
	FakeClock    clock(42);
	// Null puts back the SDL-based default source.
	setTimeSource(nullptr);
	EXPECT_EQ(getTimeSource(), real);
	setTimeSource(&clock);
	EXPECT_EQ(getTicks().getLow(), 42u);
}

TEST(TimeSource, SdlClockMovesForward) {
	ASSERT_EQ(SDL_Init(0), 0); // starts SDL's tick counter
	const KyTime before = getTicks();
	delayMs(2);
	const KyTime after = getTicks();
	EXPECT_EQ(after.getHigh(), 0u);
	// A 2 ms delay must move the real counter by at least 2.
	EXPECT_GE(KyTime::difference32(after, before), 2u);
	SDL_Quit();
}

} // namespace
