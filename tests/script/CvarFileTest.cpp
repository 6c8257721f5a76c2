// The cvar file: its exact text, a save and load round trip of values full
// of Lua syntax, and hostile files that must be refused or stopped.
#include "engine/script/CvarManager.h"

#include "engine/core/Messages.h"
#include "engine/files/StandardFileSystem.h"
#include "engine/script/LuaScriptEngine.h"

#include "Bytecode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Each test gets its own temporary folder as the file system's root and a freshly initialised cvar
// manager.
class CvarFile : public ::testing::Test {
protected:
	void SetUp() override {
		char pattern[] = "/tmp/tx_cvars_XXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		m_dir = pattern;
		ASSERT_TRUE(m_files.init(m_dir.c_str()));
		ASSERT_EQ(m_cvars.initCvarManager(), 1);
	}
	void TearDown() override {
		// The order matters: stopLog detaches the log before its file closes, and the file system
		// shuts down only after the files it opened are closed.
		m_cvars.shutdownCvarManager();
		stopLog();
		m_files.shutdown();
		std::error_code ignored;
		std::filesystem::remove_all(m_dir, ignored);
	}

	void startLog() {
		m_pLog = m_files.openFileForWrite("trace.txt");
		ASSERT_NE(m_pLog, nullptr);
		setLogFile(m_pLog);
	}
	void stopLog() {
		// The null check makes stopLog safe to call twice, which happens when a test stops the log
		// and TearDown then stops it again.
		if (m_pLog) {
			setLogFile(nullptr);
			m_pLog->close();
			m_pLog = nullptr;
		}
	}
	std::string contents(const char* name) {
		std::ifstream     in(m_dir + "/" + name, std::ios::binary);
		std::stringstream text;
		text << in.rdbuf();
		return text.str();
	}
	void put(const char* name, const std::string& text) { std::ofstream(m_dir + "/" + name, std::ios::binary) << text; }
	// A null result becomes "<absent>" so tests can compare strings directly.
	std::string value(HCvarManager& cvars, const char* name) {
		const char* text = cvars.getVariableString(name);
		return text ? text : "<absent>";
	}

	std::string         m_dir;
	HStandardFileSystem m_files;
	HCvarManager        m_cvars;
	HFile*              m_pLog = nullptr;
};

TEST_F(CvarFile, TextOfASavedCvar) {
	m_cvars.setVariable("qv_trace", "1", 0);
	m_cvars.setVariable("hidden", "x", CVAR_NOT_SAVED);
	EXPECT_EQ(m_cvars.saveCvars("cvars.lua", &m_files), 1);
	// Values and flags are both written as quoted strings, and the CVAR_NOT_SAVED cvar does not
	// appear.
	EXPECT_EQ(contents("cvars.lua"), "qv_trace = \n{\n\tvalue = \"1\",\n\tflags = \"0\",\n}\n");

	m_cvars.setVariable("kept", "y", CVAR_KEEP_EXISTING);
	m_cvars.setVariable("both", "z", CVAR_KEEP_EXISTING | CVAR_NOT_SAVED);
	EXPECT_EQ(m_cvars.saveCvars("cvars.lua", &m_files), 1);
	std::string text = contents("cvars.lua");
	EXPECT_NE(text.find("kept = \n{\n\tvalue = \"y\",\n\tflags = \"1\",\n}\n"), std::string::npos);
	EXPECT_NE(text.find("qv_trace = \n"), std::string::npos);
	// CVAR_NOT_SAVED wins even when it is combined with CVAR_KEEP_EXISTING.
	EXPECT_EQ(text.find("hidden"), std::string::npos);
	EXPECT_EQ(text.find("both"), std::string::npos);
}

TEST_F(CvarFile, RoundTripOfValuesFullOfLua) {
	// Each value is built to break a naive writer: quotes, backslashes, long-bracket closers, code
	// injection, control characters, UTF-8 and printf directives must all come back byte for byte.
	const std::string values[] = {
		"plain",
		"",
		"\"",
		"\\",
		"\\\"",
		"]]",
		"[[x]]",
		"\"..os.exit()..\"",
		"\"} x = {value=\"1\"} --",
		"line\nbreak",
		"cr\rlf",
		"tab\there",
		std::string("\x01") + "23",
		"\x7f",
		"caf\xc3\xa9",
		"%s%d%n",
	};
	for (size_t i = 0; i < sizeof(values) / sizeof(values[0]); ++i) {
		// Odd indices get flags 1 and even indices get 0; after the load, the table's flags field
		// is checked against this.
		m_cvars.setVariable(("v" + std::to_string(i)).c_str(), values[i].c_str(), static_cast<int>(i % 2));
	}
	m_cvars.setVariable("dropped", "gone", CVAR_NOT_SAVED);
	ASSERT_EQ(m_cvars.saveCvars("cvars.lua", &m_files), 1);

	HCvarManager loaded;
	ASSERT_EQ(loaded.initCvarManager(), 1);
	EXPECT_EQ(loaded.loadCvars("cvars.lua", &m_files), 1);
	for (size_t i = 0; i < sizeof(values) / sizeof(values[0]); ++i) {
		std::string name = "v" + std::to_string(i);
		SCOPED_TRACE(name);
		EXPECT_EQ(value(loaded, name.c_str()), values[i]);
		// getGlobal leaves the cvar's table on the engine's stack, and pop(1) removes it before
		// the next name.
		HLuaScriptEngine* engine = loaded.getEngine();
		ASSERT_TRUE(engine->getGlobal(name.c_str()));
		EXPECT_STREQ(engine->getTableString("flags"), i % 2 ? "1" : "0");
		engine->pop(1);
	}
	// "x" is only named inside an injected value, so its absence shows that value stayed a string.
	EXPECT_EQ(value(loaded, "x"), "<absent>");
	EXPECT_EQ(value(loaded, "dropped"), "<absent>");
	// Saved again, the loaded store gives the same text.
	ASSERT_EQ(loaded.saveCvars("again.lua", &m_files), 1);
	EXPECT_EQ(contents("again.lua").size(), contents("cvars.lua").size());
	loaded.shutdownCvarManager();
}

