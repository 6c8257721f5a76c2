// The engine's scalar math: square roots, angle conversion, sine and cosine
// in degrees, and the corners of a box.
#pragma once

#include "engine/core/Vec3.h"

#include <cstdint>

enum { kSqrtTableSize = 32768 };

// Mantissas of sqrt(1 + i / 32768) and of sqrt(2 x (1 + i / 32768)), filled
// before main.
extern uint32_t g_sqrtTable[kSqrtTableSize];
extern uint32_t g_sqrtTable2[kSqrtTableSize];

double sqrtDouble(double x);
float  sqrtFloat(float x);   // computed in double
float  fastInvSqrt(float x); // two Newton steps; positive x only
float  radToDeg(float r);
float  degToRad(float d);
float  sinDeg(float d);
float  cosDeg(float d);
void   getBoxCorners(const Vec3 box[2], Vec3 corners[8]); // box: minimum, maximum; bit i of the index picks max
