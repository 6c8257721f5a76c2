// Three-float vectors.
#include "engine/core/Vec3.h"

#include "engine/core/MathUtils.h"
#include "engine/core/Messages.h"

#include <cmath>

float Vec3::length() const {
	// Squares are summed in double and rounded to float only before the root: (3,4,12) gives 169,
	// then 13.
	const double sum = static_cast<double>(y) * y + static_cast<double>(x) * x + static_cast<double>(z) * z;
	return sqrtFloat(static_cast<float>(sum));
}

void Vec3::normalize(Vec3& out) const {
	const float len = length();
	// A zero or NaN length returns before any write, so out keeps its old values.
	if (len == 0.0f || std::isnan(len))
		return;
	const double inv = 1.0 / len;
	// Each component reads only itself, so out may be this object, as in the one-argument
	// normalize; (3,4,0) becomes (0.6,0.8,0).
	out.x = static_cast<float>(x * inv);
	out.y = static_cast<float>(y * inv);
	out.z = static_cast<float>(z * inv);
}

bool Vec3::equals(const Vec3& other) const {
	// A NaN component is neither less nor greater, so it counts as equal here, and 0 equals -0.
	return !(x < other.x || x > other.x || y < other.y || y > other.y || z < other.z || z > other.z);
}

bool Vec3::nearlyEquals(const Vec3& other, float tolerance) const {
	return std::fabs(x - other.x) <= tolerance && std::fabs(y - other.y) <= tolerance &&
			std::fabs(z - other.z) <= tolerance;
}

// The component an index names, or null after alerting about a bad index.
static float* s_component(Vec3& v, int index) {
	switch (index) {
		case 0: return &v.x;
		case 1: return &v.y;
		case 2: return &v.z;
		default: alert("Out of bound vector operator, Vec3"); return nullptr;
	}
}

float& Vec3::operator[](int index) {
	float* component = s_component(*this, index);
	// A bad index still yields a reference, to x, so a write through it changes x.
	return component ? *component : x;
}

float Vec3::operator[](int index) const {
	const float* component = s_component(const_cast<Vec3&>(*this), index);
	return component ? *component : 0.0f;
}
