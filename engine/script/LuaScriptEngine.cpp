// The script engine on a Lua state without standard libraries.
#include "engine/script/LuaScriptEngine.h"

#include "engine/core/Messages.h"
#include "engine/core/StringUtils.h"

#include <lauxlib.h>
#include <lua.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Converted number texts are kept alive here: lua_tostring turns only the
// stack copy into a string, and a caller still holds the text after the pop.
static const char s_anchorsKey = 0;

// Lua's allocator for this state. It counts the bytes handed out in the HLuaMemory passed as
// userData, and it refuses growth past m_iLimit while a limit is set.
static void* s_allocate(void* userData, void* block, size_t oldSize, size_t newSize) {
	HLuaScriptEngine::HLuaMemory* memory = static_cast<HLuaScriptEngine::HLuaMemory*>(userData);
	size_t                        held = block ? oldSize : 0; // without a block oldSize is a type tag
	if (newSize == 0) {
		free(block);
		memory->m_iUsed -= held;
		return nullptr;
	}
	// Only growth is checked, so a shrink or a free always succeeds. Example: used 1000, limit
	// 1100, and a 50-byte block asked to grow to 200 gives 1000 + 150 > 1100, so the request is
	// refused.
	if (memory->m_iLimit && newSize > held && memory->m_iUsed + (newSize - held) > memory->m_iLimit) {
		return nullptr; // Lua raises a memory error inside the protected call
	}
	void* grown = realloc(block, newSize);
	if (grown) {
		// The count changes only on success; when realloc fails, the old block and its count stay
		// as they were.
		memory->m_iUsed = memory->m_iUsed - held + newSize;
	}
	return grown;
}

static int s_panic(lua_State* state) {
	const char* message = lua_tostring(state, -1);
	fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", message ? message : "?");
	return 0; // Lua aborts
}

// The hook is installed with LUA_MASKCOUNT, so its first call comes after instructionLimit
// instructions, and the error it raises ends the chunk there.
static void s_instructionLimitHook(lua_State* state, lua_Debug*) {
	luaL_error(state, "instruction limit reached");
}

// A failing chunk or call is reported the way the interpreter always did:
// the error text on its own line on standard error.
static void s_reportError(lua_State* state) {
	// Popping the error object returns the stack to the height it had before the load or call.
	const char* message = lua_tostring(state, -1);
	fprintf(stderr, "%s\n", message ? message : "(error object is not a string)");
	lua_pop(state, 1);
}

// With a key and its value pushed above the table at tableIndex: the value's
// text for a string or a number, else null. Leaves the table on top.
static const char* s_fieldText(lua_State* state, int tableIndex) {
	// Expects the stack to be table, key, value, as getTableString and readTableStringByIndex
	// leave it. A string's text stays alive through the table that still holds it.
	const char* text = nullptr;
	int         type = lua_type(state, -1);
	if (type == LUA_TSTRING) {
		text = lua_tostring(state, -1);
	} else if (type == LUA_TNUMBER) {
		text = lua_tostring(state, -1);
		// lua_tostring has turned the value slot into a string; that string is stored as a key in
		// the registry's anchors table, so it is still referenced after settop drops it from the
		// stack.
		lua_rawgetp(state, LUA_REGISTRYINDEX, &s_anchorsKey);
		lua_pushvalue(state, -2);
		lua_pushboolean(state, 1);
		lua_rawset(state, -3);
	}
	// Drops the key, the value and the anchors table, leaving the table on top.
	lua_settop(state, tableIndex);
	return text;
}

HLuaScriptEngine::HLuaScriptEngine() : m_pState(nullptr), m_memory{ 0, 0 } {
}

HLuaScriptEngine::~HLuaScriptEngine() {
}

// Calling shutdown first makes a second init replace the state. The counters are reset before
// lua_newstate because the allocator counts from the state's first allocation.
bool HLuaScriptEngine::init() {
	shutdown();
	m_memory.m_iUsed = 0;
	m_memory.m_iLimit = 0;
	m_pState = lua_newstate(s_allocate, &m_memory);
	if (!m_pState) {
		return false;
	}
	lua_atpanic(m_pState, s_panic);
	lua_newtable(m_pState);
	// The anchors table lives in the registry under the address of s_anchorsKey, a key no script
	// can name.
	lua_rawsetp(m_pState, LUA_REGISTRYINDEX, &s_anchorsKey);
	return true;
}

void HLuaScriptEngine::shutdown() {
	if (m_pState) {
		lua_close(m_pState);
		m_pState = nullptr;
	}
}

