// Start-up fixtures for the game object's tests: the generated archive's
// members and archives or folders made from them with one thing changed, a
// game that reports what it holds at its first event and at its shutdown,
// demo files of crafted events, and a temporary home and working folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Event.h"
#include "game/Zorbin.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FrameworkHarness.h"

typedef std::map<std::string, std::vector<uint8_t>> Members; // name -> bytes

// The archive the build generated, and its members read through the engine.
std::string    generatedArchivePath();
const Members& generatedMembers();

void writeArchive(const std::string& path, const Members& members);
void writeFolder(const std::string& folder, const Members& members);
// The archive with the stored CRC-32 of one member changed in both headers.
void writeArchiveWithBrokenCrc(const std::string& path, const Members& members, const std::string& name);
// The archive with the uncompressed size one member declares changed in both headers.
void writeArchiveWithClaimedSize(const std::string& path, const Members& members, const std::string& name,
								 uint32_t size);

// A demo file: the events' records one after the other.
void   writeDemo(const std::string& path, const std::vector<HEvent>& events);
HEvent makeEvent(int type, uint32_t timeMs, int data = 0);

// A settings-store entry as the file holds it: name, 0, 4-byte LE length, data.
std::string storeEntry(const std::string& name, const std::string& data);
std::string int32Bytes(int32_t value);
// The store's file parsed back into its entries; an empty map when missing.
std::map<std::string, std::string> readStore(const std::string& path);

// Zorbin with hooks: onFirstEvent runs before the first event is handled,
// onShutdown before every device shutdown (start-up failure, restart, end).
class ProbeGame : public Zorbin {
public:
	// The control manager's list goes only with the services; a game a test
	// never ran frees it here.
	~ProbeGame() override { m_uiManager.destroyAllControls(); }

	uint8_t m_handleEvent(HEvent* event) override;
	void    m_shutdownDevices() override;
	// The SDL display that records what reaches the screen.
	bool m_createDisplayDevice(const char* title, bool fullscreen, int flag, int width, int height) override;
	RecordingDisplayDevice* display() const { return static_cast<RecordingDisplayDevice*>(m_pDisplayDevice); }
	// A display that cannot switch in place, and device creations that fail.
	bool m_toggleFullscreen() override;
	bool m_createDevices(const char* title, bool soundOn, bool fullscreen, int flag, int width, int height,
						 int channels, int bits, int rate) override;

	std::function<void(ProbeGame&)> onFirstEvent;
	std::function<void(ProbeGame&)> onShutdown;
	int                             eventsHandled = 0;
	int                             shutdowns = 0;
	bool                            inPlaceFails = false;
	int                             createCalls = 0;
	std::vector<int>                failingCreates;  // 1-based numbers of m_createDevices calls that fail
	std::vector<bool>               fullscreenAsked; // the mode of every m_createDevices call
};

// The framework's headless test settings (temporary HOME and working folder,
// dummy SDL drivers, fake clock), plus the game's archive and demo files.
// The times a run keeps start as at process start (forgetRunTimes); the
// framework's game pointer is restored afterwards.
class GameTest : public ::testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;

	std::string storePath() const;
	std::string home() const { return m_env->home(); }
	std::string workDir() const { return m_env->workDir(); } // demo, trace and journal files
	std::string file(const std::string& name) const { return m_env->root() + "/" + name; }
	// Runs the game from start-up to shutdown on the given demo, with the
	// null sound device; resourceDir ends in '/'.
	void runGame(ProbeGame& game, const std::vector<HEvent>& demo, const std::string& resourceDir,
				 const std::string& extraCommandLine = "");
	// A resource folder holding the generated archive.
	std::string resourcesWithArchive();

	std::unique_ptr<FrameworkTestEnv> m_env;
};

// The pictures read at start-up, in the order they are read (the partner
// pair aside), typed in from the game's description rather than taken from
// the code under test.
extern const std::vector<std::string> kStartupPictureOrder;
