// The settings store: where its file lives, the file read back from
// byte-exact fixtures (sound and damaged), the values and their order, and
// what a failed write leaves behind.
#include "engine/platform/UnixSystemRegistry.h"

#include "tests/support/ChildProcess.h"
#include "SettingsHome.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<std::string, std::string>> Entries;

class SettingsStore : public SettingsHome {
protected:
	bool openStore() { return m_store.open(nullptr, "Orvalis", "Tumblix"); }
	void set(const char* key, const std::string& data) {
		ASSERT_TRUE(m_store.setValueInt(key, data.data(), static_cast<int>(data.size())));
	}
	std::string get(const char* key) {
		char buffer[4096];
		int  length = -1;
		if (!m_store.getValue(key, buffer, sizeof(buffer), &length)) {
			return "<absent>";
		}
		return std::string(buffer, static_cast<size_t>(length));
	}
	static Bytes serialised(const Entries& entries) {
		Bytes out;
		for (const auto& e : entries) {
			out = out + entryBytes(e.first, e.second);
		}
		return out;
	}

	HUnixSystemRegistry m_store;
};

TEST_F(SettingsStore, FirstOpenMakesAPrivateFolderAndNoFile) {
	ASSERT_TRUE(openStore());
	struct stat st;
	ASSERT_EQ(stat(folder().c_str(), &st), 0);
	EXPECT_TRUE(S_ISDIR(st.st_mode));
	EXPECT_EQ(st.st_mode & 0777, 0700u);
	EXPECT_STREQ(m_store.getPath(), file().c_str());
	EXPECT_TRUE(m_store.close());
	EXPECT_FALSE(fileExists(file()));
	EXPECT_EQ(m_store.getPath(), nullptr);
}

TEST_F(SettingsStore, HomeWithOrWithoutTrailingSlash) {
	for (const std::string& home : { m_home, m_home + "/" }) {
		setenv("HOME", home.c_str(), 1);
		ASSERT_TRUE(openStore());
		EXPECT_STREQ(m_store.getPath(), file().c_str());
		m_store.close();
	}
}

TEST_F(SettingsStore, ValuesRoundTripThroughTheFile) {
	ASSERT_TRUE(openStore());
	const std::string highScore(44, '\x7f');
	const int         level = 7;
	set("Start Level", std::string(reinterpret_cast<const char*>(&level), 4));
	set("HS:0", highScore);
	set("Empty", "");
	ASSERT_TRUE(m_store.close());
	EXPECT_EQ(readBytes(file()),
			  entryBytes("Empty", "") + entryBytes("HS:0", highScore) +
					  entryBytes("Start Level", std::string("\x07\0\0\0", 4)));

	ASSERT_TRUE(openStore());
	EXPECT_EQ(get("HS:0"), highScore);
	EXPECT_EQ(get("Empty"), "");
	int back = 0;
	int length = 0;
	EXPECT_TRUE(m_store.getValue("Start Level", &back, 4, &length));
	EXPECT_EQ(back, 7);
	EXPECT_EQ(length, 4);
}

TEST_F(SettingsStore, KeysAreCaseSensitive) {
	ASSERT_TRUE(openStore());
	set("Fullscreen", "1");
	EXPECT_EQ(get("fullscreen"), "<absent>");
	EXPECT_EQ(get("Fullscreen"), "1");
	EXPECT_EQ(get("Fullscreen "), "<absent>");
}

TEST_F(SettingsStore, NewKeysGoFirstReplacedKeysStay) {
	ASSERT_TRUE(openStore());
	set("a", "1");
	set("b", "2");
	set("a", "3");
	ASSERT_TRUE(m_store.close());
	EXPECT_EQ(readBytes(file()), entryBytes("b", "2") + entryBytes("a", "3"));
}

