// The silent audio device: accepts everything, never pulls.
#include "engine/audio/NullAudioDevice.h"

HNullAudioDevice::HNullAudioDevice() {
}

HNullAudioDevice::~HNullAudioDevice() {
}

bool HNullAudioDevice::createAudioDevice(HStreamingAudioSource*, int32_t, int32_t, int32_t) {
	return true;
}
