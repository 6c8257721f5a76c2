// The run-time variables, each a Lua global table {value, flags}.
#include "engine/script/CvarManager.h"

#include "engine/core/File.h"
#include "engine/core/Messages.h"
#include "engine/core/StringUtils.h"
#include "engine/files/FileContents.h"
#include "engine/files/FileSystem.h"
#include "engine/script/LuaScriptEngine.h"

#include <limits.h>
#include <new>
#include <stdlib.h>
#include <string.h>
#include <string>

// A cvar file is outside input: it may run only this long and grow the
// state only this far. Real files need a few instructions per cvar.
static const int    kLoadInstructionLimit = 10000000;
static const size_t kLoadMemoryLimit = 64u << 20;

// The pointers behind a pointer cvar, under keys no cvar file can name, so
// that only a pointer stored in this run is ever handed back.
static const char s_pointerKey = 0;
static const char s_parmKey = 0;

static const char* s_tokenDelimiters = " ;";

// A name the cvar file can carry as a plain assignment target.
static bool s_isPlainName(const char* name) {
	static const char* const reserved[] = {
		"and", "break", "do",  "else", "elseif", "end",    "false",  "for",  "function", "goto",  "if",
		"in",  "local", "nil", "not",  "or",     "repeat", "return", "then", "true",     "until", "while",
	};
	if (!((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z') || name[0] == '_')) {
		return false;
	}
	for (const char* c = name; *c; ++c) {
		if (!((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == '_')) {
			return false;
		}
	}
	for (const char* word : reserved) {
		if (strcmp(name, word) == 0) {
			return false;
		}
	}
	return true;
}

// The text between the quotes of a Lua string literal; ordinary values come
// out unchanged.
static std::string s_quoted(const char* text) {
	std::string out;
	for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
		switch (*c) {
			case '"': out += "\\\""; break;
			case '\\': out += "\\\\"; break;
			case '\n': out += "\\n"; break;
			case '\r': out += "\\r"; break;
			default:
				if (*c < 0x20 || *c == 0x7f) {
					char escape[8];
					stringFormat(escape, sizeof(escape), "\\%03d", *c); // three digits: a digit may follow
					out += escape;
				} else {
					out += static_cast<char>(*c);
				}
		}
	}
	return out;
}

static long s_toLong(const char* text) {
	return text ? strtol(text, nullptr, 10) : 0;
}

HCvarManager::HCvarManager() : m_pEngine(nullptr) {
}

HCvarManager::~HCvarManager() {
}

int HCvarManager::initCvarManager() {
	if (m_pEngine) {
		return 1;
	}
	m_pEngine = new (std::nothrow) HLuaScriptEngine();
	if (m_pEngine && m_pEngine->init()) {
		return 1;
	}
	debugPrint("HCvarManager::initCvarManager - could not initialize Lua");
	if (m_pEngine) {
		m_pEngine->shutdown();
		delete m_pEngine;
		m_pEngine = nullptr;
	}
	return 0;
}

void HCvarManager::shutdownCvarManager() {
	if (m_pEngine) {
		m_pEngine->shutdown();
		delete m_pEngine;
		m_pEngine = nullptr;
	}
}

void HCvarManager::m_setVariable(const char* name, const char* value, int flags, bool isPointer, void* pointer,
								 void* parm) {
	if (!m_pEngine || !name) {
		return;
	}
	char flagsText[256];
	stringFormat(flagsText, sizeof(flagsText), "%d", flags);
	// A global that is not a table (only a cvar file can make one) is no
	// cvar: it is replaced like an absent one.
	bool exists = m_pEngine->getGlobal(name) && m_pEngine->isTable(-1);
	if (exists && (flags & CVAR_KEEP_EXISTING)) {
		m_pEngine->pop(1);
		return;
	}
	if (!exists) {
		m_pEngine->pop(1);
		m_pEngine->newTable();
	}
	m_pEngine->setField("value", value);
	m_pEngine->setField("flags", flagsText);
	if (isPointer) {
		char parmText[256];
		stringFormat(parmText, sizeof(parmText), "%p", parm);
		m_pEngine->setField("parm", parmText);
		m_pEngine->setHiddenPointer(&s_pointerKey, pointer);
		m_pEngine->setHiddenPointer(&s_parmKey, parm);
	}
	m_pEngine->setGlobal(name);
}

void HCvarManager::setVariable(const char* name, const char* value, int flags) {
	m_setVariable(name, value, flags, false, nullptr, nullptr);
}

void HCvarManager::setVariablePointer(const char* name, void* pointer, void* parm, int flags) {
	char valueText[256];
	stringFormat(valueText, sizeof(valueText), "%p", pointer);
	m_setVariable(name, valueText, flags, true, pointer, parm);
}

void HCvarManager::setVariableString(const char* name, const char* value) {
	if (!m_pEngine || !name) {
		return;
	}
	if (m_pEngine->getGlobal(name) && m_pEngine->isTable(-1)) {
		m_pEngine->setField("value", value);
	} else {
		debugPrint("HCvarManager::setVariableString - no variable '%s' exists", name);
	}
	m_pEngine->pop(1);
}

const char* HCvarManager::getVariableString(const char* name) {
	if (!m_pEngine || !name) {
		return nullptr;
	}
	const char* text = nullptr;
	if (m_pEngine->getGlobal(name)) {
		text = m_pEngine->getTableString("value"); // null unless a table
	}
	m_pEngine->pop(1);
	return text;
}

int HCvarManager::getVariableInt(const char* name) {
	const char* text = getVariableString(name);
	if (!text) {
		debugTrace("*** WARNING: no variable for '%s' found\n", name ? name : "");
		return 0;
	}
	long value = s_toLong(text);
	return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

float HCvarManager::getVariableFloat(const char* name) {
	const char* text = getVariableString(name);
	if (!text) {
		debugTrace("*** WARNING: no variable for '%s' found\n", name ? name : "");
		return 0;
	}
	return strtof(text, nullptr);
}

void* HCvarManager::getVariablePointer(const char* name, void** outParm) {
	if (!m_pEngine || !name) {
		return nullptr;
	}
	if (!m_pEngine->getGlobal(name) || !m_pEngine->isTable(-1)) {
		m_pEngine->pop(1);
		return nullptr;
	}
	// The texts must still be the ones this run stored beside the pointers:
	// a value replaced since, or loaded from a file, answers null.
	char        text[256];
	void*       result = nullptr;
	void*       stored = nullptr;
	const char* valueText = m_pEngine->getTableString("value");
	if (valueText && m_pEngine->getHiddenPointer(&s_pointerKey, stored)) {
		stringFormat(text, sizeof(text), "%p", stored);
		if (strcmp(text, valueText) == 0) {
			result = stored;
		}
	}
	const char* parmText = m_pEngine->getTableString("parm");
	if (parmText && outParm) {
		void* parm = nullptr;
		*outParm = nullptr;
		if (m_pEngine->getHiddenPointer(&s_parmKey, parm)) {
			stringFormat(text, sizeof(text), "%p", parm);
			if (strcmp(text, parmText) == 0) {
				*outParm = parm;
			}
		}
	}
	m_pEngine->pop(1);
	return result;
}

void HCvarManager::parseCommandLine(const char* commandString) {
	if (!commandString) {
		return;
	}
	char        token[1024];
	char        name[1024];
	char        value[1024];
	const char* rest = commandString;
	while ((rest = nextToken(token, sizeof(token), rest, s_tokenDelimiters)) != nullptr) {
		if (stringCompareNoCase(token, "+set") != 0) {
			logPrint("Unknown command line token '%s'", token);
			continue;
		}
		rest = nextToken(name, sizeof(name), rest, s_tokenDelimiters);
		if (!rest) {
			break;
		}
		rest = nextToken(value, sizeof(value), rest, s_tokenDelimiters);
		setVariable(name, value, 0); // value is empty when no token was left
		if (!rest) {
			break;
		}
	}
}

// The file is Lua text, five lines a cvar:
//   name =
//   {
//   	value = "text",
//   	flags = "0",
//   }
// Names that are not plain identifiers cannot stand as a target and are
// left out; values and flags are escaped string literals.
int HCvarManager::saveCvars(const char* fileName, HFileSystem* fileSystem) {
	if (!m_pEngine || !fileName || !fileSystem) {
		return 0;
	}
	HFile* file = fileSystem->openFileForWrite(fileName);
	if (!file) {
		return 0;
	}
	bool ok = true;
	m_pEngine->pushTable(nullptr);
	m_pEngine->pushNil();
	while (m_pEngine->next(-2)) {
		// The key is only read as text when it is one: converting a number
		// key in place would break the traversal.
		if (m_pEngine->isString(-2) && m_pEngine->isTable(-1)) {
			const char* name = m_pEngine->toString(-2);
			const char* value = m_pEngine->getTableString("value");
			const char* flags = m_pEngine->getTableString("flags");
			if (value && flags && !(s_toLong(flags) & CVAR_NOT_SAVED) && s_isPlainName(name)) {
				std::string entry = std::string(name) + " = \n{\n" + "\tvalue = \"" + s_quoted(value) + "\",\n" +
						"\tflags = \"" + s_quoted(flags) + "\",\n" + "}\n";
				int length = static_cast<int>(entry.size());
				ok = ok && file->write(entry.data(), length) == length;
			}
		}
		m_pEngine->pop(1);
	}
	m_pEngine->pop(1);
	file->close();
	return ok ? 1 : 0;
}

int HCvarManager::loadCvars(const char* fileName, HFileSystem* fileSystem) {
	if (!m_pEngine || !fileName || !fileSystem) {
		return 0;
	}
	logPrint(">>>HCvarManager::loadCvars( \"%s\" )\n...attempting open: ", fileName);
	HFile* file = fileSystem->openFileForRead(fileName);
	if (!file) {
		logPrint("failed\n");
		logPrint("<<<\n");
		return 1;
	}
	logPrint(" ok\n");
	logPrint("...file size = %d bytes\n", file->getSize());
	// What a short or damaged file delivers is run: the store is left as far
	// as the chunk got.
	int32_t  got = 0;
	uint8_t* buffer = readFileContents(file, &got, FILE_CONTENTS_ALLOW_EMPTY | FILE_CONTENTS_ALLOW_SHORT);
	if (buffer) {
		logPrint("...reading\n");
		logPrint("...parsing\n");
		m_pEngine->runBufferLimited(reinterpret_cast<const char*>(buffer), got, kLoadInstructionLimit,
									kLoadMemoryLimit);
		free(buffer);
	}
	logPrint("...closing\n");
	file->close();
	logPrint("<<<\n");
	return 1;
}
