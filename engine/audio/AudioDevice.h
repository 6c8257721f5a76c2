// HAudioDevice: connects one streaming audio source to the sound output;
// the factory picks the SDL device or the silent one by "c_soundDriver".
#pragma once

#include <cstdint>

#include "engine/core/SystemDevice.h"

class HCvarManager;
class HStreamingAudioSource;

class HAudioDevice : public HSystemDevice {
public:
	HAudioDevice();
	~HAudioDevice() override;

	virtual void pause() = 0;
	virtual void resume() = 0;
	virtual bool createAudioDevice(HStreamingAudioSource* source, int32_t channels, int32_t bits, int32_t rate);
	virtual void closeAudioDevice() = 0;

	// A running device, or null; cvars may be null (the SDL device then).
	static HAudioDevice* create(HCvarManager* cvars, HStreamingAudioSource* source, int32_t channels, int32_t bits,
								int32_t rate);
	static void          destroyAudioDevice(HAudioDevice* device);

	int32_t getChannels() const { return m_iChannels; }
	int32_t getBits() const { return m_iBits; }
	int32_t getRate() const { return m_iRate; }

protected:
	int32_t m_iChannels;
	int32_t m_iBits;
	int32_t m_iRate;
};
