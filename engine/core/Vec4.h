// Four floats, in order x, y, z, w.
#pragma once

class Vec4 {
public:
	Vec4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
	Vec4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}

	float normalize(); // the length before; 0 leaves it
	Vec4& operator-=(const Vec4& other);
	void  subtract(const Vec4& other, Vec4& out) const; // out = this - other

	float x;
	float y;
	float z;
	float w;
};
