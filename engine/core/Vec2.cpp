// Two-float vectors.
#include "engine/core/Vec2.h"

#include "engine/core/MathUtils.h"

float Vec2::dot(const Vec2& a, const Vec2& b) {
	// Products are summed in double and rounded to float once, so (3,4) with itself gives exactly
	// 25.
	return static_cast<float>(static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y);
}

float Vec2::length(const Vec2& a) {
	return sqrtFloat(dot(a, a));
}
