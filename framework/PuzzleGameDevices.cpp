// HPuzzleGame: the device factories and destroyers, and mounting the resources.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/OggVorbisAudioStream.h"
#include "engine/core/Messages.h"
#include "engine/files/StandardFileSystem.h"
#include "engine/files/ZIPFileSystem.h"
#include "engine/input/InputDeviceEventSource.h"
#include "engine/input/SDLInputDevice.h"
#include "engine/platform/ProcessGlobals.h"
#include "engine/platform/RegularFile.h"
#include "engine/video/SDLDisplayDevice.h"
#include "framework/PuzzleGame.h"

namespace {

// The archive is read whole into memory; the reader's sizes are 64-bit but
// nothing this big is a resource archive.
const long kMaxPreloadSize = 0x7FFFFFFFL;

// Reads the file into a malloc'd buffer the archive then owns; the buffer
// is freed here exactly once when anything fails.
bool s_preloadArchive(const char* path, HZIPFileSystem* zip) {
	FILE* file = openRegularFile(path);
	if (!file) {
		return false;
	}
	long size = -1;
	if (fseek(file, 0, SEEK_END) == 0) {
		size = ftell(file);
	}
	if (size < 0 || size >= kMaxPreloadSize || fseek(file, 0, SEEK_SET) != 0) {
		fclose(file);
		return false;
	}
	void* buffer = malloc(size > 0 ? size_t(size) : 1);
	if (!buffer) {
		fclose(file);
		return false;
	}
	const size_t got = size > 0 ? fread(buffer, 1, size_t(size), file) : 0;
	fclose(file);
	if (got != size_t(size) || !zip->initFromMemory(buffer, size)) {
		free(buffer);
		return false;
	}
	return true;
}

// Only the file-name part decides, so a folder named "x.orz/" does not.
bool s_namesArchive(const char* path) {
	const char* slash = strrchr(path, '/');
	return strstr(slash ? slash + 1 : path, ".orz") != nullptr;
}

} // namespace

bool HPuzzleGame::m_createDevices(const char* title, bool, bool fullscreen, int flag, int width, int height,
								  int channels, int bits, int rate) {
	setEventQueue(&m_eventQueue);
	logPrint("...Creating display device\n");
	if (!m_createDisplayDevice(title, fullscreen, flag, width, height)) {
		return false;
	}
	logPrint("...Creating input device\n");
	if (!m_createInputDevice()) {
		return false;
	}
	logPrint("...Creating audio device\n");
	if (!m_createAudioDevice(m_pFileSystem, channels, bits, rate)) {
		logPrint("...***failed to create audio device***\n");
	}
	return true;
}

bool HPuzzleGame::m_createDisplayDevice(const char* title, bool fullscreen, int flag, int width, int height) {
	if (m_pDisplayDevice) {
		m_destroyDisplayDevice();
	}
	m_pDisplayDevice = HSDL2DDisplayDevice::create(width, height, title, fullscreen, flag, &m_cvars);
	if (!m_pDisplayDevice) {
		debugPrint("m_createDisplayDevice failed, probably because another instance is running");
		return false;
	}
	setDisplayDevice(m_pDisplayDevice);
	return true;
}

bool HPuzzleGame::m_createInputDevice() {
	m_pInputDevice = HSDLInputDevice::getInstance(&m_cvars);
	if (!m_pInputDevice) {
		return false;
	}
	// A device restart gets the same device back: list its source once.
	HEventSource* source = m_pInputDevice->getEventSource();
	m_eventQueue.removeEventSource(source);
	m_eventQueue.addEventSource(source);
	return true;
}

bool HPuzzleGame::m_createAudioDevice(HFileSystem* fileSystem, int channels, int bits, int rate) {
	if (m_pAudioDevice || m_pThemeMusic) {
		m_destroyAudioDevice();
	}
	m_mixer.init(channels, bits, rate);
	m_soundManager.init(fileSystem, &m_mixer, channels, bits, rate);
	m_pThemeMusic = new HOggVorbisAudioStream;
	m_pThemeMusic->open();
	m_pAudioDevice = HAudioDevice::create(&m_cvars, &m_mixer, channels, bits, rate);
	return m_pAudioDevice != nullptr;
}

void HPuzzleGame::m_destroyAudioDevice() {
	m_playThemeMusic(false);
	if (m_pAudioDevice) {
		HAudioDevice::destroyAudioDevice(m_pAudioDevice);
		m_pAudioDevice = nullptr;
	}
	// Sample and music memory goes only once nothing pulls from the mixer.
	m_freeThemeMusic();
	m_soundManager.shutdown();
	m_mixer.close();
}

void HPuzzleGame::m_destroyInputDevice() {
	if (m_pInputDevice) {
		m_pInputDevice->shutdown();
		HSDLInputDevice::resetInstance();
		m_pInputDevice = nullptr;
	}
}

void HPuzzleGame::m_destroyDisplayDevice() {
	if (m_pDisplayDevice) {
		H2DDisplayDevice* device = m_pDisplayDevice;
		m_pDisplayDevice = nullptr;
		// The process-wide pointer must not outlive the device.
		if (getDisplayDevice() == device) {
			setDisplayDevice(nullptr);
		}
		destroyDisplayDevice(device);
	}
}

void HPuzzleGame::m_showSystemCursor(bool show) {
	if (m_pDisplayDevice && m_useSpriteCursor() && m_getCursorSprite()) {
		m_pDisplayDevice->showCursor(show);
	}
}

bool HPuzzleGame::m_mountResources(const char* path, bool preload) {
	if (!path) {
		return false;
	}
	m_unmountResources();
	if (s_namesArchive(path)) {
		HZIPFileSystem* zip = new HZIPFileSystem;
		m_pFileSystem = zip;
		if (preload ? s_preloadArchive(path, zip) : zip->init(path)) {
			return true;
		}
	} else {
		m_pFileSystem = new HStandardFileSystem;
		if (m_pFileSystem->init(path)) {
			return true;
		}
	}
	m_reportMissingResources(path);
	return false;
}

void HPuzzleGame::m_reportMissingResources(const char* name) {
	showMessageBox(kMessageBoxFlags, "Missing Resource File", "Could not load the resource file '%s'", name);
}

void HPuzzleGame::m_unmountResources() {
	if (m_pFileSystem) {
		m_pFileSystem->shutdown();
		delete m_pFileSystem;
		m_pFileSystem = nullptr;
	}
}