bool HLuaScriptEngine::m_runChunk(const char* buffer, int length) {
	if (!m_pState || !buffer || length < 0) {
		return false;
	}
	// Text only: precompiled chunks can break the interpreter's invariants.
	int status = luaL_loadbufferx(m_pState, buffer, static_cast<size_t>(length), "buffer", "t");
	// A load error skips the call; either failure leaves one error object, which s_reportError
	// prints and pops.
	if (status == LUA_OK) {
		status = lua_pcall(m_pState, 0, 0, 0);
	}
	if (status != LUA_OK) {
		s_reportError(m_pState);
		return false;
	}
	return true;
}

bool HLuaScriptEngine::runBuffer(const char* buffer, int length) {
	return m_runChunk(buffer, length);
}

bool HLuaScriptEngine::runBufferLimited(const char* buffer, int length, int instructionLimit, size_t memoryLimit) {
	if (!m_pState) {
		return false;
	}
	// A limit of zero or less installs no hook.
	if (instructionLimit > 0) {
		lua_sethook(m_pState, s_instructionLimitHook, LUA_MASKCOUNT, instructionLimit);
	}
	if (memoryLimit) {
		// The limit is relative to current use: with 2 MB in use and a 64 MB limit, allocation
		// stops at 66 MB, so only growth during this chunk is budgeted.
		m_memory.m_iLimit = m_memory.m_iUsed + memoryLimit;
	}
	bool ok = m_runChunk(buffer, length);
	// Hook and memory limit are cleared whatever the outcome, so later calls run without limits.
	lua_sethook(m_pState, nullptr, 0, 0);
	m_memory.m_iLimit = 0;
	return ok;
}

bool HLuaScriptEngine::newTable() {
	lua_newtable(m_pState);
	return true;
}

void HLuaScriptEngine::pushString(const char* text) {
	lua_pushstring(m_pState, text);
}

void HLuaScriptEngine::setField(const char* key, const char* value) {
	if (!key || lua_type(m_pState, -1) != LUA_TTABLE) {
		return;
	}
	// rawset bypasses any metatable. A null value pushes nil, which removes the field.
	lua_pushstring(m_pState, key);
	lua_pushstring(m_pState, value);
	lua_rawset(m_pState, -3);
}

void HLuaScriptEngine::setGlobal(const char* name) {
	if (!name || lua_gettop(m_pState) < 1) {
		return;
	}
	lua_setglobal(m_pState, name);
}

void HLuaScriptEngine::registerFunction(const char* name, HLuaFunction function) {
	if (!name || !function) {
		return;
	}
	lua_pushcclosure(m_pState, function, 0);
	lua_setglobal(m_pState, name);
}

bool HLuaScriptEngine::call(int argumentCount, int resultCount) {
	// The function must sit below its arguments, hence at least argumentCount + 1 values on the
	// stack.
	if (argumentCount < 0 || lua_gettop(m_pState) < argumentCount + 1) {
		return false;
	}
	if (lua_pcall(m_pState, argumentCount, resultCount, 0) != LUA_OK) {
		s_reportError(m_pState);
		return false;
	}
	return true;
}

bool HLuaScriptEngine::getGlobal(const char* name) {
	if (!name) {
		// Exactly one value is pushed on every path, so callers can pop(1) unconditionally.
		lua_pushnil(m_pState);
		return false;
	}
	return lua_getglobal(m_pState, name) != LUA_TNIL;
}

bool HLuaScriptEngine::getFunction(const char* name) {
	getGlobal(name);
	if (lua_type(m_pState, -1) == LUA_TFUNCTION) {
		return true;
	}
	// The non-function value stays pushed, so the caller still pops it.
	debugPrint("HLuaScriptEngine::getFunction - '%s' is not a function", name ? name : "");
	return false;
}

void HLuaScriptEngine::pushNil() {
	lua_pushnil(m_pState);
}

void HLuaScriptEngine::pushNumber(float x) {
	lua_pushnumber(m_pState, x);
}

void HLuaScriptEngine::pushLightUserdata(void* pointer) {
	lua_pushlightuserdata(m_pState, pointer);
}

int HLuaScriptEngine::next(int index) {
	if (lua_type(m_pState, index) != LUA_TTABLE) {
		return 0;
	}
	return lua_next(m_pState, index);
}

void* HLuaScriptEngine::toUserdata(int index) {
	return lua_touserdata(m_pState, index);
}

const char* HLuaScriptEngine::toString(int index) {
	return lua_tostring(m_pState, index);
}

float HLuaScriptEngine::toNumber(int index) {
	return static_cast<float>(lua_tonumber(m_pState, index));
}

void HLuaScriptEngine::pop(int n) {
	// A negative top counts from the current top, so pop(1) is settop(-2) and removes one value.
	lua_settop(m_pState, -n - 1);
}

bool HLuaScriptEngine::isTable(int index) {
	return lua_type(m_pState, index) == LUA_TTABLE;
}

bool HLuaScriptEngine::isString(int index) {
	return lua_type(m_pState, index) == LUA_TSTRING;
}

int HLuaScriptEngine::getTop() {
	return lua_gettop(m_pState);
}

