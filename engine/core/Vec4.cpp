// Four-float vectors.
#include "engine/core/Vec4.h"

#include "engine/core/MathUtils.h"

float Vec4::normalize() {
	const double sum = static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z +
			static_cast<double>(w) * w;
	// The sum of squares is taken in double, and the length before scaling is returned: (0,3,0,4)
	// gives 5 and becomes (0,0.6,0,0.8).
	const float len = static_cast<float>(sqrtDouble(sum));
	if (len != 0.0f) {
		const double inv = 1.0 / len;
		x = static_cast<float>(x * inv);
		y = static_cast<float>(y * inv);
		z = static_cast<float>(z * inv);
		w = static_cast<float>(w * inv);
	}
	return len;
}

Vec4& Vec4::operator-=(const Vec4& other) {
	x -= other.x;
	y -= other.y;
	z -= other.z;
	w -= other.w;
	return *this;
}

void Vec4::subtract(const Vec4& other, Vec4& out) const {
	// Each component reads its own pair before its write, so out may be this or other.
	out.x = x - other.x;
	out.y = y - other.y;
	out.z = z - other.z;
	out.w = w - other.w;
}
