// Scalar math: square roots, angles, sine and cosine in degrees, box corners.
#include "engine/core/MathUtils.h"

#include "engine/core/FloatBits.h"

#include <cmath>

// Fills two square-root mantissa tables before main, wraps std::sqrt, sin and cos (degrees
// converted first), refines a bit-pattern guess for fastInvSqrt with two Newton steps, and builds
// box corners from index bits.
uint32_t g_sqrtTable[kSqrtTableSize];
uint32_t g_sqrtTable2[kSqrtTableSize];

static bool s_fillSqrtTables() {
	for (uint32_t i = 0; i < kSqrtTableSize; ++i) {
		// Shifting i left 8 puts its 15 bits at the top of the 23-bit mantissa of 1.0 or 2.0, so i
		// = 16384 gives 1.5 and 3.0.
		const float one = floatFromBits((i << 8) | 0x3F800000u);
		const float two = floatFromBits((i << 8) | 0x40000000u);
		// Only the mantissa is kept, since both square roots lie in [1, 2).
		g_sqrtTable[i] = floatToBits(static_cast<float>(std::sqrt(static_cast<double>(one)))) & 0x7FFFFFu;
		g_sqrtTable2[i] = floatToBits(static_cast<float>(std::sqrt(static_cast<double>(two)))) & 0x7FFFFFu;
	}
	return true;
}

static const bool s_bSqrtTablesFilled = s_fillSqrtTables();

double sqrtDouble(double x) {
	return std::sqrt(x);
}

float sqrtFloat(float x) {
	return static_cast<float>(std::sqrt(static_cast<double>(x)));
}

float fastInvSqrt(float x) {
	const int32_t i = static_cast<int32_t>(floatToBits(x));
	// Unsigned subtraction: a negative input must not overflow a signed int.
	float       y = floatFromBits(0x5F33462Eu - static_cast<uint32_t>(i >> 1));
	const float half = 0.5f * x;
	y = y * (1.5f - half * y * y);
	y = y * (1.5f - half * y * y);
	return y;
}

float radToDeg(float r) {
	return r * 57.295776f;
}

float degToRad(float d) {
	return d * 0.017453294f;
}

float sinDeg(float d) {
	return static_cast<float>(std::sin(static_cast<double>(degToRad(d))));
}

float cosDeg(float d) {
	return static_cast<float>(std::cos(static_cast<double>(degToRad(d))));
}

void getBoxCorners(const Vec3 box[2], Vec3 corners[8]) {
	for (int i = 0; i < 8; ++i) {
		// i = 5 (binary 101) takes maximum x, minimum y, maximum z.
		corners[i].x = box[(i >> 0) & 1].x;
		corners[i].y = box[(i >> 1) & 1].y;
		corners[i].z = box[(i >> 2) & 1].z;
	}
}
