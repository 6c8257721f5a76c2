// The opaque and alpha-masked row copies.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/video/Renderer.h"

// Lengths 0 through 40 cover the empty row, short tails and longer rows; only alpha exactly 255
// may take the source pixel, so 254 and 1 beside opaque runs show an off-by-one cut.
TEST(CopyRow, MaskedCopyTakesOnlyAlpha255) {
	std::mt19937 rng(3);
	for (int length = 0; length <= 40; ++length) {
		std::vector<uint16_t> src(length), dst(length);
		std::vector<uint8_t>  alpha(length);
		for (int i = 0; i < length; ++i) {
			src[i] = uint16_t(rng());
			dst[i] = uint16_t(rng());
			// Runs of opaque, runs of transparent, and 254 and 1 between them.
			const int run = (i / 5) % 4;
			// The run index cycles every 20 pixels: 0-4 opaque, 5-9 transparent, 10-14 at 254,
			// 15-19 a random mix of 255 and 1.
			alpha[i] = run == 0 ? 255 : run == 1 ? 0 : run == 2 ? 254 : uint8_t(rng() & 1 ? 255 : 1);
		}
		std::vector<uint16_t> out = dst;
		sm_copyOpaqueRow16(out.data(), src.data(), alpha.data(), length);
		for (int i = 0; i < length; ++i) {
			ASSERT_EQ(out[i], alpha[i] == 255 ? src[i] : dst[i]) << "length " << length << " pixel " << i;
		}
	}
}

// A count of 0 or a negative count must leave the destination as it was; only the count of 5
// copies.
TEST(CopyRow, PlainCopyAndEmptyRows) {
	std::vector<uint16_t> src = { 1, 2, 3, 4, 5 }, dst(5, 9);
	sm_copyRow16(dst.data(), src.data(), 0);
	sm_copyRow16(dst.data(), src.data(), -4);
	EXPECT_EQ(dst, std::vector<uint16_t>(5, 9));
	sm_copyRow16(dst.data(), src.data(), 5);
	EXPECT_EQ(dst, src);
}
