// HLuaScriptEngine: the state's life, chunks run from memory (text only, no
// libraries, limits), and the stack operations, which must never raise a Lua
// error outside a protected call.
#include "engine/script/LuaScriptEngine.h"

#include "Bytecode.h"

#include <gtest/gtest.h>

#include <lauxlib.h>
#include <lua.h>

#include <set>
#include <string>

namespace {

class LuaEngine : public ::testing::Test {
protected:
	// init returns false on failure, which stops the test before any engine call.
	void SetUp() override { ASSERT_TRUE(m_engine.init()); }
	void TearDown() override { m_engine.shutdown(); }

	// The length travels with the bytes, so binary chunks containing zero bytes arrive whole.
	bool run(const std::string& text) { return m_engine.runBuffer(text.data(), static_cast<int>(text.size())); }
	// instructions and bytes cap a single run; the tests pass 0 for a cap they do not exercise.
	bool runLimited(const std::string& text, int instructions, size_t bytes) {
		return m_engine.runBufferLimited(text.data(), static_cast<int>(text.size()), instructions, bytes);
	}

	HLuaScriptEngine m_engine;
};

TEST_F(LuaEngine, InitStartsFromAnEmptyState) {
	// A second init replaces the state, so the global from the first chunk is gone, though
	// getGlobal still pushes a nil to pop. After shutdown the state is null and chunks fail.
	ASSERT_TRUE(run("x = 1"));
	ASSERT_TRUE(m_engine.init());
	EXPECT_FALSE(m_engine.getGlobal("x"));
	m_engine.pop(1);
	EXPECT_EQ(m_engine.getTop(), 0);
	m_engine.shutdown();
	EXPECT_EQ(m_engine.getState(), nullptr);
	EXPECT_FALSE(run("x = 1"));
}

TEST_F(LuaEngine, ChunkAssignsATableOfStrings) {
	ASSERT_TRUE(run("x = { value = \"1\" }"));
	ASSERT_TRUE(m_engine.getGlobal("x"));
	EXPECT_TRUE(m_engine.isTable(-1));
	// getTableString reads from the table on top without changing the stack height, as the next
	// check shows.
	EXPECT_STREQ(m_engine.getTableString("value"), "1");
	EXPECT_EQ(m_engine.getTop(), 1);
	m_engine.pop(1);
}

TEST_F(LuaEngine, ChunksThatFail) {
	struct Case {
		const char* text;
		const char* why;
	} cases[] = {
		{ "print('hello')", "no libraries: print is nil" },
		{ "os.exit(3)", "no os table" },
		{ "x = string.rep('a', 9)", "no string table" },
		{ "x = = 1", "syntax error" },
		{ "error('stop')", "runtime error" },
		{ "error({})", "error object that is not a string" },
	};
	// No standard library is opened, so print, os and string are nil. Every failure, even a
	// non-string error object, must leave the stack empty.
	for (const Case& c : cases) {
		SCOPED_TRACE(c.why);
		EXPECT_FALSE(run(c.text));
		EXPECT_EQ(m_engine.getTop(), 0);
	}
}

TEST_F(LuaEngine, GlobalsAssignedBeforeAFailureStay) {
	// A failing chunk is not undone: "a" is set before the call to a nil function, and "b" never
	// is. Both getGlobal calls push, hence pop(2).
	EXPECT_FALSE(run("a = 'kept'\nundefinedFunction()\nb = 'never'"));
	EXPECT_TRUE(m_engine.getGlobal("a"));
	EXPECT_FALSE(m_engine.getGlobal("b"));
	m_engine.pop(2);
}

// Precompiled chunks are refused: bytecode can break the interpreter.
TEST_F(LuaEngine, BytecodeIsRefused) {
	const std::string bytecode = compiledChunk("x = 'from bytecode'");
	// Checks that the helper produced a binary chunk, which starts with the ESC "Lua" signature,
	// before both run paths must refuse it.
	ASSERT_EQ(bytecode.compare(0, 4, "\x1bLua"), 0);

	EXPECT_FALSE(run(bytecode));
	EXPECT_FALSE(runLimited(bytecode, 1000, 0));
	EXPECT_FALSE(m_engine.getGlobal("x"));
	m_engine.pop(1);
}

TEST_F(LuaEngine, LimitedRunsStopEndlessAndGreedyChunks) {
	// An instruction cap stops the endless loop, and a 1 MiB memory cap stops string doubling and
	// table growth.
	EXPECT_FALSE(runLimited("while true do end", 100000, 0));
	EXPECT_FALSE(runLimited("s = 'xxxxxxxx' while true do s = s .. s end", 0, 1 << 20));
	EXPECT_FALSE(runLimited("t = {} for i = 1, 1e9 do t[i] = i end", 0, 1 << 20));
	// The limits end with the run: longer and bigger work then completes.
	EXPECT_TRUE(run("n = 0 for i = 1, 200000 do n = n + 1 end t = {} for i = 1, 100000 do t[i] = i end"));
	EXPECT_TRUE(runLimited("y = 1", 100000, 1 << 20));
}

TEST_F(LuaEngine, GetGlobalOfAnAbsentNameLeavesNil) {
	// A false result still pushes nil, one slot per call, which the caller pops.
	EXPECT_FALSE(m_engine.getGlobal("absent"));
	EXPECT_EQ(m_engine.getTop(), 1);
	m_engine.pop(1);
	EXPECT_FALSE(m_engine.getFunction("absent"));
	m_engine.pop(1);
	EXPECT_EQ(m_engine.getTop(), 0);
}

TEST_F(LuaEngine, FieldTexts) {
	ASSERT_TRUE(run("t = { s = 'text', n = 12.5, i = 7, sub = {}, b = true }"));
	ASSERT_TRUE(m_engine.getGlobal("t"));
	EXPECT_STREQ(m_engine.getTableString("s"), "text");
	// Number fields convert to text, so 12.5 gives "12.5" and 7 gives "7"; tables, booleans and
	// missing keys give null.
	EXPECT_STREQ(m_engine.getTableString("n"), "12.5");
	EXPECT_STREQ(m_engine.getTableString("i"), "7");
	EXPECT_EQ(m_engine.getTableString("sub"), nullptr);
	EXPECT_EQ(m_engine.getTableString("b"), nullptr);
	EXPECT_EQ(m_engine.getTableString("missing"), nullptr);
	EXPECT_EQ(m_engine.getTop(), 1);
	// Reading it as text leaves a number field a number.
	float n = 0;
	EXPECT_TRUE(m_engine.readTableFloat("n", n));
	EXPECT_FLOAT_EQ(n, 12.5f);
	m_engine.pop(1);
}

// The text of a number field exists only as the converted stack copy; it
// must outlive the pop and a full collection.
TEST_F(LuaEngine, NumberTextOutlivesItsStackSlot) {
	// The pointer is used after the pop and after a full collection, so the engine must keep the
	// converted text reachable beyond its stack slot.
	ASSERT_TRUE(run("t = { n = 123456789 }"));
	ASSERT_TRUE(m_engine.getGlobal("t"));
	const char* text = m_engine.getTableString("n");
	m_engine.pop(1);
	ASSERT_TRUE(run("for i = 1, 1000 do local s = {} end"));
	lua_gc(m_engine.getState(), LUA_GCCOLLECT, 0);
	ASSERT_NE(text, nullptr);
	EXPECT_STREQ(text, "123456789");
}

TEST_F(LuaEngine, TraversalVisitsEveryGlobal) {
	ASSERT_TRUE(run("a = 1 b = 'two' c = {}"));
	std::set<std::string> seen;
	// pushTable(nullptr) pushes the globals table for the lua_next protocol. A nil key starts it,
	// next pops the key and pushes key and value, and popping the value leaves the key for the
	// next step. Seeing only a, b and c shows no library globals exist.
	ASSERT_TRUE(m_engine.pushTable(nullptr));
	m_engine.pushNil();
	while (m_engine.next(-2)) {
		ASSERT_TRUE(m_engine.isString(-2));
		seen.insert(m_engine.toString(-2));
		m_engine.pop(1);
	}
	m_engine.pop(1);
	EXPECT_EQ(m_engine.getTop(), 0);
	EXPECT_EQ(seen, (std::set<std::string>{ "a", "b", "c" }));
}

TEST_F(LuaEngine, NumericReads) {
	ASSERT_TRUE(run("t = { f = 2.5, neg = -2.75, str = '5', huge = 1e30, sub = { x = 4 } }"));
	ASSERT_TRUE(m_engine.getGlobal("t"));
	struct Case {
		const char* key;
		bool        ok;
		float       value;
		int         integer; // readTableInt; untouched (99) on failure
	} cases[] = {
		{ "f", true, 2.5f, 2 },   { "neg", true, -2.75f, -2 }, // toward zero
		{ "str", false, 0, 99 },                               // a numeric string is no number
		{ "none", false, 0, 99 }, { "sub", false, 0, 99 },     { "huge", true, 1e30f, 2147483647 },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.key);
		float f = 77;
		EXPECT_EQ(m_engine.readTableFloat(c.key, f), c.ok);
		EXPECT_FLOAT_EQ(f, c.value);
		int i = 99;
		EXPECT_EQ(m_engine.readTableInt(c.key, i), c.ok);
		EXPECT_EQ(i, c.integer);
	}
	float f = 77;
	// One dot splits the path, so "sub.x" reads 4. A first part that is not a table fails and
	// writes 0, while a name with no dot fails before writing.
	EXPECT_TRUE(m_engine.readSubtableFloat("sub.x", f));
	EXPECT_FLOAT_EQ(f, 4);
	EXPECT_FALSE(m_engine.readSubtableFloat("f.x", f)); // not a sub-table
	EXPECT_FLOAT_EQ(f, 0);
	f = 77;
	EXPECT_FALSE(m_engine.readSubtableFloat("nodot", f));
	EXPECT_FLOAT_EQ(f, 77);
	EXPECT_EQ(m_engine.getTop(), 1);
	m_engine.pop(1);
}

