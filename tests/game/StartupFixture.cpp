/*
 * Shared support for the game tests. It reads the members of the built resource archive once and
 * reuses them, then writes them back out as ZIP archives (plain, or with one member's CRC or size
 * fields overwritten), as loose folders, or beside demo files made of fixed-size event records. It
 * also writes and parses the settings store's name/length/data entries with little-endian 32-bit
 * values. ProbeGame wraps some of the game's own calls to count them, run test hooks or force
 * failures, and GameTest gives each test a fresh environment and runs a game from a demo through
 * its command line.
 */
#include "tests/game/StartupFixture.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "engine/files/ZIPArchive.h"
#include "framework/PuzzleGame.h"
#include "tests/files/ZIPFixture.h"
#include "tests/support/GameDriver.h"
#include "tests/support/SpriteTable.h"

std::string generatedArchivePath() {
	return std::string(TX_BINARY_DIR) + "/Resources/kerbon.orz";
}

// The first call reads every entry into the static map, and later calls return it. If the archive
// cannot be opened, a failure is recorded and the map stays empty, so the next call tries again.
const Members& generatedMembers() {
	static Members members;
	if (!members.empty()) {
		return members;
	}
	HZipArchive* archive = zipArchiveOpen(generatedArchivePath().c_str(), 0);
	if (archive == nullptr) {
		ADD_FAILURE() << "cannot open " << generatedArchivePath();
		return members;
	}
	for (int r = zipGoToFirstEntry(archive); r == ZR_OK; r = zipGoToNextEntry(archive)) {
		zipEntryInfo info;
		char         name[256];
		zipGetEntryInfo(archive, &info, name, sizeof(name), nullptr, 0, nullptr, 0);
		std::vector<uint8_t> bytes(info.uncompressedSize);
		zipOpenEntry(archive);
		// An empty member is not read, and got stays 0 to match its size; a short read is recorded
		// as a failure, but the bytes are kept.
		const int got = bytes.empty() ? 0 : zipReadEntry(archive, bytes.data(), info.uncompressedSize);
		zipCloseEntry(archive);
		EXPECT_EQ(got, static_cast<int>(bytes.size())) << name;
		members[name] = bytes;
	}
	zipArchiveClose(archive);
	return members;
}

// Every member is marked for deflate, so written archives differ from the original in compression
// while holding the same contents.
static std::vector<zipfixture::Member> s_fixtureMembers(const Members& members) {
	std::vector<zipfixture::Member> list;
	for (const auto& m : members) {
		zipfixture::Member z;
		z.name = m.first;
		z.data = m.second;
		z.deflate = true;
		list.push_back(z);
	}
	return list;
}

static void s_writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
	writeWholeFile(path, std::string(bytes.begin(), bytes.end()));
}

void writeArchive(const std::string& path, const Members& members) {
	s_writeBytes(path, zipfixture::build(s_fixtureMembers(members)).bytes);
}

// Writes the archive after patch has changed the member called name.
static void s_writePatched(const std::string& path, const Members& members, const std::string& name,
						   const std::function<void(zipfixture::Archive&, size_t)>& patch) {
	const std::vector<zipfixture::Member> list = s_fixtureMembers(members);
	zipfixture::Archive                   archive = zipfixture::build(list);
	// The patch runs for each member whose name matches; with no match, the archive is written
	// unchanged.
	for (size_t i = 0; i < list.size(); ++i) {
		if (list[i].name == name) {
			patch(archive, i);
		}
	}
	s_writeBytes(path, archive.bytes);
}

void writeArchiveWithBrokenCrc(const std::string& path, const Members& members, const std::string& name) {
	// Offsets 14 and 16 are the CRC-32 fields of the ZIP local header and central directory entry;
	// setting both keeps the two headers in agreement with each other while no longer matching the
	// data.
	s_writePatched(path, members, name, [](zipfixture::Archive& a, size_t i) {
		const uint32_t wrong = 0x12345678u;
		zipfixture::set32(a.bytes, a.localOffsets[i] + 14, wrong);
		zipfixture::set32(a.bytes, a.centralOffsets[i] + 16, wrong);
	});
}

