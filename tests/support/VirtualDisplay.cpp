#include "tests/support/VirtualDisplay.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

static const char* const s_xvfb = "/usr/bin/Xvfb";
// A server starts in a fraction of a second; a busy machine only makes it slower.
static const int s_startSeconds = 60;

bool VirtualDisplay::available() {
	return access(s_xvfb, X_OK) == 0;
}

VirtualDisplay::~VirtualDisplay() {
	stop();
}

bool VirtualDisplay::start(int width, int height, std::string& error) {
	int fds[2];
	if (pipe(fds) != 0) {
		error = "no pipe";
		return false;
	}
	// The server takes the first free display number and writes it to the
	// pipe once it is ready for clients: its socket file is there before
	// that. -noreset keeps it up between its clients; without it a client
	// that is the only one and opens a second connection right after closing
	// the first, as SDL's X11 driver does, meets the reset and fails.
	const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
	const bool        started = m_server.start(
				   { s_xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp", "-noreset" },
				   {}, m_dir.file("xvfb.log"), fds[1]);
	close(fds[1]);
	if (!started) {
		close(fds[0]);
		error = "cannot start Xvfb";
		return false;
	}
	m_pid = m_server.pid();
	std::string number;
	const auto  until = std::chrono::steady_clock::now() + std::chrono::seconds(s_startSeconds);
	for (;;) {
		const auto left =
				std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
		pollfd p{ fds[0], POLLIN, 0 };
		if (left <= 0 || poll(&p, 1, int(left)) <= 0) {
			break;
		}
		char c;
		if (read(fds[0], &c, 1) != 1 || c == '\n') {
			break;
		}
		number += c;
	}
	close(fds[0]);
	if (number.empty()) {
		error = "Xvfb reported no display within " + std::to_string(s_startSeconds) +
				" s: " + readWholeFile(m_dir.file("xvfb.log"));
		stop();
		return false;
	}
	m_name = ":" + number;
	m_pDisplay = XOpenDisplay(m_name.c_str());
	if (!m_pDisplay) {
		error = "cannot connect to " + m_name;
		stop();
		return false;
	}
	m_iWidth = width;
	m_iHeight = height;
	return true;
}

bool VirtualDisplay::stop() {
	if (m_pDisplay) {
		XCloseDisplay(static_cast<Display*>(m_pDisplay));
		m_pDisplay = nullptr;
	}
	if (m_server.running()) {
		m_server.sendSignal(SIGTERM);
		if (!m_server.waitForExit(5000)) {
			m_server.kill();
		}
	}
	return !processExists(m_pid);
}