TEST_F(LuaEngine, ElementsByIndex) {
	ASSERT_TRUE(run("t = { 'a', 5, {} }"));
	ASSERT_TRUE(m_engine.getGlobal("t"));
	EXPECT_EQ(m_engine.getTableLength(), 3);
	// Indices are zero-based, so 0 reads the Lua element t[1]. A table element, an index at or
	// past the length, and a negative index give null.
	EXPECT_STREQ(m_engine.readTableStringByIndex(0), "a");
	EXPECT_STREQ(m_engine.readTableStringByIndex(1), "5");
	EXPECT_EQ(m_engine.readTableStringByIndex(2), nullptr);
	EXPECT_EQ(m_engine.readTableStringByIndex(3), nullptr);
	EXPECT_EQ(m_engine.readTableStringByIndex(9), nullptr);
	EXPECT_EQ(m_engine.readTableStringByIndex(-1), nullptr);
	EXPECT_EQ(m_engine.getTop(), 1);
	m_engine.pop(1);
}

// Each of these would raise a Lua error, and so end the process, if it
// touched the value on top as a table.
TEST_F(LuaEngine, TableOperationsOnANonTableAreHarmless) {
	// The number stands for any non-table value. Each call below must return its failure value,
	// keep the stack at one slot and leave the number as it is.
	m_engine.pushNumber(3);
	float f = 1;
	int   i = 1;
	m_engine.setField("k", "v");
	EXPECT_EQ(m_engine.getTableString("k"), nullptr);
	EXPECT_FALSE(m_engine.pushTable("k"));
	EXPECT_FALSE(m_engine.readTableFloat("k", f));
	EXPECT_FALSE(m_engine.readTableInt("k", i));
	EXPECT_FALSE(m_engine.readSubtableFloat("k.x", f));
	EXPECT_EQ(m_engine.getTableLength(), 0);
	EXPECT_EQ(m_engine.readTableStringByIndex(0), nullptr);
	EXPECT_EQ(m_engine.next(-1), 0);
	EXPECT_EQ(m_engine.getTop(), 1);
	EXPECT_FLOAT_EQ(m_engine.toNumber(-1), 3);
	m_engine.pop(1);
}

