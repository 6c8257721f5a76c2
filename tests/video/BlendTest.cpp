// The blend equation, its fast paths and the row loops, each against the
// plain reference of BlendReference.h.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/video/Blend.h"
#include "engine/video/Renderer.h"
#include "tests/video/BlendReference.h"

namespace {

class BlendTest : public ::testing::Test {
protected:
	void SetUp() override {
		sm_setHint(0, 0);
		refApplyFormat(REF_565);
		sm_setBlendState(REF_ALPHA_OVER);
	}
	void TearDown() override { sm_setHint(0, 0); }
};

std::string describe(const HBlendParams& p) {
	char text[96];
	std::snprintf(text, sizeof text, "(%d,%d,%d,%d,%d,%d,%d,%d,%d)", p.iSrcAlphaSource, p.iSrcFactorSource,
				  p.iSrcInvert, p.uConstantA, p.iDstAlphaSource, p.iDstFactorSource, p.iDstInvert, p.uConstantB,
				  p.iOperation);
	return text;
}

// Runs the rows through sm_blendRow16 and pixel by pixel through
// sm_blendPixels16 and compares both with the reference; stops at the first
// difference so that a broken path reports one line, not a million.
void expectMatchesReference(const HBlendParams& p, const RefFormat& f, bool threshold, const std::vector<uint16_t>& src,
							const std::vector<uint16_t>& dst, const std::vector<uint8_t>* alpha) {
	refApplyFormat(f);
	sm_setHint(0, threshold ? 1 : 0);
	sm_setBlendState(p);

	std::vector<uint16_t> rows = dst;
	sm_blendRow16(rows.data(), src.data(), alpha ? alpha->data() : nullptr, int(src.size()));
	for (size_t i = 0; i < src.size(); ++i) {
		const int      a = alpha ? (*alpha)[i] : 255;
		const uint16_t expected = refBlendOrKeep(p, f, threshold, src[i], dst[i], a);
		const uint16_t single = a == 0 ? dst[i] : sm_blendPixels16(src[i], dst[i], uint8_t(a));
		if (rows[i] != expected || single != expected) {
			ADD_FAILURE() << describe(p) << " threshold " << threshold << " pixel " << i << ": src 0x" << std::hex
						  << src[i] << " dst 0x" << dst[i] << " alpha " << std::dec << a << " expected 0x" << std::hex
						  << expected << " row 0x" << rows[i] << " pixel 0x" << single;
			return;
		}
	}
}

// Every pair of channel values of the format's widest channel, at every
// alpha. Each channel takes its own permutation of the pair so that a mix-up
// between channels shows.
struct PairGrid {
	std::vector<uint16_t> src, dst;
	std::vector<uint8_t>  alpha;
};

uint16_t gridPixel(const RefFormat& f, int v) {
	const int perm[3] = { v * 7 + 3, v, v * 13 + 5 };
	unsigned  p = 0;
	for (int c = 0; c < 3; ++c) {
		p |= unsigned(perm[c] & ((1 << f.bits[c]) - 1)) << f.shift[c];
	}
	return uint16_t(p);
}

PairGrid makePairGrid(const RefFormat& f) {
	const int values = 1 << std::max(f.bits[0], std::max(f.bits[1], f.bits[2]));
	PairGrid  g;
	for (int i = 0; i < values; ++i) {
		for (int j = 0; j < values; ++j) {
			for (int a = 0; a < 256; ++a) {
				g.src.push_back(gridPixel(f, i));
				g.dst.push_back(gridPixel(f, j));
				g.alpha.push_back(uint8_t(a));
			}
		}
	}
	return g;
}

} // namespace

