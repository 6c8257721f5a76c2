// HNullAudioDevice: the silent audio device; accepts everything and never
// pulls from its source.
#pragma once

#include "engine/audio/AudioDevice.h"

class HNullAudioDevice : public HAudioDevice {
public:
	HNullAudioDevice();
	~HNullAudioDevice() override;

	void pause() override {}
	void resume() override {}
	bool createAudioDevice(HStreamingAudioSource* source, int32_t channels, int32_t bits, int32_t rate) override;
	void closeAudioDevice() override {}
};
