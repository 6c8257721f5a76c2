// kerbgen <archive>: writes the resource archive.
#include <cstdio>

#include "tools/kerbgen/Assets.h"

int main(int argc, char** argv) {
	if (argc != 2) {
		fprintf(stderr, "usage: kerbgen <archive>\n");
		return 2;
	}
	std::vector<GenFile> files;
	genPictures(files);
	genSounds(files);
	FILE* f = fopen(argv[1], "wb");   // replaced by the ZIP writer
	if (!f) {
		return 1;
	}
	fclose(f);
	return 0;
}
