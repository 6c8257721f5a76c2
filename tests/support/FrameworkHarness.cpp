/*
 * Builds the parts of a headless framework test: event helpers, a scripted event source that
 * alternates bursts with empty polls, an SDL display device that logs what it is asked to do, a
 * test game whose start-up, painting and release overrides record what happens, and an environment
 * with a temporary home, working folder and resources. In FrameworkGameTest the environment is
 * constructed before the game, so HOME, the working folder and the archive exist when m_init
 * mounts them. m_init registers the script as the game's event source, and stop() runs the two
 * shutdown halves, whose overrides append to releases.
 */
#include "tests/support/FrameworkHarness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/image/Image.h"
#include "engine/input/KeyCodes.h"
#include "engine/platform/ProcessGlobals.h"
#include "engine/platform/SystemRegistry.h"
#include "engine/platform/UnixSystemRegistry.h"
#include "framework/LinkLauncher.h"
#include "tests/files/ZIPFixture.h"

// Events.

HEvent mouseMove(int x, int y) {
	HEvent e;
	e.type = ET_MOUSEMOVE;
	e.x = x;
	e.y = y;
	return e;
}

HEvent mouseButton(bool down, int x, int y) {
	HEvent e;
	// A press is a key-down of KC_LBUTTON that carries the position; there is no separate
	// mouse-button event type.
	e.type = down ? ET_KEYDOWN : ET_KEYUP;
	e.key = KC_LBUTTON;
	e.x = x;
	e.y = y;
	return e;
}

HEvent keyDown(int key, uint8_t character) {
	HEvent e;
	e.type = ET_KEYDOWN;
	e.key = key;
	e.character = character;
	return e;
}

HEvent keyUp(int key) {
	HEvent e;
	e.type = ET_KEYUP;
	e.key = key;
	return e;
}

HEvent systemEvent(int type, int data) {
	HEvent e;
	e.type = type;
	e.data = data;
	return e;
}

// Scripted events.

void ScriptedEventSource::add(const std::vector<HEvent>& burst, int64_t clockMs) {
	m_bursts.push_back(Burst{ burst, clockMs });
}

// polls counts every call, including the empty ones.
void ScriptedEventSource::poll(HEventQueue* queue) {
	++polls;
	// Every other poll gives nothing, so the loop draws a frame between bursts.
	m_bRest = !m_bRest;
	if (!m_bRest) {
		return;
	}
	if (m_next < m_bursts.size()) {
		const Burst& burst = m_bursts[m_next++];
		// A negative clockMs, or no clock set, leaves the time as it was.
		if (burst.clockMs >= 0 && m_pClock) {
			m_pClock->set(uint32_t(burst.clockMs));
		}
		for (const HEvent& e : burst.events) {
			queue->postEvent(e);
		}
		return;
	}
	// The quit goes out only once; later polls post nothing.
	if (quitWhenDone && !m_bQuitPosted) {
		m_bQuitPosted = true;
		queue->postEvent(systemEvent(ET_QUIT));
	}
}

// Recording display.

H2DMemorySurface* RecordingDisplayDevice::createSurfaceFromImage(const HImage* image) {
	// Only surfaces actually made are counted, so a failed create does not leave the two counters
	// out of step.
	H2DMemorySurface* surface = HSDL2DDisplayDevice::createSurfaceFromImage(image);
	if (surface) {
		++surfaceCreates;
	}
	return surface;
}

void RecordingDisplayDevice::destroySurface(H2DSurface* surface) {
	// A null surface is not counted but is still passed to the base.
	if (surface) {
		++surfaceDestroys;
	}
	HSDL2DDisplayDevice::destroySurface(surface);
}

void RecordingDisplayDevice::showCursor(bool show) {
	lastShowCursor = show ? 1 : 0;
	HSDL2DDisplayDevice::showCursor(show);
}