TEST_F(SettingsStore, CopiesAreBounded) {
	ASSERT_TRUE(openStore());
	set("long", "abcdefghijklmnopqrst");
	set("word", std::string(4, '\x01'));
	set("bin", std::string(44, 'h'));
	set("zero", std::string("ab\0cd", 5));

	char text[8];
	memset(text, 'X', sizeof(text));
	EXPECT_TRUE(m_store.getString("long", text, 8));
	EXPECT_STREQ(text, "abcdefg");
	char padded[6];
	memset(padded, 'X', sizeof(padded));
	EXPECT_TRUE(m_store.getString("zero", padded, 6));
	EXPECT_EQ(std::string(padded, 6), std::string("ab\0\0\0\0", 6));
	EXPECT_FALSE(m_store.getString("absent", padded, 6));
	EXPECT_FALSE(m_store.getString("long", padded, 0));

	char buffer[44];
	int  length = -1;
	EXPECT_TRUE(m_store.getValue("word", buffer, 44, &length));
	EXPECT_EQ(length, 4);
	EXPECT_TRUE(m_store.getValue("bin", buffer, 4, &length));
	EXPECT_EQ(length, 4);
	EXPECT_TRUE(m_store.getValue("bin", buffer, -5, &length));
	EXPECT_EQ(length, 0);
	length = 99;
	EXPECT_FALSE(m_store.getValue("absent", buffer, 44, &length));
	EXPECT_EQ(length, 99);
}

// Values the file could not carry are refused in memory already: a name of
// 1024 characters would end every later read at that entry.
TEST_F(SettingsStore, ValuesTheFileCannotHoldAreRefused) {
	ASSERT_TRUE(openStore());
	EXPECT_FALSE(m_store.setValue(std::string(1024, 'k').c_str(), "v", 1));
	EXPECT_TRUE(m_store.setValue(std::string(1023, 'k').c_str(), "v", 1));
	EXPECT_FALSE(m_store.setValue("neg", "v", -1));
	EXPECT_FALSE(m_store.setValue("null", nullptr, 3));
	EXPECT_FALSE(m_store.setValue(nullptr, "v", 1));
	EXPECT_TRUE(m_store.setValue("none", nullptr, 0));
	ASSERT_TRUE(m_store.close());
	ASSERT_TRUE(openStore());
	EXPECT_EQ(get("none"), "");
	EXPECT_EQ(get(std::string(1023, 'k').c_str()), "v");
}

// Each fixture is read, then one key is added and the store closed: the
// new file holds that key and the entries read, and a damaged original is
// kept beside it as ".bad".
TEST_F(SettingsStore, FilesAsTheyLieOnDisk) {
	const Bytes good = entryBytes("Sound Enabled", std::string("\1\0\0\0", 4));
	const Bytes longName = entryBytes(std::string(1023, 'n'), "ok");
	struct Case {
		const char* what;
		Bytes       file;
		Entries     entries;
		bool        damaged;
	} cases[] = {
		{ "empty", {}, {}, false },
		{ "two entries", entryBytes("b", "22") + entryBytes("a", "1"), { { "b", "22" }, { "a", "1" } }, false },
		{ "zero length", entryBytes("z", "") + entryBytes("y", "9"), { { "z", "" }, { "y", "9" } }, false },
		{ "duplicate name",
		  entryBytes("d", "first") + entryBytes("d", "second"),
		  { { "d", "first" }, { "d", "second" } },
		  false },
		{ "name of 1023 characters", longName, { { std::string(1023, 'n'), "ok" } }, false },
		{ "negative length",
		  good + Bytes{ 'x', 0, 0xff, 0xff, 0xff, 0xff, 'd' },
		  { { "Sound Enabled", std::string("\1\0\0\0", 4) } },
		  true },
		{ "huge length",
		  good + Bytes{ 'x', 0, 0xff, 0xff, 0xff, 0x7f, 'd', 'd' },
		  { { "Sound Enabled", std::string("\1\0\0\0", 4) } },
		  true },
		{ "length beyond the end by one",
		  good + Bytes{ 'x', 0, 3, 0, 0, 0, 'd', 'd' },
		  { { "Sound Enabled", std::string("\1\0\0\0", 4) } },
		  true },
		{ "name without its 0 byte",
		  good + Bytes{ 'n', 'a', 'm' },
		  { { "Sound Enabled", std::string("\1\0\0\0", 4) } },
		  true },
		{ "name of 1024 characters", Bytes(1024, 'n') + entryBytes("", "x"), {}, true },
		{ "length cut short", good + Bytes{ 'x', 0, 4, 0 }, { { "Sound Enabled", std::string("\1\0\0\0", 4) } }, true },
		{ "cut inside a value", entryBytes("v", "abcdef") + entryBytes("w", "ghijkl"), { { "v", "abcdef" } }, true },
	};
	cases[11].file.resize(cases[11].file.size() - 3); // "ghi" remains of w's data

	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		std::filesystem::remove_all(folder());
		writeBytes(file(), c.file);
		ASSERT_TRUE(openStore());
		std::map<std::string, std::string> expected;
		for (auto e = c.entries.rbegin(); e != c.entries.rend(); ++e) {
			expected[e->first] = e->second; // lookups find the first of a name
		}
		for (const auto& e : expected) {
			EXPECT_EQ(get(e.first.c_str()), e.second) << e.first;
		}
		set("added", "+");
		ASSERT_TRUE(m_store.close());

		Entries written = { { "added", "+" } };
		written.insert(written.end(), c.entries.begin(), c.entries.end());
		EXPECT_EQ(readBytes(file()), serialised(written));
		EXPECT_EQ(fileExists(file() + ".bad"), c.damaged);
		if (c.damaged) {
			EXPECT_EQ(readBytes(file() + ".bad"), c.file);
		}
		// Only the store's files: no temporary is left behind.
		EXPECT_EQ(folderListing().size(), c.damaged ? 2u : 1u);
	}
}

