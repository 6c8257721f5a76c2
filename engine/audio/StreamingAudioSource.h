// HStreamingAudioSource: the pull interface of sound output. The audio device
// asks it for PCM bytes; the mixer and the Ogg Vorbis stream implement it.
#pragma once

#include <atomic>
#include <cstdint>

class HStreamingAudioSource {
public:
	HStreamingAudioSource();
	virtual ~HStreamingAudioSource();

	virtual int32_t open() = 0; // nonzero when ready
	virtual void    close() = 0;
	// Fills length bytes at buffer; returns the number of bytes written.
	virtual int32_t readNextChunk(uint8_t* buffer, int32_t length) = 0;
	virtual void    setMuted(bool muted);
	virtual bool    isMuted() const;
	virtual int32_t getChannels() const { return m_iChannels; }
	virtual int32_t getRate() const { return m_iRate; }
	virtual void    init(int32_t channels, int32_t bits, int32_t rate); // note the order

	int32_t getBits() const { return m_iBits; }

protected:
	int32_t              m_iChannels; // 1 or 2
	int32_t              m_iRate;     // samples per second per channel
	int32_t              m_iBits;     // 8 or 16
	std::atomic<uint8_t> m_bMuted;    // written by the main thread, read by the audio thread

private:
	HStreamingAudioSource(const HStreamingAudioSource&) = delete;
	HStreamingAudioSource& operator=(const HStreamingAudioSource&) = delete;
};
