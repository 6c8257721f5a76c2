/*
 * Takes the shared X server for one test at a time: take locks a file named after DISPLAY and then
 * holds an X connection of its own, and release drops both. The lock blocks until no other test
 * program holds it. Each take begins with a release, so calling it twice does not keep an earlier
 * lock.
 */
#include "tests/support/SharedXServer.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

bool SharedXServer::take(std::string& error) {
	release();
	const char* display = std::getenv("DISPLAY");
	if (!display || !*display) {
		error = "DISPLAY is not set";
		return false;
	}
	// Each display gets its own lock, since '/' and ':' become '_': DISPLAY ":99" gives
	// "/tmp/tumblix-x11-test_99.lock".
	std::string lockName = "/tmp/tumblix-x11-test";
	for (const char* c = display; *c; ++c) {
		lockName += (*c == '/' || *c == ':') ? '_' : *c;
	}
	lockName += ".lock";
	// O_CLOEXEC keeps programs the test starts from inheriting the descriptor, and with it the
	// lock.
	m_iLock = open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
	if (m_iLock < 0) {
		error = "cannot open " + lockName;
		return false;
	}
	// Blocks until whatever holds the lock on this file closes it.
	if (flock(m_iLock, LOCK_EX) != 0) {
		error = "cannot lock " + lockName;
		release();
		return false;
	}
	// The last client of another test may just have left: a connection
	// made while the server resets is closed again, and is made anew.
	const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
	while (!(m_pDisplay = XOpenDisplay(nullptr))) {
		if (std::chrono::steady_clock::now() > until) {
			error = std::string("the X server ") + display + " took no connection within 30 s";
			release();
			return false;
		}
		// Retries every 10 ms until the 30 s deadline.
		usleep(10000);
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
