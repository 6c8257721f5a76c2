// SoundBuffer: interleaved floating-point audio at the archive's sample
// rate, the canvas every generated sound is mixed on before it is encoded.
#pragma once

#include <cstdint>
#include <vector>

class SoundBuffer {
public:
	static constexpr int kRate = 22050; // every sound of the archive

	SoundBuffer(int channels, int frames);

	int                       getChannels() const { return m_iChannels; }
	int                       getFrames() const { return m_iFrames; }
	float                     getSample(int frame, int channel) const;
	const std::vector<float>& getSamples() const { return m_samples; }

	// Frames past the end wrap to the loop start when a loop is set
	// (a release tail then sounds at the start of the next repetition);
	// without a loop, and before frame 0, they are dropped.
	void setLoopStart(int frame) { m_iLoopStart = frame; }
	void addSample(int frame, int channel, float value);
	void addMono(int frame, const std::vector<float>& mono, float gain, float pan);
	void mix(const SoundBuffer& other, float gain);

	void  applyEcho(int delayFrames, float feedback, float wet);
	void  fadeOut(int frames); // linear fade over the last frames
	float getPeak() const;
	void  normalise(float peak); // loudest sample becomes peak

	std::vector<int16_t> toPcm16() const; // rounded and clamped, interleaved

private:
	int                m_iChannels;
	int                m_iFrames;
	int                m_iLoopStart; // -1: no loop
	std::vector<float> m_samples;
};
