// The X server named by DISPLAY, which the test programs run in parallel
// share: a test that opens a window on it moves the server's one pointer
// (SDL warps it into every new screen) and may be its last client. A server
// started without -noreset resets when its last client leaves, and kills a
// connection it took meanwhile; SDL's X11 driver opens a connection and
// closes it at once to see whether the display is there, then opens the
// one it uses, so on a server with no other client that second open fails
// now and then ("Couldn't open X11 display"). Such a test takes the server
// for itself with this, for as long as it lives: the held connection keeps
// the server from resetting under SDL.
#pragma once

#include <string>

class SharedXServer {
public:
	SharedXServer() = default;
	~SharedXServer() { release(); }

	// False, with the reason in error, without DISPLAY or when the server
	// keeps no connection within 30 s (a reset kills the connections it
	// takes). Otherwise waits until no other test holds the server, then
	// holds it with a connection of its own, so that it stays up while the
	// test's clients come and go.
	bool take(std::string& error);
	void release();

	void* connection() const { return m_pDisplay; } // the held Display*

private:
	SharedXServer(const SharedXServer&) = delete;
	SharedXServer& operator=(const SharedXServer&) = delete;

	int   m_iLock = -1;
	void* m_pDisplay = nullptr;
};
