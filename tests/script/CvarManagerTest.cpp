// HCvarManager: the "+set" command string, setting and reading cvars with
// their flags, pointer cvars, and values that look like Lua.
#include "engine/script/CvarManager.h"

#include "engine/script/LuaScriptEngine.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

class Cvars : public ::testing::Test {
protected:
	// initCvarManager reports success as 1; each test then starts with a live engine and an empty
	// Lua stack.
	void SetUp() override { ASSERT_EQ(m_cvars.initCvarManager(), 1); }
	void TearDown() override {
		// Every operation leaves the Lua stack as it found it.
		EXPECT_EQ(m_cvars.getEngine()->getTop(), 0);
		m_cvars.shutdownCvarManager();
	}

	std::string value(const char* name) {
		const char* text = m_cvars.getVariableString(name);
		// A null reading becomes "<absent>", so a missing cvar and one holding the empty string
		// compare differently.
		return text ? text : "<absent>";
	}
	std::string flags(const char* name) {
		HLuaScriptEngine* engine = m_cvars.getEngine();
		std::string       result = "<absent>";
		// getGlobal pushes the value even when it reports false, which is why the single pop below
		// runs on both paths; flags are read back as text such as "0".
		if (engine->getGlobal(name)) {
			const char* text = engine->getTableString("flags");
			result = text ? text : "<none>";
		}
		engine->pop(1);
		return result;
	}

	HCvarManager m_cvars;
};

// Without an engine, reads give null or 0 and setVariable is dropped. A second init keeps the same
// engine, a second shutdown is harmless, and a new init starts without the earlier cvars.
TEST(CvarStore, LifeOfTheEngine) {
	HCvarManager cvars;
	EXPECT_EQ(cvars.getVariableString("a"), nullptr); // no engine yet: nothing, no crash
	cvars.setVariable("a", "1", 0);
	EXPECT_EQ(cvars.getVariableInt("a"), 0);
	ASSERT_EQ(cvars.initCvarManager(), 1);
	HLuaScriptEngine* engine = cvars.getEngine();
	EXPECT_EQ(cvars.initCvarManager(), 1);
	EXPECT_EQ(cvars.getEngine(), engine);
	cvars.setVariable("a", "1", 0);
	EXPECT_EQ(cvars.getVariableInt("a"), 1);
	cvars.shutdownCvarManager();
	EXPECT_EQ(cvars.getEngine(), nullptr);
	cvars.shutdownCvarManager();
	EXPECT_EQ(cvars.initCvarManager(), 1);
	EXPECT_EQ(cvars.getVariableString("a"), nullptr); // a fresh state
	cvars.shutdownCvarManager();
}

// The cases fix the tokenizer. Spaces and semicolons separate tokens but a tab does not, and
// "+set" matches in any case. The two tokens after it are name and value, and a missing value
// gives the empty string. A "+set" with no name is dropped, and tokens outside a "+set" are
// skipped, so "my demo.dem" stores only "my".
TEST_F(Cvars, CommandStrings) {
	struct Case {
		const char*                        command;
		std::map<std::string, std::string> expected; // "<absent>" for names that must not exist
	} cases[] = {
		{ "+set qv_trace 1", { { "qv_trace", "1" } } },
		{ "+SET a b;+set c d", { { "a", "b" }, { "c", "d" } } },
		{ "+set a 1 +set a 2", { { "a", "2" } } },
		{ "+set a 1 +set b", { { "a", "1" }, { "b", "" } } },
		{ "+set a 1 +set", { { "a", "1" } } },
		{ "-x +set a b", { { "a", "b" }, { "-x", "<absent>" } } },
		{ "+set qv_demoFile my demo.dem", { { "qv_demoFile", "my" }, { "demo.dem", "<absent>" } } },
		{ "  ;; +sEt ;a;; b ;", { { "a", "b" } } },
		{ "+set\ta b", { { "a", "<absent>" }, { "+set\ta", "<absent>" } } },
		{ "+set tab a\tb", { { "tab", "a\tb" } } },
		{ "set a b +set c", { { "a", "<absent>" }, { "c", "" } } },
		{ "", {} },
		{ ";;;   ", {} },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.command);
		// Each case starts from a fresh state so cvars left by the previous case cannot satisfy
		// this one.
		m_cvars.shutdownCvarManager();
		ASSERT_EQ(m_cvars.initCvarManager(), 1);
		m_cvars.parseCommandLine(c.command);
		for (const auto& e : c.expected) {
			EXPECT_EQ(value(e.first.c_str()), e.second) << e.first;
			if (e.second != "<absent>") {
				// Cvars from a command string carry flags "0".
				EXPECT_EQ(flags(e.first.c_str()), "0");
			}
		}
	}
	// A null command string must be accepted.
	m_cvars.parseCommandLine(nullptr);
}

TEST_F(Cvars, OverlongTokenIsCutNotSplit) {
	std::string longValue(3000, 'v');
	m_cvars.parseCommandLine(("+set long " + longValue + " +set after 1").c_str());
	// The 3000-character token is cut to 1023. The remaining 1977 are discarded rather than read
	// as further tokens, so "+set after 1" still parses.
	EXPECT_EQ(value("long"), std::string(1023, 'v'));
	EXPECT_EQ(value("after"), "1");
}

