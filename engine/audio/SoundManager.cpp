// The cache of named samples and the calls that play them on the mixer.
#include "engine/audio/SoundManager.h"

#include <cstdlib>
#include <cstring>

#include "engine/audio/AudioMixerStreamingAudioSource.h"
#include "engine/audio/OGGLoader.h"
#include "engine/audio/WAVLoader.h"
#include "engine/core/Messages.h"
#include "engine/core/StringUtils.h"

// A slot counts as free only with an empty name and a null data pointer, the pair
// m_storeAudioBufferTemplate looks for.
static void s_emptySlot(HSoundManager::Slot& slot) {
	slot.m_szName[0] = '\0';
	slot.m_template.m_pData = nullptr;
	slot.m_template.m_iChannels = 0;
	slot.m_template.m_iBits = 0;
	slot.m_template.m_iRate = 0;
	slot.m_template.m_iByteSize = 0;
}

// The length must stay below NAME_SIZE to leave room for the terminator, so a name of exactly
// NAME_SIZE characters is refused.
static bool s_nameFits(const char* name) {
	return name && strlen(name) < HSoundManager::NAME_SIZE;
}

HSoundManager::HSoundManager()
	: m_pFileSystem(nullptr), m_pMixer(nullptr), m_iBits(0), m_iRate(0), m_iChannels(0), m_iLooseCount(0) {
	for (Slot& slot : m_slots) {
		s_emptySlot(slot);
	}
	for (int32_t i = 0; i < MAX_LOOSE; ++i) {
		m_pLoose[i] = nullptr;
		m_bLoosePlayed[i] = false;
	}
}

HSoundManager::~HSoundManager() {
}

// Stores its arguments unchecked and always returns true; bits and rate are what each loader is
// later asked to decode to.
bool HSoundManager::init(HFileSystem* fileSystem, HAudioMixerStreamingAudioSource* mixer, int32_t channels,
						 int32_t bits, int32_t rate) {
	m_pFileSystem = fileSystem;
	m_pMixer = mixer;
	m_iChannels = channels;
	m_iBits = bits;
	m_iRate = rate;
	return true;
}

// Cached samples go through m_freeData so their voices stop first; loose samples are freed whether
// played or not, and clearing the mixer afterwards makes playSound return 0.
void HSoundManager::shutdown() {
	for (Slot& slot : m_slots) {
		if (slot.m_template.m_pData) {
			m_freeData(slot.m_template.m_pData);
			s_emptySlot(slot);
		}
	}
	m_freeLooseSamples(true);
	m_pFileSystem = nullptr;
	m_pMixer = nullptr;
}

// Sample memory is read by the audio thread through the mixer's voices:
// they are stopped, and the mix that may still be reading is waited for.
void HSoundManager::m_freeData(uint8_t* data) {
	if (m_pMixer) {
		m_pMixer->stopVoicesUsing(data);
		m_pMixer->waitForChunkEnd();
	}
	free(data);
}

// Compacts the loose list in place; unless all is set, a sample is kept while the caller has not
// played it yet or a voice still uses it. Example: A unplayed, B played and silent, C playing
// leaves A and C at 0 and 1, frees B and sets the count to 2.
void HSoundManager::m_freeLooseSamples(bool all) {
	int32_t kept = 0;
	bool    waited = false;
	for (int32_t i = 0; i < m_iLooseCount; ++i) {
		uint8_t*   data = m_pLoose[i];
		const bool played = m_bLoosePlayed[i];
		if (!all && (!played || (m_pMixer && m_pMixer->isDataPlaying(data)))) {
			m_pLoose[kept] = data;
			m_bLoosePlayed[kept] = played;
			++kept;
			continue;
		}
		if (m_pMixer) {
			m_pMixer->stopVoicesUsing(data);
			if (!waited) {
				m_pMixer->waitForChunkEnd();
				waited = true;
			}
		}
		free(data);
	}
	// Entries past the kept ones are cleared so no freed pointer stays in the list.
	for (int32_t i = kept; i < m_iLooseCount; ++i) {
		m_pLoose[i] = nullptr;
		m_bLoosePlayed[i] = false;
	}
	m_iLooseCount = kept;
}

// A full list first drops its finished samples; the result is false when it is still full, and the
// caller then frees the data itself.
bool HSoundManager::m_keepLoose(uint8_t* data, bool played) {
	if (m_iLooseCount == MAX_LOOSE) {
		m_freeLooseSamples(false);
	}
	if (m_iLooseCount == MAX_LOOSE) {
		return false;
	}
	m_pLoose[m_iLooseCount] = data;
	m_bLoosePlayed[m_iLooseCount] = played;
	++m_iLooseCount;
	return true;
}

// kept reports who owns the data: true for a cache hit or a newly cached sample, which the manager
// frees later; false means the caller must keep or free it.
bool HSoundManager::m_loadAudioSample(const char* name, HAudioSampleTemplate* out, bool* kept) {
	*kept = false;
	if (!m_pFileSystem || !name) {
		return false;
	}
	if (const HAudioSampleTemplate* cached = findTemplate(name)) {
		if (out) {
			*out = *cached;
		}
		*kept = true;
		return true;
	}
	if (!s_nameFits(name)) {
		debugPrint("loadAudioSample - name too long '%.32s...'", name);
		return false;
	}
	debugTrace("...loading sound '%s'\n", name);
	HAudioSampleTemplate sample = { nullptr, 0, 0, 0, 0 };
	bool                 loaded;
	// The extension is matched anywhere in the name and case-sensitively, with .wav checked first.
	if (strstr(name, ".wav")) {
		HWAVLoader loader;
		loaded = loader.loadAudioSample(m_pFileSystem, name, &sample, m_iBits, m_iRate);
	} else if (strstr(name, ".ogg")) {
		HOGGLoader loader;
		loaded = loader.loadAudioSample(m_pFileSystem, name, &sample, m_iBits, m_iRate);
	} else {
		debugPrint("loadAudioSample - unknown file type for file '%s'", name);
		return false;
	}
	if (!loaded) {
		return false;
	}
	*kept = m_storeAudioBufferTemplate(name, sample);
	if (out) {
		*out = sample;
	}
	return true;
}

