/*
 * Checks the Mersenne Twister generator against std::mt19937 loaded with the state that the
 * generator's seeding should build: each of the 624 words is the one before times 69069.
 * randomInt(max) must take exactly one raw output per call and reduce it by a plain remainder by
 * max + 1. With UINT32_MAX it must return the raw output. Two subclasses override randomInt, one
 * counting calls and one returning a fixed value, to pin down how randomFloat consumes and scales
 * outputs.
 */
#include "engine/core/MersenneTwisterRNG.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <vector>

namespace {
// An independent reference: the library's MT19937 loaded with the state the
// multiplicative seeding produces, written out by hand here.
std::mt19937 s_referenceFor(uint32_t s) {
	std::ostringstream state;
	uint32_t           word = s;
	for (int i = 0; i < 624; ++i) {
		state << word << ' ';
		word = 69069u * word;
	}
	state << 624; // position: regenerate before the first output
	std::mt19937       reference;
	std::istringstream in(state.str());
	in >> reference;
	return reference;
}

// Counts the draws that reach randomInt, however they are made.
class CountingMT : public HMersenneTwisterRNG {
public:
	uint32_t randomInt(uint32_t max) override {
		++m_draws;
		return HMersenneTwisterRNG::randomInt(max);
	}
	int m_draws = 0;
};
}

class RNGReferenceTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RNGReferenceTest, RawOutputsMatchReferenceAcrossSeveralRegenerations) {
	HMersenneTwisterRNG rng;
	rng.seed(GetParam());
	std::mt19937 reference = s_referenceFor(GetParam());
	// 3 * 624 + 5 draws cross three regenerations of the state block; max UINT32_MAX - 1 means a
	// remainder by 0xFFFFFFFF, so a raw 0xFFFFFFFF comes out as 0.
	for (int i = 0; i < 3 * 624 + 5; ++i) {
		ASSERT_EQ(rng.randomInt(UINT32_MAX - 1u), reference() % 0xFFFFFFFFu) << "draw " << i;
	}
}

