// HSDLAudioDevice: SDL's audio output; SDL's audio thread pulls PCM from the
// source through a callback, from creation until the device is closed.
#pragma once

#include <cstdint>

#include "engine/audio/AudioDevice.h"

class HSDLAudioDevice : public HAudioDevice {
public:
	HSDLAudioDevice();
	~HSDLAudioDevice() override; // closes a device still open

	void pause() override;
	void resume() override;
	bool createAudioDevice(HStreamingAudioSource* source, int32_t channels, int32_t bits, int32_t rate) override;
	void closeAudioDevice() override; // returns once the audio thread has stopped

	static int32_t framesForRate(int32_t rate); // SDL's buffer length for a rate
	static void    sdlAudioCallback(void* userdata, uint8_t* stream, int length);

	HStreamingAudioSource* getSource() const { return m_pSource; }

private:
	HStreamingAudioSource* m_pSource; // not owned; null until opened
	bool                   m_bOpen;
};