// The worked examples on a 5-6-5 screen, through the single pixel and
// through a row long enough for the vector path.
TEST_F(BlendTest, WorkedExamples) {
	struct Case {
		const char*  name;
		HBlendParams p;
		bool         threshold;
		uint16_t     src, dst;
		uint8_t      alpha;
		uint16_t     expected;
	};
	const Case cases[] = {
		{ "red over blue at 128", REF_ALPHA_OVER, false, 0xF800, 0x001F, 128, 0x780F },
		{ "white over white truncates", REF_ALPHA_OVER, false, 0xFFFF, 0xFFFF, 128, 0xF7DE },
		{ "alpha 255 is the source", REF_ALPHA_OVER, false, 0x1234, 0xABCD, 255, 0x1234 },
		{ "alpha 0 is the destination", REF_ALPHA_OVER, false, 0x1234, 0xABCD, 0, 0xABCD },
		{ "threshold keeps below 128", REF_ALPHA_OVER, true, 0x1234, 0xABCD, 127, 0xABCD },
		{ "threshold copies from 128", REF_ALPHA_OVER, true, 0x1234, 0xABCD, 128, 0x1234 },
		{ "additive clamps", { 2, 1, 0, 255, 1, 1, 0, 255, 0 }, false, 0xF800, 0xF800, 255, 0xF800 },
		{ "multiply darkens 5- and 6-bit channels",
		  { 1, 1, 0, 255, 1, 1, 0, 255, 1 },
		  false,
		  0x8410,
		  0x8410,
		  255,
		  0x0881 },
		{ "darker minus lighter clamps to 0", { 1, 1, 0, 255, 1, 1, 0, 255, 2 }, false, 0x4208, 0x8410, 255, 0x0000 },
		{ "destination minus source", { 1, 1, 0, 255, 1, 1, 0, 255, 3 }, false, 0x0841, 0x8410, 255, 0x7BCF },
		{ "operation 7 is black", { 2, 1, 0, 255, 3, 1, 0, 255, 7 }, false, 0xFFFF, 0xFFFF, 200, 0x0000 },
		{ "negative operation is black", { 2, 1, 0, 255, 3, 1, 0, 255, -1 }, false, 0xFFFF, 0xFFFF, 200, 0x0000 },
		{ "constant fade at 128", { 4, 1, 0, 128, 5, 1, 0, 255, 0 }, false, 0xF800, 0x001F, 255, 0x780F },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		sm_setHint(0, c.threshold ? 1 : 0);
		sm_setBlendState(c.p);
		EXPECT_EQ(sm_blendPixels16(c.src, c.dst, c.alpha), c.expected);

		std::vector<uint16_t> src(11, c.src), dst(11, c.dst);
		std::vector<uint8_t>  alpha(11, c.alpha);
		sm_blendRow16(dst.data(), src.data(), alpha.data(), int(dst.size()));
		const uint16_t rowExpected = c.alpha == 0 ? c.dst : c.expected;
		for (uint16_t px : dst) {
			ASSERT_EQ(px, rowExpected);
		}
	}
}

// Every channel pair at every alpha, for every operation and invert setting
// of the standard sources, and for the fade and additive settings.
class BlendExhaustiveTest : public BlendTest, public ::testing::WithParamInterface<RefFormat> {};

