// Environment variables changed for a scope: every variable set or removed
// through a ScopedEnv gets its earlier value, or its absence, back when the
// ScopedEnv goes, so a test leaves the process's environment as it found it.
//   ScopedEnv env;
//   env.set("HOME", folder.c_str());   // a null value removes the variable
//   DummySDLDrivers drivers;           // SDL's dummy video and audio drivers
#pragma once

#include <string>
#include <vector>

class ScopedEnv {
public:
	ScopedEnv() = default;
	~ScopedEnv() { restore(); }

	void set(const char* name, const char* value); // null removes it
	void restore();                                // what the first change found, now

private:
	ScopedEnv(const ScopedEnv&) = delete;
	ScopedEnv& operator=(const ScopedEnv&) = delete;

	struct Saved {
		std::string name;
		bool        had;
		std::string value;
	};
	std::vector<Saved> m_saved; // the first change of each name, in order
};

// The headless drivers the engine's SDL tests run on, whatever the shell that
// started the test program has set; made before SDL starts.
class DummySDLDrivers : public ScopedEnv {
public:
	DummySDLDrivers() {
		set("SDL_VIDEODRIVER", "dummy");
		set("SDL_AUDIODRIVER", "dummy");
	}
};
