// Encoders: turn a finished canvas into the bytes of an archive member, as a
// 32-bit TGA with alpha or as an opaque JPEG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/kerbgen/Assets.h"

class Canvas;

std::vector<uint8_t> encodeTga(const Canvas& canvas);
std::vector<uint8_t> encodeJpeg(const Canvas& canvas, int quality);

void addTga(std::vector<GenFile>& out, const std::string& name, const Canvas& canvas);
void addJpeg(std::vector<GenFile>& out, const std::string& name, const Canvas& canvas, int quality = 92);
