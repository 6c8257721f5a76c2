/*
 * Tests HOGGLoader in two ways: loadAudioSample reads a file from a MemoryFileSystem, and the
 * static decode works on a byte buffer. The decoded PCM is compared byte for byte with
 * decodeReference. The tests also check that every failure leaves m_pData null, and that openCount
 * is back to zero at the end, which shows each opened file was closed.
 */
#include "engine/audio/OGGLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/audio/AudioFixtures.h"

using namespace audiofixture;

namespace {

// The encoding is done once, in a function-local static, and every test in this file shares that
// buffer.
const Bytes& sound() {
	static const Bytes b = encodeOgg(tone(5000, 2, 2), 2);
	return b;
}

} // namespace

TEST(OGGLoader, DecodesTheWholeFileAsVorbisfileDoes) {
	MemoryFileSystem fs;
	fs.add("s.ogg", sound());
	HOGGLoader           loader;
	HAudioSampleTemplate t;
	ASSERT_TRUE(loader.loadAudioSample(&fs, "s.ogg", &t, 16, 22050));
	const Reference ref = decodeReference(sound());
	ASSERT_TRUE(ref.ok);
	EXPECT_EQ(2, t.m_iChannels);
	EXPECT_EQ(16, t.m_iBits);
	EXPECT_EQ(22050, t.m_iRate);
	// 20000 bytes = 5000 frames × 2 channels × 2 bytes per 16-bit sample, so the data holds
	// exactly one pass of the sound.
	ASSERT_EQ(20000, t.m_iByteSize) << "5000 frames, once: no loop";
	EXPECT_EQ(ref.pcm, Bytes(t.m_pData, t.m_pData + t.m_iByteSize));
	// The caller owns the decoded buffer and releases it with free.
	free(t.m_pData);
	EXPECT_EQ(0u, fs.openCount());
}

TEST(OGGLoader, RefusesShortReadsAndDataTheDecoderRefuses) {
	MemoryFileSystem fs;
	// Each file fails in a different way: a short read, WAV data, no bytes at all, and only the
	// first 60 bytes of a real Ogg file.
	fs.add("short.ogg", sound(), 100);
	fs.add("wave.ogg", makeWav(1, 16, 22050, Bytes(400, 3)));
	fs.add("empty.ogg", Bytes());
	fs.add("head.ogg", Bytes(sound().begin(), sound().begin() + 60));
	HOGGLoader loader;
	for (const char* name : { "short.ogg", "wave.ogg", "empty.ogg", "head.ogg", "missing.ogg" }) {
		// The template starts zeroed, so the null check below shows that the loader itself left
		// m_pData null.
		HAudioSampleTemplate t = { nullptr, 0, 0, 0, 0 };
		EXPECT_FALSE(loader.loadAudioSample(&fs, name, &t, 16, 22050)) << name;
		EXPECT_EQ(nullptr, t.m_pData) << name;
	}
	EXPECT_EQ(0u, fs.openCount());
}

TEST(OGGLoader, TruncatedFileGivesWhatWasDecoded) {
	const Bytes          whole = encodeOgg(tone(22050 * 4, 2, 5), 2);
	const Bytes          cut(whole.begin(), whole.begin() + static_cast<long>(whole.size() * 3 / 4));
	HAudioSampleTemplate t;
	ASSERT_TRUE(HOGGLoader::decode(cut.data(), static_cast<int32_t>(cut.size()), &t, 16, 22050));
	const Reference ref = decodeReference(cut);
	EXPECT_GT(t.m_iByteSize, 0);
	// 4 × 88200 bytes is the whole four seconds (22050 frames × 2 channels × 2 bytes per second),
	// so a truncated file must decode to less than that.
	EXPECT_LT(t.m_iByteSize, 4 * 88200);
	EXPECT_EQ(ref.pcm, Bytes(t.m_pData, t.m_pData + t.m_iByteSize));
	free(t.m_pData);
}

TEST(OGGLoader, TemplateStatesTheRequestedFormat) {
	// The data is always 16-bit at the file's own rate; the template says
	// what the caller asked for.
	const Bytes          file = encodeOgg(tone(2000, 1), 1, 11025);
	HAudioSampleTemplate t;
	ASSERT_TRUE(HOGGLoader::decode(file.data(), static_cast<int32_t>(file.size()), &t, 16, 22050));
	EXPECT_EQ(1, t.m_iChannels);
	EXPECT_EQ(22050, t.m_iRate);
	// 4000 = 2000 frames × 1 channel × 2 bytes. The rate field reports the 22050 that was asked
	// for, not the file's 11025.
	EXPECT_EQ(4000, t.m_iByteSize);
	free(t.m_pData);
}