void writeArchiveWithClaimedSize(const std::string& path, const Members& members, const std::string& name,
								 uint32_t size) {
	// Offsets 22 and 24 are the uncompressed-size fields of the local header and the central
	// entry; the compressed data itself is left as built.
	s_writePatched(path, members, name, [size](zipfixture::Archive& a, size_t i) {
		zipfixture::set32(a.bytes, a.localOffsets[i] + 22, size);
		zipfixture::set32(a.bytes, a.centralOffsets[i] + 24, size);
	});
}

// Only the top folder is created, so member names containing a slash need their subfolders to
// exist already.
void writeFolder(const std::string& folder, const Members& members) {
	mkdir(folder.c_str(), 0755);
	for (const auto& m : members) {
		s_writeBytes(folder + "/" + m.first, m.second);
	}
}

// A demo file is only the records back to back, each HEvent::RECORD_SIZE bytes, with no header; an
// empty list gives an empty file.
void writeDemo(const std::string& path, const std::vector<HEvent>& events) {
	std::string bytes;
	for (const HEvent& e : events) {
		uint8_t record[HEvent::RECORD_SIZE];
		e.toRecord(record);
		bytes.append(reinterpret_cast<const char*>(record), sizeof(record));
	}
	writeWholeFile(path, bytes);
}

HEvent makeEvent(int type, uint32_t timeMs, int data) {
	HEvent e;
	e.type = type;
	e.time = KyTime(timeMs, 0);
	e.data = data;
	return e;
}

// Least significant byte first, taken from the unsigned bit pattern: 257 gives 01 01 00 00, and -3
// gives FD FF FF FF.
std::string int32Bytes(int32_t value) {
	const uint32_t v = static_cast<uint32_t>(value);
	std::string    s;
	for (int i = 0; i < 4; ++i) {
		s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
	}
	return s;
}

// One store entry is the name, a NUL, the data length as four little-endian bytes, then the data.
// For example, "Start Level" with a 4-byte value takes 11 + 1 + 4 + 4 = 20 bytes.
std::string storeEntry(const std::string& name, const std::string& data) {
	return name + std::string(1, '\0') + int32Bytes(static_cast<int32_t>(data.size())) + data;
}

std::map<std::string, std::string> readStore(const std::string& path) {
	std::map<std::string, std::string> entries;
	const std::string                  bytes = readWholeFile(path);
	size_t                             at = 0;
	while (at < bytes.size()) {
		const size_t nul = bytes.find('\0', at);
		// Both the NUL and all four length bytes must lie inside the file; otherwise parsing stops
		// with what was read so far. A length past the end keeps the bytes that remain and ends
		// the loop.
		if (nul == std::string::npos || nul + 5 > bytes.size()) {
			ADD_FAILURE() << "damaged store at byte " << at;
			break;
		}
		const std::string name = bytes.substr(at, nul - at);
		const uint8_t*    len = reinterpret_cast<const uint8_t*>(bytes.data() + nul + 1);
		const size_t      length = len[0] | len[1] << 8 | len[2] << 16 | static_cast<size_t>(len[3]) << 24;
		// A name stored twice keeps its last data.
		entries[name] = bytes.substr(nul + 5, length);
		at = nul + 5 + length;
	}
	return entries;
}

uint8_t ProbeGame::m_handleEvent(HEvent* event) {
	// The hook runs once, before the first event reaches the game, and eventsHandled counts every
	// event.
	if (eventsHandled++ == 0 && onFirstEvent) {
		onFirstEvent(*this);
	}
	return Zorbin::m_handleEvent(event);
}

void ProbeGame::m_shutdownDevices() {
	// The hook sees the devices still in place, because the base shutdown runs after it.
	++shutdowns;
	if (onShutdown) {
		onShutdown(*this);
	}
	Zorbin::m_shutdownDevices();
}

