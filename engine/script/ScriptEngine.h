// HScriptEngine: the engine's interface to an embedded interpreter, which
// opens a state, runs a chunk of script text held in memory and closes it.
#pragma once

class HScriptEngine {
public:
	virtual ~HScriptEngine() {}

	virtual bool init() = 0; // true when a state is open afterwards
	virtual void shutdown() = 0;
	virtual bool runBuffer(const char* buffer, int length) = 0;
};
