// HLuaScriptEngine: the script engine on a Lua state opened without any
// standard library, plus small operations over the Lua value stack.
#pragma once

#include "engine/script/ScriptEngine.h"

#include <stddef.h>

struct lua_State;
typedef int (*HLuaFunction)(lua_State* state);

class HLuaScriptEngine : public HScriptEngine {
public:
	HLuaScriptEngine();
	~HLuaScriptEngine() override; // does not close: owners call shutdown

	bool init() override;
	void shutdown() override;
	bool runBuffer(const char* buffer, int length) override;
	// Runs text only, stopped after instructionLimit VM instructions or
	// when the state would grow past memoryLimit bytes (0: no limit).
	bool runBufferLimited(const char* buffer, int length, int instructionLimit, size_t memoryLimit);

	// Stack operations; index -1 is the top. The table operations do nothing
	// (or fail) when the value they need is not a table, so no Lua error is
	// ever raised outside a protected call.
	bool        newTable();
	void        pushString(const char* text);
	void        setField(const char* key, const char* value); // on the table on top
	void        setGlobal(const char* name);                  // pops the top into name
	void        registerFunction(const char* name, HLuaFunction function);
	bool        call(int argumentCount, int resultCount); // protected; false on error
	bool        getGlobal(const char* name);              // pushes it; true when not nil
	bool        getFunction(const char* name);            // pushes it; true for a function
	void        pushNil();
	void        pushNumber(float x);
	void        pushLightUserdata(void* pointer);
	int         next(int index); // one traversal step
	void*       toUserdata(int index);
	const char* toString(int index); // converts a number in place: never on a traversal key
	float       toNumber(int index);
	void        pop(int n);
	bool        isTable(int index);
	bool        isString(int index); // a string, not a number
	int         getTop();
	const char* getTableString(const char* key); // field of the table on top
	bool        pushTable(const char* name);     // null: the globals table
	bool        readTableFloat(const char* key, float& out);
	bool        readTableInt(const char* key, int& out);
	bool        readSubtableFloat(const char* path, float& out); // "table.field"
	int         getTableLength();
	const char* readTableStringByIndex(int index); // element index + 1

	// Fields of the table on top under a light-userdata key, which no
	// script text can name or forge.
	void setHiddenPointer(const void* key, void* pointer);
	bool getHiddenPointer(const void* key, void*& out);

	lua_State* getState() const { return m_pState; }

	// What the state's allocator has handed out, and how far it may go.
	struct HLuaMemory {
		size_t m_iUsed;
		size_t m_iLimit; // 0: no limit
	};

private:
	bool m_runChunk(const char* buffer, int length);

	lua_State* m_pState;
	HLuaMemory m_memory;
};
