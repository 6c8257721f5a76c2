// The audio device base and its factory, which picks the SDL or the silent device by "c_soundDriver".
#include "engine/audio/AudioDevice.h"

#include <new>

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SDLAudioDevice.h"
#include "engine/core/StringUtils.h"
#include "engine/script/CvarManager.h"

// The format fields stay 0 until createAudioDevice stores them.
HAudioDevice::HAudioDevice() : HSystemDevice(nullptr), m_iChannels(0), m_iBits(0), m_iRate(0) {
}

HAudioDevice::~HAudioDevice() {
}

// The base version only records the format and reports success; create calls it through the
// virtual, so a derived device's override runs.
bool HAudioDevice::createAudioDevice(HStreamingAudioSource*, int32_t channels, int32_t bits, int32_t rate) {
	m_iChannels = channels;
	m_iBits = bits;
	m_iRate = rate;
	return true;
}

HAudioDevice* HAudioDevice::create(HCvarManager* cvars, HStreamingAudioSource* source, int32_t channels, int32_t bits,
								   int32_t rate) {
	const char*   driver = cvars ? cvars->getVariableString("c_soundDriver") : nullptr;
	HAudioDevice* device;
	// Only the driver name "null", in any letter case, chooses the silent device; no cvar manager,
	// no such variable, or any other name chooses SDL.
	if (driver && stringCompareNoCase(driver, "null") == 0) {
		device = new (std::nothrow) HNullAudioDevice();
	} else {
		device = new (std::nothrow) HSDLAudioDevice();
	}
	if (!device) {
		return nullptr;
	}
	// A device that fails to start is deleted here, so the caller receives either a started device
	// or null.
	if (!device->createAudioDevice(source, channels, bits, rate)) {
		delete device;
		return nullptr;
	}
	return device;
}

void HAudioDevice::destroyAudioDevice(HAudioDevice* device) {
	if (!device) {
		return;
	}
	// The device is closed before it is deleted; a null device is ignored.
	device->closeAudioDevice();
	delete device;
}