const char* HLuaScriptEngine::getTableString(const char* key) {
	if (!key || !isTable(-1)) {
		return nullptr;
	}
	int table = lua_gettop(m_pState);
	// The key is pushed twice: rawget consumes the copy, leaving the table, key, value layout that
	// s_fieldText expects.
	lua_pushstring(m_pState, key);
	lua_pushvalue(m_pState, -1);
	lua_rawget(m_pState, table);
	return s_fieldText(m_pState, table);
}

bool HLuaScriptEngine::pushTable(const char* name) {
	if (!name) {
		lua_pushglobaltable(m_pState);
		return true;
	}
	// A named table is looked up as a field of the table already on top, not among the globals; on
	// failure the stack is unchanged.
	if (!isTable(-1)) {
		return false;
	}
	lua_pushstring(m_pState, name);
	lua_rawget(m_pState, -2);
	if (!isTable(-1)) {
		lua_pop(m_pState, 1);
		return false;
	}
	return true;
}

bool HLuaScriptEngine::readTableFloat(const char* key, float& out) {
	out = 0;
	if (!key || !isTable(-1)) {
		return false;
	}
	lua_pushstring(m_pState, key);
	lua_rawget(m_pState, -2);
	// lua_isnumber would also take numeric strings; a number field it must be.
	bool ok = lua_type(m_pState, -1) == LUA_TNUMBER;
	if (ok) {
		out = static_cast<float>(lua_tonumber(m_pState, -1));
	}
	lua_pop(m_pState, 1);
	return ok;
}

bool HLuaScriptEngine::readTableInt(const char* key, int& out) {
	float value;
	if (!readTableFloat(key, value)) {
		return false;
	}
	// Out of int range the truncation would be undefined; saturate instead.
	if (!(value > -2147483648.0f)) {
		// NaN fails every comparison, so value != value detects it and gives 0. Example: -3e9
		// gives INT_MIN, and 3e9 reaches the branch below and gives INT_MAX.
		out = value != value ? 0 : -2147483647 - 1;
	} else if (value >= 2147483648.0f) {
		out = 2147483647;
	} else {
		out = static_cast<int>(value);
	}
	return true;
}

bool HLuaScriptEngine::readSubtableFloat(const char* path, float& out) {
	char table[128];
	char field[128];
	stringCopy(table, path ? path : "", sizeof(table));
	// Splits at the first dot: "player.speed" reads field "speed" of table "player", which
	// pushTable looks up in the table the caller left on top. Each part is cut to 127 characters.
	char* dot = strchr(table, '.');
	if (!dot) {
		debugPrint("Error reading subtable field '%s'", table);
		return false;
	}
	*dot = 0;
	stringCopy(field, dot + 1, sizeof(field));
	if (!pushTable(table)) {
		out = 0;
		return false;
	}
	bool ok = readTableFloat(field, out);
	lua_pop(m_pState, 1);
	return ok;
}

int HLuaScriptEngine::getTableLength() {
	if (!isTable(-1)) {
		return 0;
	}
	lua_Unsigned length = lua_rawlen(m_pState, -1);
	// A raw length above the int range is clamped to INT_MAX.
	return length > 2147483647u ? 2147483647 : static_cast<int>(length);
}

const char* HLuaScriptEngine::readTableStringByIndex(int index) {
	if (!isTable(-1) || index < 0 || index > getTableLength() + 1) {
		return nullptr;
	}
	int table = lua_gettop(m_pState);
	// Zero-based index: index 0 reads Lua element 1.
	lua_pushinteger(m_pState, static_cast<lua_Integer>(index) + 1);
	lua_pushvalue(m_pState, -1);
	lua_rawget(m_pState, table);
	// lua_isstring also accepts numbers, which s_fieldText then converts and anchors.
	if (!lua_isstring(m_pState, -1)) {
		lua_settop(m_pState, table);
		debugPrint("HLuaScriptEngine::readTableStringByIndex - not a string");
		return nullptr;
	}
	return s_fieldText(m_pState, table);
}

void HLuaScriptEngine::setHiddenPointer(const void* key, void* pointer) {
	if (!isTable(-1)) {
		return;
	}
	// With no table on top nothing is stored; the raw set bypasses any metatable.
	lua_pushlightuserdata(m_pState, pointer);
	lua_rawsetp(m_pState, -2, key);
}

bool HLuaScriptEngine::getHiddenPointer(const void* key, void*& out) {
	if (!isTable(-1)) {
		return false;
	}
	lua_rawgetp(m_pState, -1, key);
	// out is left untouched when the field is missing or not a light userdata; the pop restores
	// the stack either way.
	bool found = lua_type(m_pState, -1) == LUA_TLIGHTUSERDATA;
	if (found) {
		out = lua_touserdata(m_pState, -1);
	}
	lua_pop(m_pState, 1);
	return found;
}
