// Assets: the files the generator produces, each a name inside the resource
// archive and its bytes, and the two producers that fill them in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GenFile {
	std::string          name; // member name inside the archive, lower-case extension
	std::vector<uint8_t> data; // the member's bytes
};

void genPictures(std::vector<GenFile>& out); // every .tga, .jpg and .png
void genSounds(std::vector<GenFile>& out);   // every .wav and .ogg
