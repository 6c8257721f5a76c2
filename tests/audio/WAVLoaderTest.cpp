/*
 * Tests HWAVLoader on raw bytes and through a file system. decode is run over a table of headers
 * built by editing one canonical file, then checked for sample conversion between 8 and 16 bits.
 * The edits show where decode looks: "RIFF" at 0, "WAVE" at 8, the format chunk size at 16, "data"
 * at 36 and the data size at 40. Each successful decode allocates m_pData, which the test must
 * release with free().
 */
#include "engine/audio/WAVLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/audio/AudioFixtures.h"

using namespace audiofixture;

namespace {

// Four 16-bit samples over two channels: two frames, 8 data bytes.
Bytes stereo16() {
	return makeWav(2, 16, 22050, le16({ 1, -2, 300, -32768 }));
}

// One table row; channels and size are compared only when the row expects success.
struct HeaderCase {
	const char* what;
	Bytes       file;
	int32_t     bits; // asked for
	bool        ok;
	int32_t     channels; // when ok
	int32_t     size;     // when ok
};

// Overwrites bytes from offset at in a copy of the file. There is no bounds check, so the patch
// must fit inside the file.
Bytes with(Bytes b, size_t at, std::initializer_list<uint8_t> bytes) {
	for (uint8_t x : bytes) {
		b[at++] = x;
	}
	return b;
}

// Rewrites the data size field so a case can claim more or fewer bytes than the file holds.
Bytes withSize(Bytes b, uint32_t dataSize) {
	set32(b, 40, dataSize);
	return b;
}

// Expected sizes follow the conversion: 5 bytes at 8 bits become 10 at 16, and 8 bytes at 16
// become 4 at 8. A size past the end is cut to the bytes present before conversion, so 0xFFFFFFFF
// over 5 bytes still yields 10. A 43-byte file fails, while a 44-byte header with no samples
// succeeds with size 0.
std::vector<HeaderCase> headerCases() {
	const Bytes good16 = stereo16();
	const Bytes good8 = makeWav(1, 8, 22050, { 0, 127, 128, 255, 7 });
	Bytes       extraChunk = makeWav(1, 8, 22050, { 1, 2, 3, 4 });
	// A "LIST" chunk where "data" belongs: a valid RIFF file, but not the
	// canonical layout.
	extraChunk.insert(extraChunk.begin() + 36, { 'L', 'I', 'S', 'T', 4, 0, 0, 0, 'a', 'b', 'c', 'd' });
	// The bytes keep the 16-byte layout; only the size field claims 18.
	Bytes fmt18 = makeWav(1, 16, 22050, le16({ 5, 6 }));
	set32(fmt18, 16, 18);
	return {
		{ "good 16-bit stereo", good16, 16, true, 2, 8 },
		{ "good 8-bit mono", good8, 8, true, 1, 5 },
		{ "8-bit file at 16 bits doubles", good8, 16, true, 1, 10 },
		{ "16-bit file at 8 bits halves", good16, 8, true, 2, 4 },
		{ "bad RIFF tag", with(good16, 0, { 'R', 'I', 'F', 'X' }), 16, false, 0, 0 },
		{ "bad WAVE tag", with(good16, 8, { 'W', 'A', 'V', 'F' }), 16, false, 0, 0 },
		{ "bad data tag", with(good16, 36, { 'd', 'a', 't', 'b' }), 16, false, 0, 0 },
		{ "format chunk of 18 bytes", fmt18, 16, false, 0, 0 },
		{ "a chunk before the data", extraChunk, 8, false, 0, 0 },
		{ "other rate", makeWav(2, 16, 44100, le16({ 1, 2 })), 16, false, 0, 0 },
		{ "24 bits", makeWav(1, 24, 22050, Bytes(9, 1)), 16, false, 0, 0 },
		{ "24 bits asked for", good16, 24, false, 0, 0 },
		{ "zero channels", makeWav(0, 16, 22050, le16({ 1, 2 })), 16, false, 0, 0 },
		{ "data size past the end", withSize(good16, 1000), 16, true, 2, 8 },
		{ "data size 0x80000000", withSize(good16, 0x80000000u), 16, true, 2, 8 },
		{ "data size 0xFFFFFFFF at 16 from 8", withSize(good8, 0xFFFFFFFFu), 16, true, 1, 10 },
		{ "data size smaller than the file", withSize(good16, 4), 16, true, 2, 4 },
		{ "43 bytes", Bytes(good16.begin(), good16.begin() + 43), 16, false, 0, 0 },
		{ "header only", Bytes(good16.begin(), good16.begin() + 44), 16, true, 2, 0 },
	};
}

} // namespace

