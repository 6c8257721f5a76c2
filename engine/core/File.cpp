// The base of every lent file: its name, mode and size, and the hand-back to its owner.
#include "engine/core/File.h"

#include <cstring>

H_DEFINE_CLASS(HFile, "HObject");

HFile::HFile() : m_iMode(MODE_READ), m_iSize(0), m_pOwner(nullptr), m_pHandle(nullptr) {
	m_szName[0] = '\0';
}

HFile::~HFile() {
}

void HFile::close() {
	if (m_pOwner) {
		m_pOwner->m_closeFile(this);
	}
}

bool HFile::setName(const char* name) {
	size_t length = name ? strlen(name) : 0;
	if (length >= sizeof(m_szName)) {
		m_szName[0] = '\0';
		return false;
	}
	memcpy(m_szName, name ? name : "", length + 1);
	return true;
}
