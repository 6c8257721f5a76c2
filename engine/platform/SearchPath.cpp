// The folders of a PATH-style list, read the way the searches read them.
#include "engine/platform/SearchPath.h"

std::vector<std::string> splitSearchPath(const char* path, const char* home) {
	std::vector<std::string> dirs;
	if (!path)
		return dirs;
	const std::string entries(path);
	size_t            start = 0;
	while (start <= entries.size()) {
		size_t end = entries.find(':', start);
		if (end == std::string::npos)
			end = entries.size();
		std::string dir = entries.substr(start, end - start);
		start = end + 1;
		if (dir.empty())
			dir = ".";
		else if (dir[0] == '~')
			dir = std::string(home ? home : ".") + dir.substr(1);
		dirs.push_back(dir);
	}
	return dirs;
}
