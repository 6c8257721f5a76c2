// SDL's audio output, pulling PCM from the source on SDL's audio thread.
#include "engine/audio/SDLAudioDevice.h"

#include <SDL.h>
#include <alsa/error.h>
#include <pthread.h>

#include <cstdarg>
#include <cstdio>

#include "engine/audio/StreamingAudioSource.h"
#include "engine/core/Messages.h"

// The thread that opens the output: the only one whose ALSA messages reach
// the trace, which the main thread alone writes.
static pthread_t s_alsaThread;

// SDL's ALSA driver uses the one libasound of the process, whose messages go
// to standard error unless a handler takes them. Without a sound card, SDL's
// probe of the default output prints eight of them ("cannot find card '0'",
// "Unknown PCM default", ...) before the game goes on silently, as it should;
// on the terminal they read like a crash. They go to the trace instead, in
// ALSA's own form; those of SDL's audio thread (an underrun) are dropped.
static void s_alsaError(const char* file, int line, const char* function, int err, const char* format, ...) {
	if (!pthread_equal(pthread_self(), s_alsaThread)) {
		return;
	}
	char    text[1024];
	va_list args;
	va_start(args, format);
	vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	if (err) {
		logPrint("ALSA lib %s:%i:(%s) %s: %s\n", file, line, function, text, snd_strerror(err));
	} else {
		logPrint("ALSA lib %s:%i:(%s) %s\n", file, line, function, text);
	}
}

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
	// Before SDL_Init: SDL looks for an output there already. No audio
	// thread runs yet, so the thread's identity is set before any reads it.
	s_alsaThread = pthread_self();
	snd_lib_error_set_handler(s_alsaError);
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
