/*
 * Tests the scalar helpers (roots, degree and radian conversion, fast inverse square root, square
 * root tables), the Vec2, Vec3 and Vec4 operations, and getBoxCorners. Exact comparisons mark
 * results that must round the same as the standard library; the others allow a tolerance.
 */
#include "engine/core/MathUtils.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/core/Vec4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(ScalarMath, RootsAndAngles) {
	EXPECT_DOUBLE_EQ(sqrtDouble(2.0), std::sqrt(2.0));
	// Exact: the float root must equal the double root rounded to float.
	EXPECT_EQ(sqrtFloat(2.0f), static_cast<float>(std::sqrt(2.0)));
	EXPECT_FLOAT_EQ(radToDeg(3.14159265f), 180.0f);
	EXPECT_FLOAT_EQ(degToRad(180.0f), 3.14159265f);
	// Exact at 90 and 0 degrees; other angles allow 1e-6.
	EXPECT_EQ(sinDeg(90.0f), 1.0f);
	EXPECT_EQ(cosDeg(0.0f), 1.0f);
	EXPECT_NEAR(sinDeg(30.0f), 0.5f, 1e-6f);
	EXPECT_NEAR(cosDeg(180.0f), -1.0f, 1e-6f);
}

TEST(ScalarMath, FastInverseSquareRoot) {
	for (float x : { 4.0f, 1.0f, 2.0f, 0.01f, 12345.0f }) {
		const float exact = 1.0f / std::sqrt(x);
		// The tolerance is relative: 1e-4 of the exact value.
		EXPECT_NEAR(fastInvSqrt(x), exact, exact * 1e-4f) << x;
	}
	EXPECT_NEAR(fastInvSqrt(4.0f), 0.5f, 0.5f * 1e-4f);
	(void)fastInvSqrt(-1.0f); // defined behaviour even outside its range
}

TEST(ScalarMath, SquareRootTables) {
	// Entry 0 holds the mantissas of sqrt(1) and sqrt(2).
	EXPECT_EQ(g_sqrtTable[0], 0u);
	EXPECT_EQ(g_sqrtTable2[0], 0x3504F3u);
	// 1.5 and 3, and the last entries just under sqrt(2) and sqrt(4) = 2.
	EXPECT_EQ(g_sqrtTable[16384], 0x1CC471u);
	EXPECT_EQ(g_sqrtTable2[16384], 0x5DB3D7u);
	EXPECT_EQ(g_sqrtTable[kSqrtTableSize - 1], 0x350499u);
	EXPECT_EQ(g_sqrtTable2[kSqrtTableSize - 1], 0x7FFF80u);
}

TEST(Vec2Math, DotAndLength) {
	EXPECT_EQ(Vec2::dot(Vec2(1, 2), Vec2(3, -4)), -5.0f);
	EXPECT_EQ(Vec2::length(Vec2(3, 4)), 5.0f);
}

TEST(Vec3Math, LengthAndNormalize) {
	Vec3 v(3, 0, 4);
	EXPECT_EQ(v.length(), 5.0f);
	Vec3 out(9, 9, 9);
	// The overload with an output writes only to out; v keeps 3 in x until the in-place normalize.
	v.normalize(out);
	EXPECT_TRUE(out.nearlyEquals(Vec3(0.6f, 0.0f, 0.8f), 1e-7f));
	EXPECT_EQ(v.x, 3.0f);
	v.normalize();
	EXPECT_TRUE(v.nearlyEquals(Vec3(0.6f, 0.0f, 0.8f), 1e-7f));

	// A zero or NaN vector writes nothing to the output, so kept keeps 7, 8, 9.
	Vec3 zero;
	Vec3 kept(7, 8, 9);
	zero.normalize(kept);
	EXPECT_TRUE(kept.equals(Vec3(7, 8, 9)));
	Vec3 nan(std::numeric_limits<float>::quiet_NaN(), 0, 0);
	nan.normalize(kept);
	EXPECT_TRUE(kept.equals(Vec3(7, 8, 9)));
}