TEST_F(SettingsStore, DamageWithoutChangesLeavesTheFileAlone) {
	const Bytes damaged = entryBytes("a", "1") + Bytes{ 'b', 0, 9 };
	writeBytes(file(), damaged);
	ASSERT_TRUE(openStore());
	ASSERT_TRUE(m_store.close()); // the entry read is written back, the damage kept aside
	EXPECT_EQ(readBytes(file()), entryBytes("a", "1"));
	EXPECT_EQ(readBytes(file() + ".bad"), damaged);

	writeBytes(file(), Bytes{ 'x', 'y' });
	ASSERT_TRUE(openStore()); // nothing readable: nothing to write
	ASSERT_TRUE(m_store.close());
	EXPECT_EQ(readBytes(file()), (Bytes{ 'x', 'y' }));
}

// A read error is no end of file: the store refuses to start, and what it
// read is never written over the file.
TEST_F(SettingsStore, ReadErrorIsAFailure) {
	ASSERT_EQ(mkdir(folder().c_str(), 0700), 0);
	ASSERT_EQ(mkdir(file().c_str(), 0700), 0); // a folder where the file belongs
	EXPECT_FALSE(openStore());
	set("key", "v");
	EXPECT_TRUE(m_store.close());
	struct stat st;
	ASSERT_EQ(stat(file().c_str(), &st), 0);
	EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(SettingsStore, NamesThatWouldLeaveTheFolder) {
	const char* names[] = { "a/b", "/", ".", "..", "../x", nullptr };
	for (const char* name : names) {
		SCOPED_TRACE(name ? name : "null");
		EXPECT_FALSE(m_store.open(nullptr, name, "Tumblix"));
		EXPECT_FALSE(m_store.open(nullptr, "Orvalis", name));
		EXPECT_EQ(m_store.getPath(), nullptr);
	}
	EXPECT_TRUE(m_store.open(nullptr, "..a", "b.c"));
	EXPECT_STREQ(m_store.getPath(), (folder() + "/registry_..a_b.c").c_str());
}

TEST_F(SettingsStore, PathThatDoesNotFitFails) {
	ASSERT_TRUE(m_store.open(nullptr, std::string(1000 - m_home.size(), 'c').c_str(), "p"));
	ASSERT_TRUE(m_store.close());
	EXPECT_FALSE(m_store.open(nullptr, std::string(1024 - m_home.size(), 'c').c_str(), "p"));
	EXPECT_EQ(m_store.getPath(), nullptr);
}

// A pipe (or a device) where the file belongs is no settings file: open
// says so at once instead of waiting for a writer before the game has a
// window, and nothing is ever written over it.
TEST_F(SettingsStore, APipeInPlaceOfTheFileIsRefusedAtOnce) {
	ASSERT_EQ(mkdir(folder().c_str(), 0700), 0);
	ASSERT_EQ(mkfifo(file().c_str(), 0600), 0);
	const ChildResult r = runInChild(
			[] {
				HUnixSystemRegistry store;
				const bool          opened = store.open(nullptr, "Orvalis", "Tumblix");
				store.setValueInt("key", "v", 1);
				printf("opened=%d closed=%d\n", opened, store.close());
			},
			30000);
	ASSERT_FALSE(r.timedOut) << "the store's open waited on the pipe for 30 s";
	EXPECT_NE(r.output.find("failed to open registry: not a regular file"), std::string::npos) << r.output;
	EXPECT_NE(r.output.find("opened=0 closed=1"), std::string::npos) << r.output;
	struct stat st;
	ASSERT_EQ(lstat(file().c_str(), &st), 0);
	EXPECT_TRUE(S_ISFIFO(st.st_mode));
	EXPECT_EQ(folderListing(), std::vector<std::string>{ "registry_Orvalis_Tumblix" });
}

// A save killed between making its temporary and the rename leaves the
// temporary behind; the next save removes the store's own ones (a dot, the
// file's name, ".saving-" or ".bad-saving-" and mkstemp's six letters or
// digits, regular files no save holds locked) and nothing else in the
// folder: not the player's copies of the file, other products' files, look-
// alikes, links or folders.
TEST_F(SettingsStore, ASaveRemovesOnlyTheStoresOwnLeftOverTemporaries) {
	enum Kind { FILE_, LOCKED, LINK, FOLDER };
	const struct Case {
		const char* name;
		Kind        kind;
		bool        removed;
		const char* why;
	} cases[] = {
		{ ".registry_Orvalis_Tumblix.saving-a1B2c3", FILE_, true, "a killed save's temporary" },
		{ ".registry_Orvalis_Tumblix.bad-saving-x9Y8z7", FILE_, true, "a killed save's temporary of the .bad copy" },
		{ ".registry_Orvalis_Tumblix.saving-Busy12", LOCKED, false, "another game's save under way" },
		{ ".registry_Orvalis_Tumblix.saving-Lnk123", LINK, false, "a link" },
		{ ".registry_Orvalis_Tumblix.saving-Dir123", FOLDER, false, "a folder" },
		{ "registry_Orvalis_Tumblix.bad", FILE_, false, "the kept copy of a damaged file" },
		{ "registry_Orvalis_Tumblix.backup", FILE_, false, "the player's copy" },
		{ "registry_Orvalis_Tumblix.2025v1", FILE_, false, "the player's copy" },
		{ "registry_Orvalis_Tumblix.Deluxe", FILE_, false, "another product's file" },
		{ "registry_Orvalis_Tumblix.bak", FILE_, false, "the player's copy" },
		{ "registry_Orvalis_Tumblix.a1B2c3", FILE_, false, "an earlier version's temporary, or the player's copy" },
		{ "registry_Orvalis_Tumblix.saving-a1B2c3", FILE_, false, "no leading dot" },
		{ ".registry_Orvalis_Tumblix.saving-a1B2c", FILE_, false, "five characters" },
		{ ".registry_Orvalis_Tumblix.saving-a1B2c3d", FILE_, false, "seven characters" },
		{ ".registry_Orvalis_Tumblix.saving-a1-2c3", FILE_, false, "not a letter or digit" },
		{ ".registry_Orvalis_Tumblix.bad.saving-a1B2c3", FILE_, false, "product Tumblix.bad's temporary" },
		{ ".registry_Orvalis_Other.saving-a1B2c3", FILE_, false, "another product's temporary" },
		{ ".registry_Orvalis_Tumblix.saving-", FILE_, false, "no suffix" },
		{ "notes.saving-a1B2c3", FILE_, false, "another file" },
	};
	const Bytes before = entryBytes("keep", "old");
	writeBytes(file(), before);
	writeBytes(m_home + "/outside", Bytes{ 'o' });
	std::vector<int> locks;
	for (const Case& c : cases) {
		const std::string path = folder() + "/" + c.name;
		if (c.kind == LINK) {
			ASSERT_EQ(symlink((m_home + "/outside").c_str(), path.c_str()), 0);
		} else if (c.kind == FOLDER) {
			ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
		} else {
			writeBytes(path, Bytes(c.name, c.name + strlen(c.name)));
		}
		if (c.kind == LOCKED) {
			locks.push_back(::open(path.c_str(), O_RDONLY));
			ASSERT_GE(locks.back(), 0);
			ASSERT_EQ(flock(locks.back(), LOCK_EX), 0);
		}
	}

	ASSERT_TRUE(openStore());
	set("new", "1");
	ASSERT_TRUE(m_store.close());
	for (int fd : locks) {
		::close(fd);
	}

	EXPECT_EQ(readBytes(file()), entryBytes("new", "1") + before);
	struct stat st;
	for (const Case& c : cases) {
		const std::string path = folder() + "/" + c.name;
		if (c.removed) {
			EXPECT_NE(lstat(path.c_str(), &st), 0) << c.name << " (" << c.why << ") was kept";
			continue;
		}
		if (lstat(path.c_str(), &st) != 0) {
			ADD_FAILURE() << c.name << " (" << c.why << ") was removed";
		} else if (c.kind == FILE_ || c.kind == LOCKED) {
			EXPECT_EQ(readBytes(path), Bytes(c.name, c.name + strlen(c.name))) << c.name << " was changed";
		}
	}
	EXPECT_EQ(readBytes(m_home + "/outside"), Bytes{ 'o' });
	// Nothing but the cases and the settings file: the save's own temporary went.
	EXPECT_EQ(folderListing().size(), 1 + sizeof(cases) / sizeof(cases[0]) - 2);
}

// A full disk, made real with a file-size limit.
class FullDisk {
public:
	FullDisk(rlim_t bytes) {
		getrlimit(RLIMIT_FSIZE, &m_saved);
		struct rlimit small = m_saved;
		small.rlim_cur = bytes;
		signal(SIGXFSZ, SIG_IGN);
		m_bOk = setrlimit(RLIMIT_FSIZE, &small) == 0;
	}
	~FullDisk() {
		setrlimit(RLIMIT_FSIZE, &m_saved);
		signal(SIGXFSZ, SIG_DFL);
	}
	bool ok() const { return m_bOk; }

private:
	struct rlimit m_saved;
	bool          m_bOk;
};

// The write fails part way through the file.
TEST_F(SettingsStore, FailedWriteKeepsTheOldFileAndRetries) {
	const Bytes before = entryBytes("keep", "old");
	writeBytes(file(), before);
	ASSERT_TRUE(openStore());
	set("big", std::string(3000, 'b'));

	bool closed;
	{
		FullDisk full(1000);
		ASSERT_TRUE(full.ok());
		closed = m_store.close();
	}

	EXPECT_FALSE(closed);
	EXPECT_EQ(readBytes(file()), before);
	EXPECT_EQ(folderListing(), std::vector<std::string>{ "registry_Orvalis_Tumblix" });
	EXPECT_TRUE(get("big") == std::string(3000, 'b')); // still held for the next try
	ASSERT_NE(m_store.getPath(), nullptr);

	ASSERT_TRUE(m_store.close());
	EXPECT_TRUE(readBytes(file()) == entryBytes("big", std::string(3000, 'b')) + before);
}

// Values set before a close that fails even inside the next open go to
// that open's path when no file is there yet.
TEST_F(SettingsStore, FailedCloseCarriesValuesToTheNextOpen) {
	ASSERT_TRUE(openStore());
	set("carried", "yes");
	{
		FullDisk full(0);
		ASSERT_TRUE(full.ok());
		EXPECT_FALSE(m_store.close());
		ASSERT_TRUE(m_store.open(nullptr, "Orvalis", "Other"));
	}
	EXPECT_EQ(get("carried"), "yes");
	ASSERT_TRUE(m_store.close());
	EXPECT_EQ(readBytes(folder() + "/registry_Orvalis_Other"), entryBytes("carried", "yes"));
	EXPECT_FALSE(fileExists(file()));
}

// The process-wide store writes what a client set and never closed when
// the process exits.
TEST_F(SettingsStore, TheOneStoreIsClosedAtExit) {
	pid_t child = fork();
	ASSERT_GE(child, 0);
	if (child == 0) {
		HSystemRegistry* store = getSystemRegistry();
		bool             ok = store == getSystemRegistry() && store->open(nullptr, "Orvalis", "Tumblix") &&
				store->setValueInt("Did Tutorial", "\1\0\0\0", 4);
		exit(ok ? 0 : 1);
	}
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), 0);
	EXPECT_EQ(readBytes(file()), entryBytes("Did Tutorial", std::string("\1\0\0\0", 4)));
}

} // namespace
