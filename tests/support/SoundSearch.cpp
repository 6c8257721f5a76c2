/*
 * Locates a known sound in a recording by normalised cross-correlation computed in the frequency
 * domain. The constructor pads the recording to a power-of-two size, transforms it once and keeps
 * running sums of its squares. Each find transforms the sound at the same size, multiplies it by
 * the recording's spectrum and transforms back, which gives the correlation at every shift. It
 * then divides that by both energies to pick the best shift and a least-squares gain. s_transform
 * does both directions in place.
 */
#include "tests/support/SoundSearch.h"

#include <cmath>
#include <utility>

std::vector<float> monoSamples(const std::vector<int16_t>& interleaved, int channels) {
	std::vector<float> out;
	if (channels < 1) {
		return out;
	}
	out.reserve(interleaved.size() / size_t(channels));
	// A trailing partial frame is dropped: 5 samples in 2 channels give 2 mono samples.
	for (size_t i = 0; i + size_t(channels) <= interleaved.size(); i += size_t(channels)) {
		float sum = 0;
		for (int c = 0; c < channels; ++c) {
			sum += interleaved[i + size_t(c)];
		}
		out.push_back(sum / float(channels));
	}
	return out;
}

// An iterative radix-2 transform; n must be a power of two. The first loop puts the data in
// bit-reversed order, so that for n 8 entry 1 swaps with 4 and 3 with 6. The inverse is not
// scaled, so callers divide by n.
void SoundSearch::s_transform(std::vector<Complex>& data, bool inverse) {
	const size_t n = data.size();
	for (size_t i = 1, j = 0; i < n; ++i) {
		size_t bit = n >> 1;
		for (; j & bit; bit >>= 1) {
			j ^= bit;
		}
		j ^= bit;
		if (i < j) {
			std::swap(data[i], data[j]);
		}
	}
	for (size_t length = 2; length <= n; length <<= 1) {
		const double  angle = 2 * M_PI / double(length) * (inverse ? 1 : -1);
		const Complex step{ std::cos(angle), std::sin(angle) };
		for (size_t start = 0; start < n; start += length) {
			Complex w{ 1, 0 };
			for (size_t k = 0; k < length / 2; ++k) {
				Complex&      a = data[start + k];
				Complex&      b = data[start + k + length / 2];
				const Complex t{ b.re * w.re - b.im * w.im, b.re * w.im + b.im * w.re };
				b = { a.re - t.re, a.im - t.im };
				a = { a.re + t.re, a.im + t.im };
				// The twiddle factor moves on by one complex multiplication by step, rather than a
				// cos and sin for each k.
				w = { w.re * step.re - w.im * step.im, w.re * step.im + w.im * step.re };
			}
		}
	}
}

SoundSearch::SoundSearch(const std::vector<float>& recording, size_t longestSound)
	: m_length(recording.size()), m_size(1) {
	// The size is the smallest power of two covering the recording plus the longest sound: 1000
	// and 300 give 2048.
	while (m_size < m_length + longestSound) {
		m_size <<= 1;
	}
	m_spectrum.assign(m_size, Complex{ 0, 0 });
	// m_energy[i] is the sum of the first i squares, so the energy of any window is a difference
	// of two entries.
	m_energy.assign(m_length + 1, 0);
	for (size_t i = 0; i < m_length; ++i) {
		m_spectrum[i].re = recording[i];
		m_energy[i + 1] = m_energy[i] + double(recording[i]) * recording[i];
	}
	s_transform(m_spectrum, false);
}

SoundMatch SoundSearch::find(const std::vector<float>& sound) const {
	SoundMatch   best;
	const size_t length = sound.size();
	// An empty sound, one longer than the recording or one beyond the size the search was built
	// for finds nothing: frame -1, score 0.
	if (length == 0 || length > m_length || m_length + length > m_size) {
		return best;
	}
	double               soundEnergy = 0;
	std::vector<Complex> product(m_size, Complex{ 0, 0 });
	for (size_t i = 0; i < length; ++i) {
		product[i].re = sound[i];
		soundEnergy += double(sound[i]) * sound[i];
	}
	// A silent sound could not be normalised and never matches.
	if (soundEnergy <= 0) {
		return best;
	}
	s_transform(product, false);
	// The recording's spectrum times the sound's conjugate: the correlation
	// of the sound with the recording at every shift.
	for (size_t i = 0; i < m_size; ++i) {
		const Complex a = m_spectrum[i], b = product[i];
		// The recording's spectrum times the conjugate of the sound's.
		product[i] = { a.re * b.re + a.im * b.im, a.im * b.re - a.re * b.im };
	}
	s_transform(product, true);
	for (size_t at = 0; at + length <= m_length; ++at) {
		const double window = m_energy[at + length] - m_energy[at];
		// Under one step of a sample in mean square, that is below length in total, the window
		// counts as silence and is skipped.
		if (window < double(length)) {
			continue;
		}
		// Dividing by m_size scales the unscaled inverse transform.
		const double correlation = product[at].re / double(m_size);
		const double score = correlation / std::sqrt(window * soundEnergy);
		// Strictly greater keeps the earliest of equal shifts, and since best.score starts at 0 a
		// sound that only anti-correlates is never found.
		if (score > best.score) {
			best.score = score;
			best.frame = long(at);
			best.gain = correlation / soundEnergy;
		}
	}
	return best;
}