// Values go in through the C API: Lua syntax in them is text, never code.
TEST_F(Cvars, ValuesThatLookLikeLuaStayText) {
	const char* values[] = {
		"os.exit()", "\"", "\"..x..\"", "]]", "[[", "}", "{", "\\", "x=1--", "')print('", "\"}\nboom = {value=\"1\"}--",
	};
	for (const char* v : values) {
		SCOPED_TRACE(v);
		m_cvars.setVariable("probe", v, 0);
		EXPECT_EQ(value("probe"), v);
	}
	// The semicolon ends q's value after "\"]". "x=1" and "--" are then stray tokens outside any
	// "+set", so neither becomes a name nor runs.
	m_cvars.parseCommandLine("+set p os.exit(1) +set q \"];x=1;--");
	EXPECT_EQ(value("p"), "os.exit(1)");
	EXPECT_EQ(value("q"), "\"]");
	EXPECT_EQ(value("x=1"), "<absent>");
	EXPECT_EQ(value("x"), "<absent>");
	// "boom" would exist only if the last probe value had been run as a chunk.
	EXPECT_EQ(value("boom"), "<absent>");
}

TEST_F(Cvars, KeepExistingFlag) {
	// With CVAR_KEEP_EXISTING a new cvar is still created and its flags read "1". On an existing
	// cvar that flag changes nothing, while flags 0 overwrite both the value and the flags.
	m_cvars.setVariable("x", "5", CVAR_KEEP_EXISTING);
	EXPECT_EQ(value("x"), "5");
	EXPECT_EQ(flags("x"), "1");
	m_cvars.setVariable("x", "6", CVAR_KEEP_EXISTING);
	EXPECT_EQ(value("x"), "5");
	m_cvars.setVariable("x", "6", 0);
	EXPECT_EQ(value("x"), "6");
	EXPECT_EQ(flags("x"), "0");
}

TEST_F(Cvars, NamesAreCaseSensitive) {
	m_cvars.setVariable("Name", "upper", 0);
	m_cvars.setVariable("name", "lower", 0);
	EXPECT_EQ(value("Name"), "upper");
	EXPECT_EQ(value("name"), "lower");
}

TEST_F(Cvars, SetVariableStringChangesExistingOnly) {
	// setVariableString never creates a cvar; on an existing one it changes the value and keeps
	// the flags, here "2".
	m_cvars.setVariableString("absent", "v");
	EXPECT_EQ(value("absent"), "<absent>");
	m_cvars.setVariable("c", "1", CVAR_NOT_SAVED);
	m_cvars.setVariableString("c", "2");
	EXPECT_EQ(value("c"), "2");
	EXPECT_EQ(flags("c"), "2");
}

TEST_F(Cvars, NumericReads) {
	struct Case {
		const char* text;
		int         integer;
		float       real;
	} cases[] = {
		{ "12abc", 12, 12 }, { "abc", 0, 0 },      { "  42", 42, 42 },
		{ "-7", -7, -7 },    { "2.75", 2, 2.75f }, { "99999999999", 2147483647, 99999999999.0f },
		{ "", 0, 0 },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		m_cvars.setVariable("n", c.text, 0);
		EXPECT_EQ(m_cvars.getVariableInt("n"), c.integer);
		EXPECT_FLOAT_EQ(m_cvars.getVariableFloat("n"), c.real);
	}
	// Absent cvars read as 0 both ways.
	EXPECT_EQ(m_cvars.getVariableInt("absent"), 0);
	EXPECT_EQ(m_cvars.getVariableFloat("absent"), 0);
}

TEST_F(Cvars, PointerCvars) {
	int object = 0;
	int parm = 0;
	// Object and parm are stored apart: the object is returned, and the parm is written through
	// the out argument.
	m_cvars.setVariablePointer("ptr", &object, &parm, 0);
	void* outParm = nullptr;
	EXPECT_EQ(m_cvars.getVariablePointer("ptr", &outParm), &object);
	EXPECT_EQ(outParm, &parm);

	void* untouched = &object;
	// For an absent name the out argument keeps its old value.
	EXPECT_EQ(m_cvars.getVariablePointer("absent", &untouched), nullptr);
	EXPECT_EQ(untouched, &object);

	// A value replaced as text no longer answers with a pointer.
	char forged[64];
	snprintf(forged, sizeof(forged), "%p", static_cast<void*>(&parm));
	// Overwriting with text, even a printed address, removes the object answer while the stored
	// parm still comes back; a null out argument is accepted below.
	m_cvars.setVariable("ptr", forged, 0);
	outParm = &object;
	EXPECT_EQ(m_cvars.getVariablePointer("ptr", &outParm), nullptr);
	EXPECT_EQ(outParm, &parm); // the parm itself is still the stored one
	// An ordinary cvar holding a pointer's text is no pointer cvar.
	m_cvars.setVariable("text", forged, 0);
	EXPECT_EQ(m_cvars.getVariablePointer("text", nullptr), nullptr);
}

// Only a cvar file can put a global that is not a table under a cvar's name.
TEST_F(Cvars, GlobalsThatAreNotTables) {
	// Run straight on the engine, the chunk makes a number global, a string global and a table
	// whose value is the number 17.
	const std::string chunk = "plain = 5 text = 'x' numeric = { value = 17, flags = 0 }";
	ASSERT_TRUE(m_cvars.getEngine()->runBuffer(chunk.data(), static_cast<int>(chunk.size())));
	// A global that is not a table reads as absent or 0, while a table's numeric value still reads
	// as an int.
	EXPECT_EQ(value("plain"), "<absent>");
	EXPECT_EQ(m_cvars.getVariableInt("text"), 0);
	EXPECT_EQ(m_cvars.getVariableInt("numeric"), 17);
	// setVariable replaces a non-table global even with CVAR_KEEP_EXISTING, but setVariableString
	// leaves the string global something other than a cvar.
	m_cvars.setVariable("plain", "now", CVAR_KEEP_EXISTING);
	EXPECT_EQ(value("plain"), "now");
	m_cvars.setVariableString("text", "y");
	EXPECT_EQ(value("text"), "<absent>");
	EXPECT_EQ(m_cvars.getVariablePointer("plain", nullptr), nullptr);
}

} // namespace
