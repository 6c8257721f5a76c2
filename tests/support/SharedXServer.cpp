#include "tests/support/SharedXServer.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

bool SharedXServer::take(std::string& error) {
	release();
	const char* display = std::getenv("DISPLAY");
	if (!display || !*display) {
		error = "DISPLAY is not set";
		return false;
	}
	std::string lockName = "/tmp/tumblix-x11-test";
	for (const char* c = display; *c; ++c) {
		lockName += (*c == '/' || *c == ':') ? '_' : *c;
	}
	lockName += ".lock";
	m_iLock = open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
	if (m_iLock < 0) {
		error = "cannot open " + lockName;
		return false;
	}
	if (flock(m_iLock, LOCK_EX) != 0) {
		error = "cannot lock " + lockName;
		release();
		return false;
	}
	for (int i = 0; i < 200 && !m_pDisplay; ++i) {
		m_pDisplay = XOpenDisplay(nullptr);
		if (!m_pDisplay) {
			usleep(10000);
		}
	}
	if (!m_pDisplay) {
		error = std::string("cannot open the X display ") + display;
		release();
		return false;
	}
	return true;
}

void SharedXServer::release() {
	if (m_pDisplay) {
		XCloseDisplay(static_cast<Display*>(m_pDisplay));
		m_pDisplay = nullptr;
	}
	if (m_iLock >= 0) {
		close(m_iLock);
		m_iLock = -1;
	}
}