void RecordingDisplayDevice::updateRects(const HRect* rects, int count) {
	// The rectangles are copied into a new entry before the call is passed on, so the log keeps
	// them even if the caller reuses its array.
	updates.emplace_back(rects, rects + count);
	HSDL2DDisplayDevice::updateRects(rects, count);
}

uint16_t RecordingDisplayDevice::pixel(int x, int y) {
	// Rows are found by pitch in bytes, then indexed as 16-bit pixels; with a pitch of 1280, (3,
	// 2) reads the two bytes starting at 2560 + 6. Callers keep x and y inside the screen.
	H2DMemorySurface& s = getScreenSurface();
	return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(s.getPixels()) +
											 size_t(y) * size_t(s.getPitch()))[x];
}

void RecordingDisplayDevice::fill(uint16_t value) {
	// Writes the screen memory directly, without updateRects, so updates is left as it was.
	H2DMemorySurface& s = getScreenSurface();
	for (int y = 0; y < s.getHeight(); ++y) {
		uint16_t* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(s.getPixels()) +
													size_t(y) * size_t(s.getPitch()));
		for (int x = 0; x < s.getWidth(); ++x) {
			row[x] = value;
		}
	}
}

// The test game.

FrameworkTestGame::FrameworkTestGame(const std::string& resourcePath, bool preloadArchive)
	: resources(resourcePath), preload(preloadArchive) {
}

FrameworkTestGame::~FrameworkTestGame() {
	// The pattern surface belongs to the game, not to a device, so it is released here.
	m_pattern.releaseBuffers();
}

void FrameworkTestGame::run(const char* commandLine) {
	m_run(commandLine, resources.c_str(), nullptr);
}

bool FrameworkTestGame::start(const char* commandLine) {
	// The command line is set for the process before the cvar store starts, and m_init runs only
	// when initCvarManager returns 1.
	setCommandLine(commandLine);
	return m_cvars.initCvarManager() == 1 && m_init(commandLine, resources.c_str());
}

void FrameworkTestGame::stop() {
	// Devices go before services, matching the order used in GameDriver::shutdown.
	m_shutdownDevices();
	m_shutdownServices();
}

uint16_t FrameworkTestGame::patternAt(int x, int y) {
	// For example, (2, 1) gives 62 + 1031 + 7 = 1100; the result wraps to 16 bits.
	return uint16_t(x * 31 + y * 1031 + 7);
}

bool FrameworkTestGame::m_init(const char* commandLine, const char* resourceDir) {
	// Both names are set before the base start-up runs; setSetting opens the store under the same
	// pair.
	m_cvars.setVariable("companyName", "Orvalis", 0);
	m_cvars.setVariable("productName", "Tumblix", 0);
	if (!HPuzzleGame::m_init(commandLine, resourceDir)) {
		return false;
	}
	if (failAt == FAIL_MOUNT) {
		// FAIL_MOUNT mounts a path with a suffix the environment never creates, so the failure
		// comes from the real mount code.
		if (!m_mountResources((resources + ".missing.orz").c_str(), preload)) {
			return false;
		}
	} else if (!resources.empty() && !m_mountResources(resources.c_str(), preload)) {
		return false;
	}
	if (!m_createDevices(m_getTitle(), true, false, 1, 640, 480, 2, 16, 22050)) {
		return false;
	}
	// The script is removed before it is added, so a second m_init on the same game does not
	// register it twice.
	m_eventQueue.removeEventSource(&script);
	m_eventQueue.addEventSource(&script);
	// Counted only after every step has succeeded.
	++inits;
	return true;
}

uint8_t FrameworkTestGame::m_handleEvent(HEvent* event) {
	events.push_back(*event);
	return event->type == ET_QUIT ? 1 : 0;
}