TEST(Vec3Math, Comparisons) {
	EXPECT_TRUE(Vec3(1, 2, 3).equals(Vec3(1, 2, 3)));
	EXPECT_FALSE(Vec3(1, 2, 3).equals(Vec3(1, 2, 3.0001f)));
	// Zero and negative zero compare equal. nearlyEquals checks each component: 0.05 off is within
	// 0.1, but 0.2 off is not.
	EXPECT_TRUE(Vec3(0.0f, 0, 0).equals(Vec3(-0.0f, 0, 0)));
	EXPECT_TRUE(Vec3(1, 2, 3).nearlyEquals(Vec3(1.05f, 1.95f, 3), 0.1f));
	EXPECT_FALSE(Vec3(1, 2, 3).nearlyEquals(Vec3(1, 2, 3.2f), 0.1f));
}

TEST(Vec3Math, IndexOutOfBoundsAlerts) {
	Vec3        v(1, 2, 3);
	const Vec3& cv = v;
	EXPECT_EQ(cv[0], 1.0f);
	EXPECT_EQ(cv[2], 3.0f);
	v[1] = 5.0f;
	EXPECT_EQ(v.y, 5.0f);

	// The alert goes to stdout, so it is captured. The same box is expected again for the
	// out-of-range write below.
	testing::internal::CaptureStdout();
	EXPECT_EQ(cv[3], 0.0f);
	const std::string box = testing::internal::GetCapturedStdout();
	EXPECT_EQ(box, "\n\n+-------+\n| Alert |\n+-------+\nOut of bound vector operator, Vec3\n\n");

	testing::internal::CaptureStdout();
	v[-1] = 8.0f; // lands on x
	EXPECT_EQ(testing::internal::GetCapturedStdout(), box);
	EXPECT_EQ(v.x, 8.0f);
}

TEST(Vec4Math, NormalizeAndSubtract) {
	Vec4 v(1, 1, 1, 1);
	// normalize returns the length it divided by: (1,1,1,1) has length 2, so every component
	// becomes 0.5. A zero vector returns 0 and stays zero.
	EXPECT_EQ(v.normalize(), 2.0f);
	EXPECT_EQ(v.x, 0.5f);
	EXPECT_EQ(v.w, 0.5f);
	Vec4 zero;
	EXPECT_EQ(zero.normalize(), 0.0f);
	EXPECT_EQ(zero.x, 0.0f);

	Vec4 a(5, 6, 7, 8);
	Vec4 out;
	// subtract writes into out and leaves a alone; -= changes a itself.
	a.subtract(Vec4(1, 2, 3, 4), out);
	EXPECT_EQ(out.x, 4.0f);
	EXPECT_EQ(out.w, 4.0f);
	a -= Vec4(5, 5, 5, 5);
	EXPECT_EQ(a.x, 0.0f);
	EXPECT_EQ(a.y, 1.0f);
	EXPECT_EQ(a.z, 2.0f);
	EXPECT_EQ(a.w, 3.0f);
}

// Bit 0 of a corner index picks the maximum x, bit 1 the maximum y and bit 2 the maximum z. Corner
// 5 (binary 101) is (1,0,3), and corner 6 (110) is (0,2,3).
TEST(BoxCorners, BitsPickTheMaximum) {
	const Vec3 box[2] = { Vec3(0, 0, 0), Vec3(1, 2, 3) };
	Vec3       corners[8];
	getBoxCorners(box, corners);
	EXPECT_TRUE(corners[0].equals(Vec3(0, 0, 0)));
	EXPECT_TRUE(corners[5].equals(Vec3(1, 0, 3)));
	EXPECT_TRUE(corners[6].equals(Vec3(0, 2, 3)));
	EXPECT_TRUE(corners[7].equals(Vec3(1, 2, 3)));
	EXPECT_TRUE(corners[2].equals(Vec3(0, 2, 0)));
}

} // namespace
