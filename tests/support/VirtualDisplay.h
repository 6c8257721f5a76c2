// A virtual X server (Xvfb) of a test's own: started on a free display
// number, held open by one connection of the test, stopped by its id.
#pragma once

#include <string>
#include <sys/types.h>

#include "tests/support/ChildProcess.h"

class VirtualDisplay {
public:
	VirtualDisplay() = default;
	~VirtualDisplay();

	// False, with the reason in error, when no server came up within 60 s.
	// Otherwise the server takes connections: it has said so on -displayfd.
	bool start(int width, int height, std::string& error);
	bool stop(); // true when the server is gone

	const std::string& name() const { return m_name; }           // ":N"
	void*              connection() const { return m_pDisplay; } // the test's Display*
	pid_t              pid() const { return m_pid; }
	int                width() const { return m_iWidth; }
	int                height() const { return m_iHeight; }

	static bool available(); // Xvfb is on this machine

private:
	VirtualDisplay(const VirtualDisplay&) = delete;
	VirtualDisplay& operator=(const VirtualDisplay&) = delete;

	TempDir        m_dir;
	RunningProgram m_server;
	pid_t          m_pid = -1;
	std::string    m_name;
	void*          m_pDisplay = nullptr;
	int            m_iWidth = 0;
	int            m_iHeight = 0;
};