void FrameworkTestGame::m_paintRect(HRect* rect, bool inDialog) {
	painted.push_back(*rect);
	paintedInDialog.push_back(inDialog);
	// Painting waits until a display exists and the pattern is allocated. The same rectangle is
	// used as source and destination, so screen pixel (x, y) becomes patternAt(x, y), which tests
	// compare with pixel().
	if (m_pDisplayDevice && m_pattern.getPixels()) {
		m_pDisplayDevice->drawSurface(*rect, *rect, &m_pattern);
	}
}

void FrameworkTestGame::m_afterPaint() {
	// The counter goes up before onFrame runs, so the callback sees this frame included.
	++afterPaints;
	if (onFrame) {
		onFrame(*this);
	}
}

RecordingDisplayDevice* RecordingDisplayDevice::create(HCvarManager* owner, const char* title, bool fullscreen,
													   int flag, int width, int height) {
	RecordingDisplayDevice* device = new RecordingDisplayDevice(owner);
	// When the screen cannot open, the device is deleted and the current display is not changed.
	if (!device->initScreen(width, height, title, fullscreen, flag)) {
		delete device;
		return nullptr;
	}
	setDisplayDevice(device);
	return device;
}

bool FrameworkTestGame::m_createDisplayDevice(const char* title, bool fullscreen, int flag, int width, int height) {
	// The injected failure comes before any device is made, so nothing is left to release.
	if (failAt == FAIL_DISPLAY) {
		return false;
	}
	// Replacing a device first destroys the old one, which adds a "display" entry to releases.
	if (m_pDisplayDevice) {
		m_destroyDisplayDevice();
	}
	RecordingDisplayDevice* device = new RecordingDisplayDevice(&m_cvars);
	if (!device->initScreen(width, height, title, fullscreen, flag)) {
		delete device;
		return false;
	}
	// Without a window system SDL draws its own pointer into the frame
	// buffer; the tests read that buffer, so the pointer stays hidden.
	SDL_ShowCursor(SDL_DISABLE);
	m_pDisplayDevice = device;
	setDisplayDevice(device);
	// The pattern is allocated only once, at the first display's size, and filled with width as
	// its row stride; later displays reuse it.
	if (!m_pattern.getPixels() && m_pattern.allocate(width, height, false)) {
		for (int y = 0; y < height; ++y) {
			uint16_t* row = m_pattern.getPixels() + size_t(y) * size_t(width);
			for (int x = 0; x < width; ++x) {
				row[x] = patternAt(x, y);
			}
		}
	}
	// A cursor image of CURSOR_SIZE square with every component of every pixel at 255.
	HImage image(CURSOR_SIZE, CURSOR_SIZE, IMAGE_FORMAT_32BIT);
	for (int y = 0; y < CURSOR_SIZE; ++y) {
		for (int x = 0; x < CURSOR_SIZE; ++x) {
			image.setPixel32(x, y, HImage::makePixel32(255, 255, 255, 255));
		}
	}
	// The result is not checked; if the sprite did not load, m_getCursorSprite returns null.
	cursorSprite.createFromImage(device, &image);
	return true;
}

bool FrameworkTestGame::m_createInputDevice() {
	// An injected failure returns before the base is called, so no device of that kind exists.
	return failAt != FAIL_INPUT && HPuzzleGame::m_createInputDevice();
}

bool FrameworkTestGame::m_createAudioDevice(HFileSystem* fileSystem, int channels, int bits, int rate) {
	return failAt != FAIL_AUDIO && HPuzzleGame::m_createAudioDevice(fileSystem, channels, bits, rate);
}

void FrameworkTestGame::m_destroyAudioDevice() {
	// The check happens before the base call, and the entry is added only when there was something
	// to release.
	const bool had = m_pAudioDevice || m_pThemeMusic;
	HPuzzleGame::m_destroyAudioDevice();
	if (had) {
		releases.push_back("audio");
	}
}

void FrameworkTestGame::m_destroyInputDevice() {
	const bool had = m_pInputDevice != nullptr;
	HPuzzleGame::m_destroyInputDevice();
	if (had) {
		releases.push_back("input");
	}
}

