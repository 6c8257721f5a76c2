// Three floats: a point, a direction, or a colour with components 0 to 1.
#pragma once

class Vec3 {
public:
	Vec3() : x(0.0f), y(0.0f), z(0.0f) {}
	Vec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

	float  length() const;
	void   normalize(Vec3& out) const; // out untouched for a zero length
	void   normalize() { normalize(*this); }
	bool   equals(const Vec3& other) const;
	bool   nearlyEquals(const Vec3& other, float tolerance) const;
	float& operator[](int index);       // alerts, then x, outside 0..2
	float  operator[](int index) const; // alerts, then 0, outside 0..2

	float x;
	float y;
	float z;
};
