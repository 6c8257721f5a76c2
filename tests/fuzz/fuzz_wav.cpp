// Fuzz target: a WAV file held in memory, decoded at 16 and at 8 bits, and
// the 16-bit sample played through the mixer for one chunk.
#include <cstdint>
#include <cstdlib>

#include "engine/audio/AudioMixerStreamingAudioSource.h"
#include "engine/audio/WAVLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	if (size > (1u << 24)) {
		return 0;
	}
	const int32_t        length = static_cast<int32_t>(size);
	HAudioSampleTemplate sample;
	if (HWAVLoader::decode(data, length, "fuzz.wav", &sample, 16, 22050)) {
		HAudioMixerStreamingAudioSource mixer;
		mixer.init(2, 16, 22050);
		mixer.playSample(nullptr, &sample, 200, 0, 1);
		static uint8_t out[4096];
		mixer.readNextChunk(out, sizeof(out));
		mixer.close();
		free(sample.m_pData);
	}
	if (HWAVLoader::decode(data, length, "fuzz.wav", &sample, 8, 22050)) {
		HAudioMixerStreamingAudioSource mixer;
		mixer.init(sample.m_iChannels == 1 ? 1 : 2, 8, 22050);
		mixer.playSample(nullptr, &sample, 255, 0, 0);
		static uint8_t out[2048];
		mixer.readNextChunk(out, sizeof(out));
		mixer.close();
		free(sample.m_pData);
	}
	return 0;
}
