#include "tests/game/StartupFixture.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "engine/files/ZIPArchive.h"
#include "framework/PuzzleGame.h"
#include "tests/files/ZIPFixture.h"

std::string generatedArchivePath() {
	return std::string(TX_BINARY_DIR) + "/Resources/kerbon.orz";
}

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
		const int got = bytes.empty() ? 0 : zipReadEntry(archive, bytes.data(), info.uncompressedSize);
		zipCloseEntry(archive);
		EXPECT_EQ(got, static_cast<int>(bytes.size())) << name;
		members[name] = bytes;
	}
	zipArchiveClose(archive);
	return members;
}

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
	for (size_t i = 0; i < list.size(); ++i) {
		if (list[i].name == name) {
			patch(archive, i);
		}
	}
	s_writeBytes(path, archive.bytes);
}

void writeArchiveWithBrokenCrc(const std::string& path, const Members& members, const std::string& name) {
	s_writePatched(path, members, name, [](zipfixture::Archive& a, size_t i) {
		const uint32_t wrong = 0x12345678u;
		zipfixture::set32(a.bytes, a.localOffsets[i] + 14, wrong);
		zipfixture::set32(a.bytes, a.centralOffsets[i] + 16, wrong);
	});
}

void writeArchiveWithClaimedSize(const std::string& path, const Members& members, const std::string& name,
								 uint32_t size) {
	s_writePatched(path, members, name, [size](zipfixture::Archive& a, size_t i) {
		zipfixture::set32(a.bytes, a.localOffsets[i] + 22, size);
		zipfixture::set32(a.bytes, a.centralOffsets[i] + 24, size);
	});
}

void writeFolder(const std::string& folder, const Members& members) {
	mkdir(folder.c_str(), 0755);
	for (const auto& m : members) {
		s_writeBytes(folder + "/" + m.first, m.second);
	}
}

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

std::string int32Bytes(int32_t value) {
	const uint32_t v = static_cast<uint32_t>(value);
	std::string    s;
	for (int i = 0; i < 4; ++i) {
		s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
	}
	return s;
}

std::string storeEntry(const std::string& name, const std::string& data) {
	return name + std::string(1, '\0') + int32Bytes(static_cast<int32_t>(data.size())) + data;
}

std::map<std::string, std::string> readStore(const std::string& path) {
	std::map<std::string, std::string> entries;
	const std::string                  bytes = readWholeFile(path);
	size_t                             at = 0;
	while (at < bytes.size()) {
		const size_t nul = bytes.find('\0', at);
		if (nul == std::string::npos || nul + 5 > bytes.size()) {
			ADD_FAILURE() << "damaged store at byte " << at;
			break;
		}
		const std::string name = bytes.substr(at, nul - at);
		const uint8_t*    len = reinterpret_cast<const uint8_t*>(bytes.data() + nul + 1);
		const size_t      length = len[0] | len[1] << 8 | len[2] << 16 | static_cast<size_t>(len[3]) << 24;
		entries[name] = bytes.substr(nul + 5, length);
		at = nul + 5 + length;
	}
	return entries;
}

uint8_t ProbeGame::m_handleEvent(HEvent* event) {
	if (eventsHandled++ == 0 && onFirstEvent) {
		onFirstEvent(*this);
	}
	return Zorbin::m_handleEvent(event);
}

void ProbeGame::m_shutdownDevices() {
	++shutdowns;
	if (onShutdown) {
		onShutdown(*this);
	}
	Zorbin::m_shutdownDevices();
}

bool ProbeGame::m_toggleFullscreen() {
	return inPlaceFails ? false : Zorbin::m_toggleFullscreen();
}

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
	if (m_pDisplayDevice != nullptr) {
		m_destroyDisplayDevice();
	}
	m_pDisplayDevice = RecordingDisplayDevice::create(&m_cvars, title, fullscreen, flag, width, height);
	return m_pDisplayDevice != nullptr;
}

void GameTest::SetUp() {
	m_env.reset(new FrameworkTestEnv);
}

void GameTest::TearDown() {
	m_env.reset();
	// A game made by the test has gone; the toolkit reaches the static one.
	s_pGame = &g_game;
}

std::string GameTest::storePath() const {
	return home() + "/.orvalis/registry_Orvalis_Tumblix";
}

void GameTest::runGame(ProbeGame& game, const std::vector<HEvent>& demo, const std::string& resourceDir,
					   const std::string& extraCommandLine) {
	writeDemo(workDir() + "/test.dem", demo);
	const std::string commandLine =
			"+set c_soundDriver null +set qv_spriteCursor 0 +set qv_demoFile test.dem " + extraCommandLine;
	game.m_run(commandLine.c_str(), resourceDir.c_str(), nullptr);
}

std::string GameTest::resourcesWithArchive() {
	const std::string dir = file("Resources");
	mkdir(dir.c_str(), 0755);
	writeWholeFile(dir + "/kerbon.orz", readWholeFile(generatedArchivePath()));
	return dir + "/";
}