bool ProbeGame::m_toggleFullscreen() {
	return inPlaceFails ? false : Zorbin::m_toggleFullscreen();
}

// Calls are numbered from 1, and failingCreates lists the numbers that fail before any device is
// made. The fullscreen request is recorded for failing calls too.
bool ProbeGame::m_createDevices(const char* title, bool soundOn, bool fullscreen, int flag, int width, int height,
								int channels, int bits, int rate) {
	++createCalls;
	fullscreenAsked.push_back(fullscreen);
	for (int n : failingCreates) {
		if (n == createCalls) {
			return false;
		}
	}
	return Zorbin::m_createDevices(title, soundOn, fullscreen, flag, width, height, channels, bits, rate);
}

bool ProbeGame::m_createDisplayDevice(const char* title, bool fullscreen, int flag, int width, int height) {
	// Any existing display is destroyed before the recording device takes its place, so a repeated
	// create leaves only one.
	if (m_pDisplayDevice != nullptr) {
		m_destroyDisplayDevice();
	}
	m_pDisplayDevice = RecordingDisplayDevice::create(&m_cvars, title, fullscreen, flag, width, height);
	return m_pDisplayDevice != nullptr;
}

void GameTest::SetUp() {
	m_env.reset(new FrameworkTestEnv);
	forgetRunTimes();
}

// Game pointers left by the test would dangle once its game is gone, so the pointer is reset to
// the static game.
void GameTest::TearDown() {
	m_env.reset();
	// A game made by the test has gone; the toolkit reaches the static one.
	s_pGame = &g_game;
}

std::string GameTest::storePath() const {
	return home() + "/.orvalis/registry_Orvalis_Tumblix";
}

// Each run overwrites test.dem in the work folder. The command line picks the null sound driver,
// turns off the sprite cursor and plays that demo, and extra settings are appended after these.
void GameTest::runGame(ProbeGame& game, const std::vector<HEvent>& demo, const std::string& resourceDir,
					   const std::string& extraCommandLine) {
	writeDemo(workDir() + "/test.dem", demo);
	const std::string commandLine =
			"+set c_soundDriver null +set qv_spriteCursor 0 +set qv_demoFile test.dem " + extraCommandLine;
	game.m_run(commandLine.c_str(), resourceDir.c_str(), nullptr);
}

// The returned path ends in a slash, as the resource folder argument of runGame takes it.
std::string GameTest::resourcesWithArchive() {
	const std::string dir = file("Resources");
	mkdir(dir.c_str(), 0755);
	writeWholeFile(dir + "/kerbon.orz", readWholeFile(generatedArchivePath()));
	return dir + "/";
}

// Entries of the sprite table, in the order start-up reads their pictures.
static std::vector<std::string> s_startupPictureOrder() {
	std::vector<int> entries = {
		2,   22,  23,  21,  24,  43,  44,  45,                     // timer, banners, cursor, bites
		27,  30,  26,  31,  36,  37,  32,  33,  38,  39,  28,  29, // resume, pause, restart, options, exit, logo
		0,   4,   20,  40,                                         // background, arena, pause, click to start
		58,  46,  70,  82,  106, 94,  130, 118, // blue, red, green, yellow, purple, orange, wild, blocker
		132, 133, 134, 135, 136, 137, 138,      // bear to worm
		34,  35,                                // high scores
		150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, // comma, digits
		131,                                                   // the wildcard's frame
	};
	// Then the eleven frames of the blocker, orange, purple, yellow, blue,
	// green and red, and the generic ones.
	for (int first : { 119, 95, 107, 83, 59, 71, 47, 139 }) {
		// Each first index starts a run of eleven consecutive table entries.
		for (int frame = 0; frame < 11; ++frame) {
			entries.push_back(first + frame);
		}
	}
	std::vector<std::string> names;
	for (int entry : entries) {
		names.push_back(spriteTableFiles()[entry]);
	}
	return names;
}

// Built once, when the test program starts, from the sprite table's file names.
const std::vector<std::string> kStartupPictureOrder = s_startupPictureOrder();