TEST_F(LuaEngine, BuildsTablesAndGlobals) {
	// setField writes into the table on top and setGlobal pops it under the name, so the stack
	// ends empty; the chunk then checks both fields from Lua.
	m_engine.newTable();
	m_engine.setField("value", "v");
	m_engine.setField("flags", "0");
	m_engine.setGlobal("cv");
	EXPECT_EQ(m_engine.getTop(), 0);
	EXPECT_TRUE(run("if cv.value ~= 'v' or cv.flags ~= '0' then error('wrong') end"));
	int marker = 0;
	// A light userdata comes back as the same address.
	m_engine.pushLightUserdata(&marker);
	EXPECT_EQ(m_engine.toUserdata(-1), &marker);
	m_engine.pop(1);
}

// Doubles its first argument and leaves one result; a non-number argument reads as 0.
int s_twice(lua_State* state) {
	lua_pushnumber(state, 2 * lua_tonumber(state, 1));
	return 1;
}

TEST_F(LuaEngine, NativeFunctionsAndProtectedCalls) {
	// registerFunction makes a global callable from chunks; call(1, 1) passes one argument and
	// leaves one result on the stack.
	m_engine.registerFunction("twice", s_twice);
	ASSERT_TRUE(run("r = twice(21)"));
	ASSERT_TRUE(m_engine.getFunction("twice"));
	m_engine.pushNumber(4);
	ASSERT_TRUE(m_engine.call(1, 1));
	EXPECT_FLOAT_EQ(m_engine.toNumber(-1), 8);
	m_engine.pop(1);

	ASSERT_TRUE(run("function fails() error('inside') end"));
	ASSERT_TRUE(m_engine.getFunction("fails"));
	// The error raised inside is reported as false and popped.
	EXPECT_FALSE(m_engine.call(0, 0)); // reported, not fatal
	EXPECT_EQ(m_engine.getTop(), 0);

	ASSERT_TRUE(m_engine.getGlobal("r"));
	// getFunction pushes r, a number, even though it reports false, so two values stand on the
	// stack.
	EXPECT_FALSE(m_engine.getFunction("r"));
	EXPECT_EQ(m_engine.getTop(), 2);
	m_engine.pop(2);
}

} // namespace