void FrameworkTestGame::m_destroyDisplayDevice() {
	const bool had = m_pDisplayDevice != nullptr;
	HPuzzleGame::m_destroyDisplayDevice();
	if (had) {
		releases.push_back("display");
	}
}

void FrameworkTestGame::m_unmountResources() {
	const bool had = m_pFileSystem != nullptr;
	HPuzzleGame::m_unmountResources();
	if (had) {
		releases.push_back("resources");
	}
}

// Like the game: its sprites go before the display that made their surfaces.
void FrameworkTestGame::m_shutdownDevices() {
	while (cursorSprite.isLoaded()) {
		cursorSprite.unload();
	}
	HPuzzleGame::m_shutdownDevices();
}

void FrameworkTestGame::m_shutdownServices() {
	// "cvars" is recorded only when the engine pointer goes from set to null across the call.
	const bool had = m_cvars.getEngine() != nullptr;
	HPuzzleGame::m_shutdownServices();
	if (had && !m_cvars.getEngine()) {
		releases.push_back("cvars");
	}
}

// The shared set-up.

namespace {

std::string s_silentCommandLine(const std::string& options) {
	// With "+set qv_trace 1" this gives "+set c_soundDriver null +set qv_trace 1"; with no
	// options, only the first part.
	return "+set c_soundDriver null" + (options.empty() ? std::string() : " " + options);
}

} // namespace

bool FrameworkGameTest::start(const std::string& options) {
	return game.start(s_silentCommandLine(options).c_str());
}

void FrameworkGameTest::run(const std::string& options) {
	game.run(s_silentCommandLine(options).c_str());
}

void FrameworkGameTest::TearDown() {
	// Runs even when the test never started the game.
	game.stop();
}

// The launch seam.

namespace {

void s_recordLink(const char* url) {
	// A null URL is stored as "(null)" so a test can see that null was passed.
	LinkRecorder::urls().push_back(url ? url : "(null)");
}

} // namespace

LinkRecorder::LinkRecorder() {
	// The list is cleared when a recorder starts, not when it ends, so tests can still read it
	// after the recorder is gone.
	urls().clear();
	setLinkLauncher(s_recordLink);
}

LinkRecorder::~LinkRecorder() {
	setLinkLauncher(nullptr);
}

std::vector<std::string>& LinkRecorder::urls() {
	// A function-local static, built on first use and shared by every recorder.
	static std::vector<std::string> s_urls;
	return s_urls;
}

std::string rectText(const HRect& r) {
	// For example, x1 1, y1 2, x2 3, y2 4 gives "(1,2,3,4)".
	return "(" + std::to_string(r.x1) + "," + std::to_string(r.y1) + "," + std::to_string(r.x2) + "," +
			std::to_string(r.y2) + ")";
}

std::string rectsText(const std::vector<HRect>& rects) {
	// No separator between rectangles; an empty list gives "".
	std::string s;
	for (const HRect& r : rects) {
		s += rectText(r);
	}
	return s;
}

// The environment.

std::string tgaBytes(int width, int height, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
	// An 18-byte TGA header, all zero except the fields set below, followed by width × height
	// pixels of 4 bytes each; 8 × 8 gives 18 + 256 bytes.
	std::string v(18, '\0');
	v[2] = 2;
	// Width and height are little-endian 16-bit values: 640 becomes 0x80, then 0x02.
	v[12] = char(width & 0xFF);
	v[13] = char(width >> 8);
	v[14] = char(height & 0xFF);
	v[15] = char(height >> 8);
	// 32 bits per pixel.
	v[16] = 32;
	v[17] = char(0x28); // top row first, 8 alpha bits
	for (int i = 0; i < width * height; ++i) {
		v.push_back(char(b));
		v.push_back(char(g));
		v.push_back(char(r));
		v.push_back(char(a));
	}
	return v;
}

