// Runs a fuzz target's entry point over every file of the folders or files
// named on the command line, so that a checked-in corpus is replayed as a
// plain test in every build, with or without the sanitizers.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static bool s_readFile(const std::string& path, std::vector<uint8_t>& out) {
	FILE* f = fopen(path.c_str(), "rb");
	if (!f) {
		return false;
	}
	out.clear();
	uint8_t buf[65536];
	size_t  n;
	while ((n = fread(buf, 1, sizeof(buf), f)) > 0) {
		out.insert(out.end(), buf, buf + n);
	}
	bool ok = !ferror(f);
	fclose(f);
	return ok;
}

static int s_runPath(const std::string& path, int& count) {
	struct stat st;
	if (stat(path.c_str(), &st) != 0) {
		fprintf(stderr, "replay: cannot stat '%s'\n", path.c_str());
		return 1;
	}
	if (S_ISDIR(st.st_mode)) {
		DIR* d = opendir(path.c_str());
		if (!d) {
			return 1;
		}
		std::vector<std::string> names;
		while (dirent* e = readdir(d)) {
			if (e->d_name[0] != '.') {
				names.push_back(path + "/" + e->d_name);
			}
		}
		closedir(d);
		int rc = 0;
		for (const std::string& n : names) {
			rc |= s_runPath(n, count);
		}
		return rc;
	}
	std::vector<uint8_t> data;
	if (!s_readFile(path, data)) {
		fprintf(stderr, "replay: cannot read '%s'\n", path.c_str());
		return 1;
	}
	LLVMFuzzerTestOneInput(data.empty() ? nullptr : data.data(), data.size());
	++count;
	return 0;
}

int main(int argc, char** argv) {
	int count = 0;
	int rc = 0;
	for (int i = 1; i < argc; ++i) {
		rc |= s_runPath(argv[i], count);
	}
	printf("replay: %d inputs\n", count);
	if (count == 0) {
		fprintf(stderr, "replay: empty corpus\n");
		return 1;
	}
	return rc;
}