const std::vector<std::string> kStartupPictureOrder = {
	"timer.tga",
	"time_bonus.tga",
	"startlevel_bonus.tga",
	"level.tga",
	"cursor.tga",
	"bites00.tga",
	"bites01.tga",
	"bites02.tga",
	"icon_resume.tga",
	"icon_resume_lit.tga",
	"icon_pause.tga",
	"icon_pause_lit.tga",
	"icon_restart.tga",
	"icon_restart_lit.tga",
	"icon_options.tga",
	"icon_options_lit.tga",
	"icon_exit.tga",
	"icon_exit_lit.tga",
	"logo.tga",
	"logo_lit.tga",
	"background.jpg",
	"arena.jpg",
	"pause.jpg",
	"icon_click_to_start_lit.tga",
	"tile_blue.tga",
	"tile_red.tga",
	"tile_green.tga",
	"tile_yellow.tga",
	"tile_purple.tga",
	"tile_orange.tga",
	"tile_wild.tga",
	"tile_blocker.tga",
	"tile_bear.tga",
	"tile_cherries.tga",
	"tile_chocolate.tga",
	"tile_grapefruit.tga",
	"tile_lifesaver.tga",
	"tile_peppermint.tga",
	"tile_worm.tga",
	"icon_highscores.tga",
	"icon_highscores_lit.tga",
	"font_comma.tga",
	"font_zero.tga",
	"font_one.tga",
	"font_two.tga",
	"font_three.tga",
	"font_four.tga",
	"font_five.tga",
	"font_six.tga",
	"font_seven.tga",
	"font_eight.tga",
	"font_nine.tga",
	"anim_tile_wild_ex00.tga",
	// then eleven frames each of these kinds, then the generic ones
	"anim_tile_blocker_ex00.tga",
	"anim_tile_blocker_ex01.tga",
	"anim_tile_blocker_ex02.tga",
	"anim_tile_blocker_ex03.tga",
	"anim_tile_blocker_ex04.tga",
	"anim_tile_blocker_ex05.tga",
	"anim_tile_blocker_ex06.tga",
	"anim_tile_blocker_ex07.tga",
	"anim_tile_blocker_ex08.tga",
	"anim_tile_blocker_ex09.tga",
	"anim_tile_blocker_ex10.tga",
	"anim_tile_orange_ex00.tga",
	"anim_tile_orange_ex01.tga",
	"anim_tile_orange_ex02.tga",
	"anim_tile_orange_ex03.tga",
	"anim_tile_orange_ex04.tga",
	"anim_tile_orange_ex05.tga",
	"anim_tile_orange_ex06.tga",
	"anim_tile_orange_ex07.tga",
	"anim_tile_orange_ex08.tga",
	"anim_tile_orange_ex09.tga",
	"anim_tile_orange_ex10.tga",
	"anim_tile_purple_ex00.tga",
	"anim_tile_purple_ex01.tga",
	"anim_tile_purple_ex02.tga",
	"anim_tile_purple_ex03.tga",
	"anim_tile_purple_ex04.tga",
	"anim_tile_purple_ex05.tga",
	"anim_tile_purple_ex06.tga",
	"anim_tile_purple_ex07.tga",
	"anim_tile_purple_ex08.tga",
	"anim_tile_purple_ex09.tga",
	"anim_tile_purple_ex10.tga",
	"anim_tile_yellow_ex00.tga",
	"anim_tile_yellow_ex01.tga",
	"anim_tile_yellow_ex02.tga",
	"anim_tile_yellow_ex03.tga",
	"anim_tile_yellow_ex04.tga",
	"anim_tile_yellow_ex05.tga",
	"anim_tile_yellow_ex06.tga",
	"anim_tile_yellow_ex07.tga",
	"anim_tile_yellow_ex08.tga",
	"anim_tile_yellow_ex09.tga",
	"anim_tile_yellow_ex10.tga",
	"anim_tile_blue_ex00.tga",
	"anim_tile_blue_ex01.tga",
	"anim_tile_blue_ex02.tga",
	"anim_tile_blue_ex03.tga",
	"anim_tile_blue_ex04.tga",
	"anim_tile_blue_ex05.tga",
	"anim_tile_blue_ex06.tga",
	"anim_tile_blue_ex07.tga",
	"anim_tile_blue_ex08.tga",
	"anim_tile_blue_ex09.tga",
	"anim_tile_blue_ex10.tga",
	"anim_tile_green_ex00.tga",
	"anim_tile_green_ex01.tga",
	"anim_tile_green_ex02.tga",
	"anim_tile_green_ex03.tga",
	"anim_tile_green_ex04.tga",
	"anim_tile_green_ex05.tga",
	"anim_tile_green_ex06.tga",
	"anim_tile_green_ex07.tga",
	"anim_tile_green_ex08.tga",
	"anim_tile_green_ex09.tga",
	"anim_tile_green_ex10.tga",
	"anim_tile_red_ex00.tga",
	"anim_tile_red_ex01.tga",
	"anim_tile_red_ex02.tga",
	"anim_tile_red_ex03.tga",
	"anim_tile_red_ex04.tga",
	"anim_tile_red_ex05.tga",
	"anim_tile_red_ex06.tga",
	"anim_tile_red_ex07.tga",
	"anim_tile_red_ex08.tga",
	"anim_tile_red_ex09.tga",
	"anim_tile_red_ex10.tga",
	"anim_tile_generic00.tga",
	"anim_tile_generic01.tga",
	"anim_tile_generic02.tga",
	"anim_tile_generic03.tga",
	"anim_tile_generic04.tga",
	"anim_tile_generic05.tga",
	"anim_tile_generic06.tga",
	"anim_tile_generic07.tga",
	"anim_tile_generic08.tga",
	"anim_tile_generic09.tga",
	"anim_tile_generic10.tga",
};