namespace {

const std::vector<std::pair<std::string, std::string>>& s_resourceMembers() {
	// Built once; the same members go into the resource folder and into the archive.
	static const std::vector<std::pair<std::string, std::string>> s_members = {
		{ "cursor.tga", tgaBytes(8, 8, 255, 255, 255) },
		{ "background.tga", tgaBytes(640, 480, 40, 20, 10) },
		{ "bar.tga", tgaBytes(100, 10, 0, 200, 0) },
		{ "logo.tga", tgaBytes(20, 10, 0, 0, 200) },
		{ "config.txt", "key=value\r\npartnerURL=http://config.example/\r\n" },
	};
	return s_members;
}

} // namespace

FrameworkTestEnv::FrameworkTestEnv(uint32_t clockStartMs) : clock(clockStartMs) {
	// The working folder is saved so the destructor can return to it.
	char cwd[4096];
	if (getcwd(cwd, sizeof(cwd))) {
		m_savedCwd = cwd;
	}
	// mkdir results are ignored; creating a folder that already exists does no harm.
	mkdir(home().c_str(), 0700);
	mkdir(workDir().c_str(), 0700);
	mkdir(resourceFolder().c_str(), 0700);
	// The store is closed before HOME changes, so whatever it still holds is handled under the
	// previous home, not this test's.
	closeSettingsStore();
	m_home.set("HOME", home().c_str());
	// A failed chdir is reported as a test failure, but set-up continues.
	if (chdir(workDir().c_str()) != 0) {
		ADD_FAILURE() << "cannot enter " << workDir();
	}
	for (const auto& member : s_resourceMembers()) {
		writeWholeFile(resourceFolder() + "/" + member.first, member.second);
	}
	writeArchive("kerbon.orz", s_resourceMembers());
}

FrameworkTestEnv::~FrameworkTestEnv() {
	// Runs before the members are destroyed, so the process leaves the temporary folder before
	// TempDir removes it and before ScopedEnv resets HOME.
	if (!m_savedCwd.empty() && chdir(m_savedCwd.c_str()) != 0) {
		ADD_FAILURE() << "cannot go back to " << m_savedCwd;
	}
}

std::string FrameworkTestEnv::writeArchive(const std::string&                                      name,
										   const std::vector<std::pair<std::string, std::string>>& members) const {
	std::vector<zipfixture::Member> zipMembers;
	for (const auto& m : members) {
		zipfixture::Member member;
		member.name = m.first;
		member.data = zipfixture::bytesOf(m.second);
		zipMembers.push_back(member);
	}
	// The archive is built in memory and written in one go, replacing any file of that name.
	const zipfixture::Archive archive = zipfixture::build(zipMembers);
	const std::string         path = root() + "/" + name;
	writeWholeFile(path, std::string(archive.bytes.begin(), archive.bytes.end()));
	return path;
}

void closeSettingsStore() {
	// Only a Unix store that has a path is rebuilt; any other store, or one without a path, is
	// left alone.
	auto* store = dynamic_cast<HUnixSystemRegistry*>(getSystemRegistry());
	if (store == nullptr || store->getPath() == nullptr) {
		return;
	}
	// Made again in its own place: the store's last close, where it still
	// can, and what it held gone.
	store->~HUnixSystemRegistry();
	new (store) HUnixSystemRegistry();
}

void FrameworkTestEnv::setSetting(const std::string& key, const std::string& value) const {
	HSystemRegistry* registry = getSystemRegistry();
	// The store is opened and closed for just this one value; a failed open adds a test failure
	// and sets nothing.
	if (!registry->open(nullptr, "Orvalis", "Tumblix")) {
		ADD_FAILURE() << "settings store does not open";
		return;
	}
	registry->setValue(key.c_str(), value.data(), int(value.size()));
	registry->close();
}
