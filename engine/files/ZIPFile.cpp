// One member of the resource archive, read from its first byte.
#include "engine/files/ZIPFile.h"

#include <cstring>
#include <new>

#include "engine/core/Messages.h"
#include "engine/files/ZIPFileSystem.h"

H_DEFINE_CLASS(HZIPFile, "HFile");

static const int s_caseFold = 2;

HZIPFile::HZIPFile() : m_bInUse(false), m_iSizeLimit(0) {
	// The entry record stays for the slot's whole life; a failed allocation
	// leaves the slot unusable rather than the process ended.
	m_pHandle = new (std::nothrow) zipEntryInfo();
}

HZIPFile::~HZIPFile() {
	delete static_cast<zipEntryInfo*>(m_pHandle);
}

int32_t HZIPFile::read(void* buffer, int32_t length) {
	if (!m_pOwner || !m_bInUse || !buffer || length <= 0) {
		return 0;
	}
	HZipArchive* archive = static_cast<HZIPFileSystem*>(m_pOwner)->getArchive();
	if (zipLocateEntry(archive, m_szName, s_caseFold) != ZR_OK) {
		debugPrint("HZIPFile::read - could not read buffer from file '%s'", m_szName);
		return 0;
	}
	if (zipOpenEntry(archive) != ZR_OK) {
		debugPrint("HZIPFile::read - could not open current file '%s'", m_szName);
		return 0;
	}
	int n = zipReadEntry(archive, buffer, static_cast<uint32_t>(length));
	if (n == 0) {
		debugPrint("HZIPFile::read - did not read enough bytes from file '%s'", m_szName);
	}
	// A member read whole whose CRC-32 disagrees is damaged: say so.
	int closed = zipCloseEntry(archive);
	if (n >= 0 && closed == ZR_CRC_MISMATCH) {
		return ZR_CRC_MISMATCH;
	}
	return n;
}

int32_t HZIPFile::write(const void*, int32_t) {
	debugPrint("HZIPFile::write - unsupported operation");
	return 0;
}

int HZIPFile::rewind() {
	debugPrint("HZIPFile::rewind - unsupported operation");
	return 0;
}
