// The WAV and Ogg Vorbis writers: byte-exact WAV files, sample conversion,
// and Ogg streams that decode to exactly what went in.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/kerbgen/SoundEncoder.h"
#include "tests/support/SoundDecode.h"

namespace {

SoundBuffer sine(int channels, int frames, double freq) {
	SoundBuffer s(channels, frames);
	for (int f = 0; f < frames; ++f) {
		for (int c = 0; c < channels; ++c) {
			// A different tone on each side shows swapped channels.
			s.addSample(f, c,
						0.5f * static_cast<float>(std::sin(6.283185307 * freq * (c + 1) * f / SoundBuffer::kRate)));
		}
	}
	return s;
}

} // namespace

TEST(SoundEncoder, WavIsByteExact) {
	SoundBuffer stereo(2, 2);
	stereo.addSample(0, 0, 0.5f);
	stereo.addSample(0, 1, -0.5f);
	stereo.addSample(1, 0, 1.0f);
	stereo.addSample(1, 1, -1.0f);
	// The whole output, header and data, is compared with this literal, so any change in field
	// layout or sample conversion fails here.
	const std::vector<uint8_t> expected = {
		'R', 'I', 'F', 'F', 44, 0, 0,    0,    'W',  'A',  'V',  'E',  'f',  'm',  't',  ' ',  16, 0,
		0,   0,   1,   0,   2,  0, 0x22, 0x56, 0,    0,    0x88, 0x58, 0x01, 0,    4,    0,    16, 0,
		'd', 'a', 't', 'a', 8,  0, 0,    0,    0x00, 0x40, 0x00, 0xc0, 0xff, 0x7f, 0x01, 0x80,
	};
	EXPECT_EQ(encodeWav(stereo), expected);

	SoundBuffer mono(1, 1);
	mono.addSample(0, 0, -0.25f);
	const std::vector<uint8_t> expectedMono = {
		'R', 'I',  'F',  'F', 38, 0,    0,    0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16,  0, 0, 0, 1, 0,    1,
		0,   0x22, 0x56, 0,   0,  0x44, 0xac, 0, 0,   2,   0,   16,  0,   'd', 'a', 't', 'a', 2, 0, 0, 0, 0x00, 0xe0,
	};
	EXPECT_EQ(encodeWav(mono), expectedMono);
}

TEST(SoundEncoder, SamplesAreRoundedAndClampedTo16Bits) {
	// The cases show scaling by 32767 with halves rounded away from zero, then clamping. 0.5 gives
	// 16383.5, which becomes 16384, and -7.0 clamps to -32768 while -1.0 gives only -32767.
	const struct {
		float   in;
		int16_t out;
	} cases[] = {
		{ 0.0f, 0 },     { 1.0f, 32767 },   { -1.0f, -32767 },      { 1.5f, 32767 },        { -7.0f, -32768 },
		{ 0.5f, 16384 }, { -0.5f, -16384 }, { 1.0f / 32767.0f, 1 }, { 0.4f / 32767.0f, 0 }, { 0.6f / 32767.0f, 1 },
	};
	for (const auto& c : cases) {
		SoundBuffer s(1, 1);
		s.addSample(0, 0, c.in);
		EXPECT_EQ(s.toPcm16()[0], c.out) << c.in;
	}
}

TEST(SoundEncoder, OggDecodesToTheSameFramesAtTheSamePlace) {
	// Odd lengths, shorter and longer than the encoder's feed, catch a lost
	// last chunk or a stream that starts late.
	const struct {
		int channels;
		int frames;
	} cases[] = { { 1, 300 }, { 1, 12345 }, { 2, 1024 }, { 2, 22051 } };
	for (const auto& c : cases) {
		SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.frames << " frames");
		const SoundBuffer    in = sine(c.channels, c.frames, 441.0);
		std::vector<uint8_t> bytes;
		// The third argument is the serial that the next test finds in the first page, and bytes
		// receives the encoded stream.
		ASSERT_TRUE(encodeOgg(in, 0.4f, 7, bytes));
		const DecodedSound out = decodeOgg(bytes);
		ASSERT_TRUE(out.ok);
		EXPECT_EQ(out.rate, SoundBuffer::kRate);
		EXPECT_EQ(out.channels, c.channels);
		EXPECT_EQ(out.frames, c.frames);
		ASSERT_EQ(out.decodedFrames(), c.frames);
		const std::vector<int16_t> ref = in.toPcm16();
		for (int ch = 0; ch < c.channels; ++ch) {
			double err = 0.0, energy = 0.0;
			for (int f = 0; f < c.frames; ++f) {
				const double a = ref[static_cast<size_t>(f * c.channels + ch)], b = out.at(f, ch);
				err += (a - b) * (a - b);
				energy += a * a;
			}
			// The error energy on each channel must stay below 1% of the signal energy, since 10
			// log10(0.01) = -20 dB; Vorbis is lossy, so exact samples are not expected.
			EXPECT_LT(10.0 * std::log10(err / energy), -20.0) << "channel " << ch;
		}
	}
}

TEST(SoundEncoder, OggBytesDependOnlyOnTheInputAndTheSerial) {
	const SoundBuffer    in = sine(2, 5000, 300.0);
	std::vector<uint8_t> a, b, other;
	ASSERT_TRUE(encodeOgg(in, 0.4f, 0x12345678, a));
	ASSERT_TRUE(encodeOgg(in, 0.4f, 0x12345678, b));
	ASSERT_TRUE(encodeOgg(in, 0.4f, 0x12345679, other));
	EXPECT_TRUE(a == b);
	EXPECT_FALSE(a == other);
	// The serial number of the first page, little-endian at offset 14.
	ASSERT_GT(a.size(), 18u);
	// Byte 17 is widened to 32 bits before the 24-bit shift so its top bit cannot land in the sign
	// bit of an int.
	EXPECT_EQ(a[14] | a[15] << 8 | a[16] << 16 | static_cast<uint32_t>(a[17]) << 24, 0x12345678u);
}

TEST(SoundEncoder, OggRefusesAFormatTheEncoderCannotTake) {
	// bytes starts non-empty, so the test also shows that a refused encode leaves it empty; a
	// buffer of 0 channels is the format refused.
	std::vector<uint8_t> bytes = { 1, 2, 3 };
	EXPECT_FALSE(encodeOgg(SoundBuffer(0, 100), 0.4f, 1, bytes));
	EXPECT_TRUE(bytes.empty());
}