TEST_P(RNGReferenceTest, SmallRangesArePlainRemaindersOfOneOutputEach) {
	HMersenneTwisterRNG rng;
	rng.seed(GetParam());
	std::mt19937   reference = s_referenceFor(GetParam());
	// The maxima repeat and include 0, so every call, whatever its range, is checked to consume
	// exactly one output; max + 1ull keeps the divisor from wrapping.
	const uint32_t maxima[] = { 35, 5, 0, 2, 1000, 35, 5 };
	for (int round = 0; round < 200; ++round) {
		for (uint32_t max : maxima) {
			ASSERT_EQ(rng.randomInt(max), static_cast<uint32_t>(reference() % (max + 1ull)));
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Seeds, RNGReferenceTest, ::testing::Values(0u, 1u, 4357u, 0xDEADBEEFu, 4294967295u));

TEST(RNGTest, SeedingRemembersTheSeedAndFollowsTheMultiplicativeRule) {
	HMersenneTwisterRNG rng;
	// Before any seed, getSeed reports 0.
	EXPECT_EQ(rng.getSeed(), 0u);
	rng.seed(1);
	EXPECT_EQ(rng.getSeed(), 1u);

	// The reference engine with the plain library seeding would differ.
	std::mt19937        standardSeeded(1);
	HMersenneTwisterRNG again;
	again.seed(1);
	std::mt19937   reference = s_referenceFor(1);
	const uint32_t first = again.randomInt(UINT32_MAX);
	EXPECT_EQ(first, reference());
	EXPECT_NE(first, standardSeeded());
}

// Seed 0 gives all-zero state words because 0 times 69069 stays 0, and the unseeded generator is
// expected to behave the same; every output across two regenerations must be 0.
TEST(RNGTest, SeedZeroAndTheUnseededGeneratorDrawOnlyZeros) {
	HMersenneTwisterRNG unseeded;
	HMersenneTwisterRNG zero;
	zero.seed(0);
	for (int i = 0; i < 1300; ++i) {
		ASSERT_EQ(unseeded.randomInt(UINT32_MAX), 0u);
		ASSERT_EQ(zero.randomInt(1000), 0u);
	}
}

TEST(RNGTest, ReseedingRestartsTheSequence) {
	HMersenneTwisterRNG rng;
	rng.seed(77);
	std::vector<uint32_t> first;
	for (int i = 0; i < 700; ++i) {
		first.push_back(rng.randomInt(99));
	}
	// Seeding again resets the state, so the 700 draws, which span a regeneration, repeat exactly.
	rng.seed(77);
	for (int i = 0; i < 700; ++i) {
		ASSERT_EQ(rng.randomInt(99), first[i]);
	}
}

TEST(RNGTest, FullRangeReturnsTheRawOutput) {
	HMersenneTwisterRNG rng;
	rng.seed(12345);
	std::mt19937 reference = s_referenceFor(12345);
	for (int i = 0; i < 100; ++i) {
		ASSERT_EQ(rng.randomInt(UINT32_MAX), reference());
	}
}

TEST(RNGTest, ZeroRangeAndFloatsConsumeExactlyOneOutput) {
	CountingMT counted;
	counted.seed(99);
	std::mt19937 reference = s_referenceFor(99);

	// Even max 0, whose answer is always 0, takes one output, and the reference skips one to stay
	// in step.
	EXPECT_EQ(counted.randomInt(0), 0u);
	reference();
	const float    f = counted.randomFloat();
	const uint32_t raw = reference();
	EXPECT_EQ(counted.m_draws, 2);
	// randomFloat takes one output through randomInt, reduces it by 0xFFFFFFFF and scales it by
	// 2^-32.
	EXPECT_FLOAT_EQ(f, static_cast<float>(raw % 0xFFFFFFFFu) * (1.0f / 4294967296.0f));
	// The stream continues in step after the float.
	EXPECT_EQ(counted.randomInt(UINT32_MAX - 1u), reference() % 0xFFFFFFFFu);
}

namespace {
// Hands out a fixed value so the top of the float range can be reached.
class FixedOutputMT : public HMersenneTwisterRNG {
public:
	explicit FixedOutputMT(uint32_t value) : m_value(value) {}
	// Reduces the fixed value the same way the real generator does, so randomFloat sees exactly
	// this output.
	uint32_t randomInt(uint32_t max) override { return m_value % (max + 1u); }
	uint32_t m_value;
};
}

TEST(RNGTest, FloatsStayBelowOneAtTheTopOfTheRange) {
	const float    belowOne = std::nextafter(1.0f, 0.0f);
	// Near 2^32, floats are 256 apart. 0xFFFFFF80 lies halfway and rounds up to 2^32, while
	// 0xFFFFFF7F rounds down to 0xFFFFFF00. Outputs on both sides of that rounding point must
	// still map below 1.0.
	const uint32_t outputs[] = { 0xFFFFFFFEu, 0xFFFFFF80u, 0xFFFFFF7Fu, 0xFFFFFF00u };
	for (uint32_t output : outputs) {
		FixedOutputMT rng(output);
		const float   f = rng.randomFloat();
		EXPECT_LT(f, 1.0f) << output;
		EXPECT_GE(f, 0.99999f) << output;
	}
	FixedOutputMT top(0xFFFFFFFEu);
	// The largest output must give the largest float below 1.0, not 1.0 itself.
	EXPECT_EQ(top.randomFloat(), belowOne);

	HMersenneTwisterRNG rng;
	rng.seed(5);
	for (int i = 0; i < 20000; ++i) {
		const float f = rng.randomFloat();
		ASSERT_GE(f, 0.0f);
		ASSERT_LT(f, 1.0f);
	}
}

TEST(RNGTest, TwoGeneratorsSeededAlikeAgreeForAnyMaxima) {
	HMersenneTwisterRNG a;
	HMersenneTwisterRNG b;
	a.seed(0x12345678u);
	b.seed(0x12345678u);
	// The maxima come from a separate engine, so both generators see the same wide spread of
	// ranges.
	std::mt19937 pick(3);
	for (int i = 0; i < 5000; ++i) {
		const uint32_t max = pick();
		ASSERT_EQ(a.randomInt(max), b.randomInt(max));
	}
}
