// HSoundManager: the cache of decoded samples, 64 named slots loaded on first
// use from a file system, and the front door that plays them on the mixer.
#pragma once

#include <cstdint>

#include "engine/audio/AudioSampleTemplate.h"

class HAudioMixerStreamingAudioSource;
class HFileSystem;

class HSoundManager {
public:
	enum {
		MAX_SLOTS = 64,
		NAME_SIZE = 128, // bytes of a slot's name, terminator included
		MAX_LOOSE = 64   // samples played while the cache was full
	};

	struct Slot {
		char                 m_szName[NAME_SIZE]; // empty while free
		HAudioSampleTemplate m_template;
	};

	HSoundManager();
	virtual ~HSoundManager(); // frees nothing; shutdown does

	bool init(HFileSystem* fileSystem, HAudioMixerStreamingAudioSource* mixer, int32_t channels, int32_t bits,
			  int32_t rate);
	void shutdown();
	bool loadAudioSample(const char* name, HAudioSampleTemplate* out);
	bool preloadAudioSample(const char* name);
	const HAudioSampleTemplate* findTemplate(const char* name) const;
	bool                        m_storeAudioBufferTemplate(const char* name, const HAudioSampleTemplate& sample);
	void                        unloadSample(const char* name);
	bool                        isSamplePlaying(const char* name) const;
	int32_t playSound(int32_t* voiceOut, const char* name, int32_t loops, int32_t volume, uint8_t flag,
					  bool allowOverlap); // 1 or 0
	void    pauseVoice(int32_t index, bool paused);
	void    stopVoice(int32_t index);
	void    setVoiceVolume(int32_t index, int32_t volume);
	void    rewindVoice(int32_t index);

	const Slot& getSlot(int32_t index) const { return m_slots[index & (MAX_SLOTS - 1)]; }
	int32_t     getLooseCount() const { return m_iLooseCount; }

private:
	HSoundManager(const HSoundManager&) = delete;
	HSoundManager& operator=(const HSoundManager&) = delete;

	bool m_loadAudioSample(const char* name, HAudioSampleTemplate* out, bool* kept);
	void m_freeData(uint8_t* data);    // stops its voices first, frees once unread
	void m_freeLooseSamples(bool all); // played ones no voice plays any more, or all
	bool m_keepLoose(uint8_t* data, bool played);

	Slot                             m_slots[MAX_SLOTS];
	HFileSystem*                     m_pFileSystem; // not owned
	HAudioMixerStreamingAudioSource* m_pMixer;      // not owned
	int32_t                          m_iBits;
	int32_t                          m_iRate;
	int32_t                          m_iChannels; // recorded, not used

	// Samples loaded while every slot was taken. Those playSound started are
	// freed once no voice plays them; those handed to a caller of
	// loadAudioSample live until shutdown.
	uint8_t* m_pLoose[MAX_LOOSE];
	bool     m_bLoosePlayed[MAX_LOOSE];
	int32_t  m_iLooseCount;
};
