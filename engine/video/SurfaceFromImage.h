// The conversion of a decoded picture into a 16-bit surface of a given pixel
// format: ordered 2 x 2 dithering of true-colour pictures and the magenta
// colour key, which becomes alpha 0.
#pragma once

#include <cstdint>

#include "engine/video/Blend.h"
#include "engine/video/MemorySurface.h"

class HImage;

// A new surface (the caller gives it back through the display device), or
// null for a picture without pixels, of an unknown format or of a size no
// surface holds, and for a format whose channels are not of 5 or 6 bits. An 8-bit picture gives a black, opaque surface of its size.
H2DMemorySurface* convertImageToSurface(const HImage* image, const HPixelFormat& format);

// The 16-bit value of an 8-bit-a-channel colour in the format, as SDL maps it.
uint16_t mapColour16(const HPixelFormat& format, int red, int green, int blue);