bool HSoundManager::loadAudioSample(const char* name, HAudioSampleTemplate* out) {
	m_freeLooseSamples(false);
	HAudioSampleTemplate sample;
	bool                 kept;
	if (!m_loadAudioSample(name, &sample, &kept)) {
		return false;
	}
	// A sample the full cache could not keep stays with the manager too,
	// for the caller to play, and is freed at shutdown.
	if (!kept && !(out && m_keepLoose(sample.m_pData, false))) {
		// Preloading (out null) still succeeds once the file decoded, though nothing stays in
		// memory; a caller wanting the data gets false since it was just freed.
		free(sample.m_pData);
		return !out;
	}
	if (out) {
		*out = sample;
	}
	return true;
}

bool HSoundManager::preloadAudioSample(const char* name) {
	return loadAudioSample(name, nullptr);
}

// Names compare case-insensitively; the first matching slot wins.
const HAudioSampleTemplate* HSoundManager::findTemplate(const char* name) const {
	if (!name) {
		return nullptr;
	}
	for (const Slot& slot : m_slots) {
		if (slot.m_szName[0] && stringCompareNoCase(slot.m_szName, name) == 0) {
			return &slot.m_template;
		}
	}
	return nullptr;
}

bool HSoundManager::m_storeAudioBufferTemplate(const char* name, const HAudioSampleTemplate& sample) {
	if (!s_nameFits(name) || !name[0]) {
		return false; // a cut name would never be found again
	}
	for (Slot& slot : m_slots) {
		if (!slot.m_szName[0] && !slot.m_template.m_pData) {
			stringCopy(slot.m_szName, name, NAME_SIZE);
			slot.m_template = sample;
			return true;
		}
	}
	debugPrint("m_storeAudioBufferTemplate - couldn't find a free slot");
	return false;
}

// Every slot with the name is emptied, and its voices are stopped before the data is freed.
void HSoundManager::unloadSample(const char* name) {
	if (!name) {
		return;
	}
	for (Slot& slot : m_slots) {
		if (slot.m_szName[0] && stringCompareNoCase(slot.m_szName, name) == 0) {
			if (slot.m_template.m_pData) {
				m_freeData(slot.m_template.m_pData);
			}
			s_emptySlot(slot);
		}
	}
}

bool HSoundManager::isSamplePlaying(const char* name) const {
	if (!m_pMixer || !name) {
		return false;
	}
	for (const Slot& slot : m_slots) {
		// isDataPlaying counts paused voices too, so a paused sample blocks a play that does not
		// allow overlap.
		if (slot.m_szName[0] && stringCompareNoCase(slot.m_szName, name) == 0 &&
			m_pMixer->isDataPlaying(slot.m_template.m_pData)) {
			return true;
		}
	}
	return false;
}

// Returns 1 once the sample is loaded, even when the mixer finds no free voice or rejects the
// format; 0 for a missing name, file system or mixer, a failed load or a refused overlap.
int32_t HSoundManager::playSound(int32_t* voiceOut, const char* name, int32_t loops, int32_t volume, uint8_t flag,
								 bool allowOverlap) {
	if (!name || !m_pFileSystem || !m_pMixer) {
		return 0;
	}
	m_freeLooseSamples(false);
	HAudioSampleTemplate sample;
	bool                 kept;
	if (!m_loadAudioSample(name, &sample, &kept)) {
		return 0;
	}
	if (!allowOverlap && isSamplePlaying(name)) {
		if (!kept) {
			free(sample.m_pData);
		}
		return 0;
	}
	if (sample.m_pData) {
		const int32_t result = m_pMixer->playSample(voiceOut, &sample, static_cast<uint8_t>(volume), flag, loops);
		// A sample the full cache could not keep lives as long as its voice.
		if (!kept && (result != 0 || !m_keepLoose(sample.m_pData, true))) {
			// A loose sample is marked played, so m_freeLooseSamples frees it as soon as no voice
			// uses it; one the mixer refused, or the full list cannot hold, is freed here.
			m_freeData(sample.m_pData);
		}
	}
	return 1;
}

void HSoundManager::pauseVoice(int32_t index, bool paused) {
	if (m_pMixer) {
		m_pMixer->setVoicePaused(index, paused);
	}
}

void HSoundManager::stopVoice(int32_t index) {
	if (m_pMixer) {
		m_pMixer->stopVoice(index);
	}
}

void HSoundManager::setVoiceVolume(int32_t index, int32_t volume) {
	if (m_pMixer) {
		// Only the low 8 bits are passed on: 300 becomes 44.
		m_pMixer->setVoiceVolume(index, volume & 0xFF);
	}
}

void HSoundManager::rewindVoice(int32_t index) {
	if (m_pMixer) {
		m_pMixer->rewindVoice(index);
	}
}
