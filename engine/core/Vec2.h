// Two floats: a point or a direction in the plane.
#pragma once

class Vec2 {
public:
	Vec2() : x(0.0f), y(0.0f) {}
	Vec2(float ax, float ay) : x(ax), y(ay) {}

	static float dot(const Vec2& a, const Vec2& b);
	static float length(const Vec2& a);

	float x;
	float y;
};
