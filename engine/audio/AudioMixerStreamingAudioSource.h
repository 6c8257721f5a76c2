// HAudioMixerStreamingAudioSource: the software mixer all sound leaves
// through: eight sample voices and one music stream, pulled by the audio
// device on its own thread through readNextChunk.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/audio/AudioSampleTemplate.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/StreamingAudioSource.h"

class HAudioMixerStreamingAudioSource : public HStreamingAudioSource {
public:
	enum {
		MAX_VOICES = 8,
		WORK_BUFFER_BYTES = 16384 // music decoded per block of a request
	};

	HAudioMixerStreamingAudioSource();
	~HAudioMixerStreamingAudioSource() override;

	int32_t      open() override;  // 1
	void         close() override; // frees every voice; the music stays
	int32_t      readNextChunk(uint8_t* buffer,
							   int32_t  length) override; // audio thread; length
	void         setMuted(bool muted) override;
	virtual void setMusicVolume(int32_t volume); // low 8 bits

	// Main thread. playSample: 0 and the voice in voiceOut; -2 for a template
	// that does not fit the mixer's format; -1 when every voice is busy.
	int32_t playSample(int32_t* voiceOut, const HAudioSampleTemplate* sample, uint8_t volume, uint8_t flag,
					   int32_t loops);
	void    setVoicePaused(int32_t index, bool paused);
	void    rewindVoice(int32_t index);
	void    stopVoice(int32_t index);
	void    setVoiceVolume(int32_t index, int32_t volume); // low 8 bits
	int32_t isDataPlaying(const void* data) const;         // 1 when a voice (paused or not) uses data
	int32_t setMusicStream(int32_t* voiceOut, HStreamingAudioSource* stream, int32_t volume);
	void    clearMusicStream();

	// Freeing sample memory: stop the voices that play it, then wait until no
	// mix that may still have read it is running. Without a pulling thread
	// the wait returns at once.
	void stopVoicesUsing(const void* data);
	void waitForChunkEnd() const;

	const HAudioVoice&     getVoice(int32_t index) const { return m_voices[index & (MAX_VOICES - 1)]; }
	HStreamingAudioSource* getMusicStream() const { return m_pMusic.load(std::memory_order_acquire); }
	uint8_t                getMusicVolume() const { return m_uMusicVolume.load(std::memory_order_relaxed); }

private:
	// One voice as a chunk mixes it: what was read at the start, and the
	// words the advance is written back against.
	struct VoiceRun {
		int32_t        index;
		const uint8_t* data;
		int32_t        channels;
		int32_t        sampleCount;
		int32_t        volume;
		int32_t        position;
		int32_t        loops;
		uint64_t       positionWord; // m_iPosition as read at the start
		uint64_t       loopsWord;    // m_iLoops as read at the start
		bool           ended;
	};

	// Adds frames of the run into the block's sums (outChannels per frame,
	// the mixer's bits); the run comes back advanced, restarted or ended.
	static void sm_mixRun(VoiceRun& run, int32_t* sums, int32_t frames, int32_t outChannels, int32_t bits);

	void m_clearVoice(HAudioVoice& voice); // main thread
	bool m_takeRun(int32_t index, VoiceRun& run) const;
	void m_finishRun(const VoiceRun& run);

	HAudioVoice                         m_voices[MAX_VOICES];
	std::atomic<HStreamingAudioSource*> m_pMusic; // not owned
	std::atomic<uint8_t>                m_uMusicVolume;
	std::atomic<uint32_t>               m_uChunkEpoch; // odd while readNextChunk runs
};
