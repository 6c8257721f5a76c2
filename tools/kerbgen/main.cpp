// kerbgen <archive>: draws every picture, makes every sound and writes them
// with the game's config.txt into the resource archive.
#include <cstdio>
#include <string>

#include "tools/kerbgen/ArchiveWriter.h"
#include "tools/kerbgen/Assets.h"

#ifndef TX_PARTNER_URL
#define TX_PARTNER_URL "http://partner.example.org/"
#endif
#ifndef TX_COMPANY_URL
#define TX_COMPANY_URL "http://www.example.org/"
#endif

// config.txt: two key=value lines, each ending in CR LF. The game skips the
// first and takes the partner page from the second.
static GenFile s_configFile() {
	std::string text = std::string("companyURL=") + TX_COMPANY_URL + "\r\n" + "partnerURL=" + TX_PARTNER_URL + "\r\n";
	return { "config.txt", std::vector<uint8_t>(text.begin(), text.end()) };
}

int main(int argc, char** argv) {
	if (argc != 2) {
		fprintf(stderr, "usage: kerbgen <archive>\n");
		return 2;
	}
	std::vector<GenFile> files;
	genPictures(files);
	genSounds(files);
	files.push_back(s_configFile());
	std::string error;
	if (!writeArchive(argv[1], files, error)) {
		fprintf(stderr, "kerbgen: %s\n", error.c_str());
		return 1;
	}
	return 0;
}
