// HCvarManager: the run-time variables of the framework and the game, each a
// Lua global holding a table {value, flags}, filled from the "+set" string.
#pragma once

class HFileSystem;
class HLuaScriptEngine;

enum HCvarFlags {
	CVAR_KEEP_EXISTING = 1, // a set on an existing cvar changes nothing
	CVAR_NOT_SAVED = 2,     // saveCvars leaves the cvar out
};

class HCvarManager {
public:
	HCvarManager();
	~HCvarManager(); // the owner calls shutdownCvarManager first

	int  initCvarManager(); // 1 when ready
	void shutdownCvarManager();

	void        setVariable(const char* name, const char* value, int flags);
	void        setVariableString(const char* name, const char* value); // existing cvars only
	const char* getVariableString(const char* name);                    // owned by the Lua state
	int         getVariableInt(const char* name);
	float       getVariableFloat(const char* name);
	void        setVariablePointer(const char* name, void* pointer, void* parm, int flags);
	void*       getVariablePointer(const char* name, void** outParm);

	void parseCommandLine(const char* commandString);              // "+set name value ..."
	int  saveCvars(const char* fileName, HFileSystem* fileSystem); // 1 when written
	int  loadCvars(const char* fileName, HFileSystem* fileSystem);

	HLuaScriptEngine* getEngine() const { return m_pEngine; }

private:
	void m_setVariable(const char* name, const char* value, int flags, bool isPointer, void* pointer, void* parm);

	HLuaScriptEngine* m_pEngine;
};