TEST(WAVLoader, HeaderTable) {
	for (const HeaderCase& c : headerCases()) {
		// Preset to null and -1, so a failed decode that leaves the fields alone cannot pass for a
		// result.
		HAudioSampleTemplate t = { nullptr, -1, -1, -1, -1 };
		const bool           ok =
				HWAVLoader::decode(c.file.data(), static_cast<int32_t>(c.file.size()), "t.wav", &t, c.bits, 22050);
		EXPECT_EQ(c.ok, ok) << c.what;
		if (ok && c.ok) {
			EXPECT_EQ(c.channels, t.m_iChannels) << c.what;
			EXPECT_EQ(c.bits, t.m_iBits) << c.what;
			EXPECT_EQ(22050, t.m_iRate) << c.what;
			EXPECT_EQ(c.size, t.m_iByteSize) << c.what;
			EXPECT_NE(nullptr, t.m_pData) << c.what;
		}
		// Freed on any success, even an unexpected one, so a wrong row does not leak.
		if (ok) {
			free(t.m_pData);
		}
	}
}

// The high byte is the unsigned sample with its top bit flipped, and the low byte copies it: 255
// gives 0x7F7F = 32639, and 0 gives 0x8080 = -32640.
TEST(WAVLoader, EightToSixteenBitsKeepsTheHighByteAndMirrorsItLow) {
	const Bytes          file = makeWav(1, 8, 22050, { 128, 255, 127, 0, 129, 1 });
	HAudioSampleTemplate t;
	ASSERT_TRUE(HWAVLoader::decode(file.data(), static_cast<int32_t>(file.size()), "t.wav", &t, 16, 22050));
	EXPECT_EQ((std::vector<int16_t>{ 0, 32639, -255, -32640, 257, -32385 }), samples16(t.m_pData, 12));
	free(t.m_pData);
}

// Going to 8 bits keeps the high byte with its top bit flipped: -1 (0xFFFF) gives 0x7F = 127, and
// 256 (0x0100) gives 0x81 = 129. The template is reused because each decode allocates a fresh
// buffer.
TEST(WAVLoader, SixteenBitsCopyAndEightBitsTakeTheHighByte) {
	const Bytes          file = makeWav(2, 16, 22050, le16({ 0, -1, 32767, -32768, 256, -257 }));
	HAudioSampleTemplate t;
	ASSERT_TRUE(HWAVLoader::decode(file.data(), static_cast<int32_t>(file.size()), "t.wav", &t, 16, 22050));
	EXPECT_EQ((std::vector<int16_t>{ 0, -1, 32767, -32768, 256, -257 }), samples16(t.m_pData, 12));
	free(t.m_pData);
	ASSERT_TRUE(HWAVLoader::decode(file.data(), static_cast<int32_t>(file.size()), "t.wav", &t, 8, 22050));
	EXPECT_EQ((Bytes{ 128, 127, 255, 0, 129, 126 }), Bytes(t.m_pData, t.m_pData + 6));
	free(t.m_pData);
}

TEST(WAVLoader, LoadsThroughTheFileSystemAndFailsOnShortReads) {
	MemoryFileSystem fs;
	fs.add("a.wav", stereo16());
	// Registered so that its reads come up short, which must make the load fail.
	fs.add("short.wav", stereo16(), 3);
	HWAVLoader           loader;
	HAudioSampleTemplate t;
	ASSERT_TRUE(loader.loadAudioSample(&fs, "a.wav", &t, 16, 22050));
	EXPECT_EQ((std::vector<int16_t>{ 1, -2, 300, -32768 }), samples16(t.m_pData, 8));
	free(t.m_pData);
	EXPECT_FALSE(loader.loadAudioSample(&fs, "short.wav", &t, 16, 22050));
	EXPECT_FALSE(loader.loadAudioSample(&fs, "missing.wav", &t, 16, 22050));
	// Open files are handed back on success and on both failures alike.
	EXPECT_EQ(0u, fs.openCount()) << "every file handed back";
}
