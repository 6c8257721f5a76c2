// The base of every file system: its root path.
#include "engine/files/FileSystem.h"

HFileSystem::HFileSystem() {
	m_szPath[0] = '\0';
}

HFileSystem::~HFileSystem() {
}

bool HFileSystem::init(const char*) {
	return true;
}