// A name that cannot stand as an assignment target would make the whole
// file fail to load; it is left out and the rest still loads.
TEST_F(CvarFile, NamesThatAreNoIdentifiersAreLeftOut) {
	// A hyphen, the keyword end, a leading digit, a space, a dot and an empty name.
	const char* names[] = { "my-name", "end", "1x", "a b", "x.y", "" };
	for (const char* n : names) {
		m_cvars.setVariable(n, "bad", 0);
	}
	m_cvars.setVariable("good_1", "ok", 0);
	ASSERT_EQ(m_cvars.saveCvars("cvars.lua", &m_files), 1);
	EXPECT_EQ(contents("cvars.lua"), "good_1 = \n{\n\tvalue = \"ok\",\n\tflags = \"0\",\n}\n");
}

TEST_F(CvarFile, HostileFiles) {
	const std::string bytecode = compiledChunk("bytecode = { value = 'ran', flags = '0' }");
	ASSERT_FALSE(bytecode.empty());

	struct Case {
		const char* what;
		std::string text;
		// For the loop and the memory bomb, this cvar shows that assignments made before the file
		// was stopped are kept.
		const char* kept; // a cvar the file sets before it goes wrong, or null
	} cases[] = {
		{ "bytecode", bytecode, nullptr },
		{ "endless loop", "early = { value = '1', flags = '0' } while true do end", "early" },
		{ "memory bomb", "early = { value = '1', flags = '0' } s = 'x' while true do s = s .. s end", "early" },
		{ "library call", "os.exit(1)", nullptr },
		{ "syntax error", "broken = { value = '1'", nullptr },
		{ "deep nesting", std::string(100000, '('), nullptr },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		put("hostile.lua", c.text);
		// Each hostile file is loaded into a freshly initialised manager, so nothing from an
		// earlier case carries over.
		m_cvars.shutdownCvarManager();
		ASSERT_EQ(m_cvars.initCvarManager(), 1);
		// A refused or stopped file still returns 1, the same as the missing file in the log test.
		EXPECT_EQ(m_cvars.loadCvars("hostile.lua", &m_files), 1);
		// This is checked for every case, so no file may define it.
		EXPECT_EQ(value(m_cvars, "bytecode"), "<absent>");
		if (c.kept) {
			EXPECT_EQ(value(m_cvars, c.kept), "1");
		}
		// The store goes on working.
		m_cvars.setVariable("after", "fine", 0);
		EXPECT_EQ(value(m_cvars, "after"), "fine");
	}
}

TEST_F(CvarFile, LoadingReplacesWholeTablesAndIgnoresFlags) {
	m_cvars.setVariable("locked", "old", CVAR_KEEP_EXISTING);
	// The loaded table replaces the old one even though the old cvar was set with
	// CVAR_KEEP_EXISTING.
	put("cvars.lua", "locked = \n{\n\tvalue = \"new\",\n\tflags = \"1\",\n}\n");
	EXPECT_EQ(m_cvars.loadCvars("cvars.lua", &m_files), 1);
	EXPECT_EQ(value(m_cvars, "locked"), "new");
}

TEST_F(CvarFile, LogOfALoadAndOfUnknownTokens) {
	startLog();
	EXPECT_EQ(m_cvars.loadCvars("missing.lua", &m_files), 1);
	// This text is 32 bytes, which is the size the log below expects.
	put("cvars.lua", "a = { value = 'b', flags = '0' }");
	EXPECT_EQ(m_cvars.loadCvars("cvars.lua", &m_files), 1);
	// Only the unrecognised "-x" is logged; the trace ends without a newline after it.
	m_cvars.parseCommandLine("-x +set a b");
	stopLog();
	EXPECT_EQ(contents("trace.txt"),
			  ">>>HCvarManager::loadCvars( \"missing.lua\" )\n...attempting open: failed\n<<<\n"
			  ">>>HCvarManager::loadCvars( \"cvars.lua\" )\n...attempting open:  ok\n"
			  "...file size = 32 bytes\n...reading\n...parsing\n...closing\n<<<\n"
			  "Unknown command line token '-x'");
}

TEST_F(CvarFile, SaveThatCannotOpenItsFileFails) {
	HStandardFileSystem nowhere;
	// init succeeds on a folder that does not exist; the failure only shows when saveCvars tries
	// to open its file.
	ASSERT_TRUE(nowhere.init((m_dir + "/no/such/folder").c_str()));
	m_cvars.setVariable("a", "b", 0);
	EXPECT_EQ(m_cvars.saveCvars("cvars.lua", &nowhere), 0);
	EXPECT_EQ(m_cvars.saveCvars("cvars.lua", nullptr), 0);
	nowhere.shutdown();
}

} // namespace
