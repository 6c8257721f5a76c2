// SDL's audio output, pulling PCM from the source on SDL's audio thread.
#include "engine/audio/SDLAudioDevice.h"

#include <SDL.h>

#include "engine/audio/StreamingAudioSource.h"
#include "engine/core/Messages.h"

HSDLAudioDevice::HSDLAudioDevice() : m_pSource(nullptr), m_bOpen(false) {
}

HSDLAudioDevice::~HSDLAudioDevice() {
	closeAudioDevice();
}

void HSDLAudioDevice::pause() {
	SDL_PauseAudio(1);
}

void HSDLAudioDevice::resume() {
	SDL_PauseAudio(0);
}

int32_t HSDLAudioDevice::framesForRate(int32_t rate) {
	if (rate <= 11025) {
		return 512;
	}
	if (rate <= 22050) {
		return 1024;
	}
	if (rate <= 44100) {
		return 2048;
	}
	return 4096;
}

bool HSDLAudioDevice::createAudioDevice(HStreamingAudioSource* source, int32_t channels, int32_t bits, int32_t rate) {
	if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_NOPARACHUTE) == -1) {
		alert("createAudioDevice: SDL_Init() failed: %s", SDL_GetError());
		return false;
	}
	SDL_AudioSpec desired;
	desired.freq = rate;
	desired.format = bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
	desired.channels = static_cast<Uint8>(channels);
	desired.silence = 0;
	desired.samples = static_cast<Uint16>(framesForRate(rate));
	desired.padding = 0;
	desired.size = 0;
	desired.callback = sdlAudioCallback;
	desired.userdata = source;
	// No "obtained" format is passed: SDL then converts to what the hardware
	// takes, so the callback always sees the format asked for.
	if (SDL_OpenAudio(&desired, nullptr) == -1) {
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
		return false;
	}
	HAudioDevice::createAudioDevice(source, channels, bits, rate);
	m_pSource = source;
	m_bOpen = true;
	resume();
	return true;
}

void HSDLAudioDevice::closeAudioDevice() {
	if (!m_bOpen) {
		return; // never opened, or closed already
	}
	SDL_CloseAudio();
	SDL_QuitSubSystem(SDL_INIT_AUDIO);
	m_bOpen = false;
}

void HSDLAudioDevice::sdlAudioCallback(void* userdata, uint8_t* stream, int length) {
	HStreamingAudioSource* source = static_cast<HStreamingAudioSource*>(userdata);
	if (source) {
		source->readNextChunk(stream, length);
	}
}