TEST_P(BlendExhaustiveTest, MatchesReferenceOnEveryChannelPair) {
	const RefFormat f = GetParam();
	const PairGrid  g = makePairGrid(f);

	std::vector<HBlendParams> states;
	for (int op : { 0, 1, 2, 3, 4, -1 }) {
		for (int srcInvert = 0; srcInvert <= 1; ++srcInvert) {
			for (int dstInvert = 0; dstInvert <= 1; ++dstInvert) {
				states.push_back({ 2, 1, srcInvert, 255, 3, 1, dstInvert, 255, op });
			}
		}
	}
	for (int srcInvert = 0; srcInvert <= 1; ++srcInvert) {
		for (int dstInvert = 0; dstInvert <= 1; ++dstInvert) {
			states.push_back({ 4, 1, srcInvert, 100, 5, 1, dstInvert, 255, 0 }); // constant fade
			states.push_back({ 2, 1, srcInvert, 255, 1, 1, dstInvert, 255, 0 }); // additive light
		}
	}
	for (const HBlendParams& p : states) {
		expectMatchesReference(p, f, false, g.src, g.dst, &g.alpha);
	}
	expectMatchesReference(REF_ALPHA_OVER, f, true, g.src, g.dst, &g.alpha);

	// Without an alpha buffer every pixel blends at 255.
	expectMatchesReference({ 4, 1, 0, 100, 5, 1, 0, 255, 0 }, f, false, g.src, g.dst, nullptr);
	expectMatchesReference({ 1, 1, 0, 255, 1, 1, 0, 255, 1 }, f, false, g.src, g.dst, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Formats, BlendExhaustiveTest, ::testing::Values(REF_565, REF_555, REF_BGR565),
						 [](const ::testing::TestParamInfo<RefFormat>& info) {
							 return std::string(info.param.shift[0] == 0 ? "BGR" : "RGB") +
									 std::to_string(info.param.bits[0]) + std::to_string(info.param.bits[1]) +
									 std::to_string(info.param.bits[2]);
						 });

// Every alpha source against every factor source on both sides, invalid ones
// included, with constants that do and do not make the weights multiples of 255.
TEST_F(BlendTest, EverySourceAndFactorMatchesReference) {
	std::mt19937          rng(7);
	std::vector<uint16_t> src, dst;
	std::vector<uint8_t>  alpha;
	for (int a = 0; a < 256; ++a) {
		for (int k = 0; k < 6; ++k) {
			src.push_back(uint16_t(rng()));
			dst.push_back(uint16_t(rng()));
			alpha.push_back(uint8_t(a));
		}
	}
	const uint8_t constants[][2] = { { 0, 255 }, { 77, 200 }, { 255, 0 } };
	int           n = 0;
	for (const auto& k : constants) {
		for (int sa = 0; sa <= 8; ++sa) {
			for (int sf = 0; sf <= 6; ++sf) {
				for (int da = 0; da <= 8; ++da) {
					for (int df = 0; df <= 6; ++df, ++n) {
						const HBlendParams p = { sa, sf, n & 1, k[0], da, df, (n >> 1) & 1, k[1], n % 5 };
						expectMatchesReference(p, REF_565, false, src, dst, &alpha);
						if (HasFailure()) {
							return;
						}
					}
				}
			}
		}
	}
}

// Rows of every short length at every offset, with runs of transparent,
// opaque and translucent pixels, so that block edges and row tails show.
TEST_F(BlendTest, RowsOfEveryLengthAndOffset) {
	std::mt19937          rng(11);
	const uint8_t         runKinds[] = { 0, 255, 1 };
	std::vector<uint16_t> src(64), dst(64);
	std::vector<uint8_t>  alpha(64);
	for (int i = 0; i < 64; ++i) {
		src[i] = uint16_t(rng());
		dst[i] = uint16_t(rng());
		const uint8_t kind = runKinds[(i / 9) % 3];
		alpha[i] = kind == 1 ? uint8_t(1 + rng() % 254) : kind;
	}
	const HBlendParams states[] = { REF_ALPHA_OVER,
									{ 4, 1, 0, 90, 5, 1, 0, 255, 0 },
									{ 2, 1, 0, 255, 1, 1, 0, 255, 2 } };
	for (const HBlendParams& p : states) {
		for (bool threshold : { false, true }) {
			for (int offset = 0; offset < 8; ++offset) {
				for (int length = 0; length <= 40; ++length) {
					SCOPED_TRACE(describe(p) + " offset " + std::to_string(offset) + " length " +
								 std::to_string(length));
					const std::vector<uint16_t> s(src.begin() + offset, src.begin() + offset + length);
					const std::vector<uint16_t> d(dst.begin() + offset, dst.begin() + offset + length);
					const std::vector<uint8_t>  a(alpha.begin() + offset, alpha.begin() + offset + length);
					expectMatchesReference(p, REF_565, threshold, s, d, &a);
				}
			}
		}
	}
}

TEST_F(BlendTest, AlphaAndFactorSources) {
	sm_setBlendState(2, 1, 0, 40, 3, 1, 0, 200, 0);
	const int alphas[] = { 0, 255, 90, 255 - 90, 40, 215, 200, 55, 255, 255 };
	for (int source = 0; source <= 8; ++source) {
		EXPECT_EQ(sm_getBlendAlpha(source, 90), alphas[source]) << "alpha source " << source;
	}
	EXPECT_EQ(sm_getBlendAlpha(-1, 90), 255);
	const int params[] = { 0, 255, 40, 215, 200, 55, 255 };
	for (int source = 0; source <= 6; ++source) {
		EXPECT_EQ(sm_getBlendParam(source), params[source]) << "factor source " << source;
	}
	EXPECT_EQ(sm_getBlendParam(-3), 255);
}

TEST_F(BlendTest, FastPathFollowsStateAndHint) {
	sm_setBlendState(2, 1, 0, 17, 3, 1, 0, 99, 0); // constants do not matter
	EXPECT_EQ(sm_getBlendState().iFastPath, BLEND_FAST_STANDARD);

	const HBlendParams nearMisses[] = {
		{ 4, 1, 0, 255, 3, 1, 0, 255, 0 }, { 2, 2, 0, 255, 3, 1, 0, 255, 0 }, { 2, 1, 1, 255, 3, 1, 0, 255, 0 },
		{ 2, 1, 0, 255, 2, 1, 0, 255, 0 }, { 2, 1, 0, 255, 3, 0, 0, 255, 0 }, { 2, 1, 0, 255, 3, 1, 1, 255, 0 },
		{ 2, 1, 0, 255, 3, 1, 0, 255, 1 },
	};
	for (const HBlendParams& p : nearMisses) {
		sm_setBlendState(p);
		EXPECT_EQ(sm_getBlendState().iFastPath, BLEND_FAST_NONE) << describe(p);
	}

	// The hint re-derives the fast path from the state set last.
	sm_setBlendState(REF_ALPHA_OVER);
	sm_setHint(0, 1);
	EXPECT_EQ(sm_getBlendState().iFastPath, BLEND_FAST_THRESHOLD);
	EXPECT_EQ(sm_blendPixels16(0x1234, 0xABCD, 127), 0xABCD);
	sm_setBlendState(1, 1, 0, 255, 1, 1, 0, 255, 1);
	EXPECT_EQ(sm_getBlendState().iFastPath, BLEND_FAST_NONE);
	sm_setBlendState(REF_ALPHA_OVER);
	EXPECT_EQ(sm_getBlendState().iFastPath, BLEND_FAST_THRESHOLD);
	sm_setHint(0, 0);
	EXPECT_EQ(sm_getBlendState().iFastPath, BLEND_FAST_STANDARD);
}

TEST_F(BlendTest, HintOutsideTheTableIsIgnored) {
	for (int index : { -1, int(BLEND_HINT_COUNT), 1 << 30 }) {
		sm_setHint(index, 1);
		EXPECT_EQ(sm_getHint(index), 0);
	}
	EXPECT_EQ(sm_getBlendState().iFastPath, BLEND_FAST_STANDARD);
	// Other entries are kept but change nothing.
	sm_setHint(3, 9);
	EXPECT_EQ(sm_getHint(3), 9);
	EXPECT_EQ(sm_getBlendState().iFastPath, BLEND_FAST_STANDARD);
	sm_setHint(3, 0);
}

TEST_F(BlendTest, PixelFormatSetsChannelMaxima) {
	setPixelFormat(5, 6, 5, 11, 5, 0);
	const HPixelFormat& f = getPixelFormat();
	EXPECT_EQ(f.iRedMax, 31);
	EXPECT_EQ(f.iGreenMax, 63);
	EXPECT_EQ(f.iBlueMax, 31);
	EXPECT_EQ(f.iRedShift, 11);
	EXPECT_EQ(f.iGreenShift, 5);
	EXPECT_EQ(f.iBlueShift, 0);
}
