// Precompiled Lua of a chunk, made by a separate full interpreter: the kind
// of file the script engine must refuse to run.
#pragma once

#include <lauxlib.h>
#include <lua.h>

#include <string>

inline std::string compiledChunk(const char* text) {
	std::string bytecode;
	lua_State*  other = luaL_newstate();
	if (luaL_loadstring(other, text) == LUA_OK) {
		lua_dump(
				other,
				[](lua_State*, const void* p, size_t n, void* ud) {
					static_cast<std::string*>(ud)->append(static_cast<const char*>(p), n);
					return 0;
				},
				&bytecode, 0);
	}
	lua_close(other);
	return bytecode;
}
