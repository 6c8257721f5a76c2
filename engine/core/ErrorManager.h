// The interface a platform could give the message sinks instead of the
// free functions; nothing implements it here, all reporting goes through
// engine/core/Messages.h.
#pragma once

class HErrorManager {
public:
	virtual int  messageBox(int flags, const char* title, const char* text) = 0;
	virtual void log(const char* text) = 0;

protected:
	~HErrorManager() = default; // never deleted through the interface
};
