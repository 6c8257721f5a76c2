// Finds a known sound in a recording of the game's sound output: the place
// where the recording looks most like the sound (normalised cross-correlation
// over the whole recording, through a fast Fourier transform), and how loud
// the sound is there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One channel of samples: the mean of a frame's channels.
std::vector<float> monoSamples(const std::vector<int16_t>& interleaved, int channels);

struct SoundMatch {
	double score = 0;  // normalised cross-correlation, -1 to 1; 1 is the sound alone, at any volume
	long   frame = -1; // where the sound begins in the recording
	double gain = 0;   // the sound's volume there, 1 as recorded (least squares)
};

class SoundSearch {
public:
	// The longest sound looked for sets the size of the transform.
	SoundSearch(const std::vector<float>& recording, size_t longestSound);

	// The best place for the sound; windows of the recording with less than
	// one step of a sample on average (digital silence) never match.
	SoundMatch find(const std::vector<float>& sound) const;

	size_t frames() const { return m_length; }

private:
	struct Complex {
		double re;
		double im;
	};
	static void s_transform(std::vector<Complex>& data, bool inverse);

	size_t               m_length;
	size_t               m_size;     // of the transform, a power of two
	std::vector<Complex> m_spectrum; // of the recording
	std::vector<double>  m_energy;   // running sums of the recording's squares
};
