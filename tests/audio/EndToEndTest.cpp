// Sound through SDL's "disk" audio driver, which writes what the callback
// mixes into a file, and the sounds of the generated resource archive.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixerStreamingAudioSource.h"
#include "engine/audio/OggVorbisAudioStream.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/File.h"
#include "engine/files/ZIPFileSystem.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedEnv.h"

using namespace audiofixture;

namespace {

// The disk driver for the lifetime of the object, writing into a temporary
// folder every few milliseconds.
class DiskDriver {
public:
	DiskDriver() {
		m_file = m_dir.file("out.raw");
		m_env.set("SDL_AUDIODRIVER", "disk");
		m_env.set("SDL_DISKAUDIOFILE", m_file.c_str());
		m_env.set("SDL_DISKAUDIODELAY", "2");
	}
	Bytes output() const {
		const std::string s = readWholeFile(m_file);
		return Bytes(s.begin(), s.end());
	}

private:
	TempDir     m_dir;
	std::string m_file;
	ScopedEnv   m_env;
};

// The mixer, counting the chunks the device has taken from it.
class CountingMixer : public HAudioMixerStreamingAudioSource {
public:
	int32_t readNextChunk(uint8_t* buffer, int32_t length) override {
		const int32_t n = HAudioMixerStreamingAudioSource::readNextChunk(buffer, length);
		chunks.fetch_add(1);
		return n;
	}
	std::atomic<int> chunks{ 0 };
};

// The chunk that mixes a sample's last frames ends its voice, and SDL's
// thread writes a chunk it has mixed before a close returns: once the voice
// has ended, closing the device puts the whole sound into the file.
bool waitUntilSilent(const HAudioMixerStreamingAudioSource& mixer, const void* data) {
	return waitFor([&] { return !mixer.isDataPlaying(data); });
}

// The device output holds whole silent chunks, then the expected bytes, then
// silence again.
::testing::AssertionResult holdsOnce(const Bytes& output, const Bytes& expected, size_t chunk) {
	size_t first = 0;
	while (first < output.size() && output[first] == 0) {
		++first;
	}
	if (first == output.size()) {
		return ::testing::AssertionFailure() << "all " << output.size() << " bytes silent";
	}
	if (first < chunk) {
		return ::testing::AssertionFailure() << "no whole silent chunk before the sound: it starts at " << first;
	}
	if (first % chunk != 0) {
		return ::testing::AssertionFailure() << "starts inside a chunk, at " << first;
	}
	if (output.size() - first < expected.size()) {
		return ::testing::AssertionFailure() << "cut short: " << output.size() - first << " of " << expected.size();
	}
	for (size_t i = 0; i < expected.size(); ++i) {
		if (output[first + i] != expected[i]) {
			return ::testing::AssertionFailure()
					<< "byte " << i << " is " << int(output[first + i]) << ", not " << int(expected[i]);
		}
	}
	for (size_t i = first + expected.size(); i < output.size(); ++i) {
		if (output[i] != 0) {
			return ::testing::AssertionFailure() << "sound after the end, at " << i - first - expected.size();
		}
	}
	return ::testing::AssertionSuccess();
}

// What the mixer makes of a 16-bit sample played alone at full volume.
Bytes atFullVolume(const uint8_t* data, int32_t size, int channels) {
	Bytes out;
	for (int32_t i = 0; i + 1 < size; i += 2) {
		int16_t s;
		memcpy(&s, data + i, 2);
		const int v = (s * 255) >> 8;
		put16(out, static_cast<uint16_t>(v));
		if (channels == 1) {
			put16(out, static_cast<uint16_t>(v));
		}
	}
	return out;
}

} // namespace

TEST(DiskDriver, PlayedSampleArrivesByteExact) {
	MemoryFileSystem     fs;
	std::vector<int16_t> pcm = tone(3000, 2, 4);
	pcm[0] = 1234; // the first byte is not silence
	fs.add("tone.wav", makeWav(2, 16, 22050, le16(pcm)));
	CountingMixer mixer;
	mixer.init(2, 16, 22050);
	HSoundManager manager;
	manager.init(&fs, &mixer, 2, 16, 22050);
	ASSERT_TRUE(manager.preloadAudioSample("tone.wav"));
	const HAudioSampleTemplate* t = manager.findTemplate("tone.wav");
	Bytes                       expected;
	{
		DiskDriver    disk;
		HAudioDevice* device = HAudioDevice::create(nullptr, &mixer, 2, 16, 22050);
		ASSERT_NE(nullptr, device);
		// Silence first, so the sound has to start on a chunk's boundary.
		ASSERT_TRUE(waitFor([&] { return mixer.chunks.load() > 0; })) << "the device never took a chunk";
		ASSERT_EQ(1, manager.playSound(nullptr, "tone.wav", 0, 255, 0, false));
		ASSERT_TRUE(waitUntilSilent(mixer, t->m_pData)) << "the sound never ended";
		expected = atFullVolume(t->m_pData, t->m_iByteSize, 2);
		HAudioDevice::destroyAudioDevice(device);
		EXPECT_TRUE(holdsOnce(disk.output(), expected, 4096));
	}
	manager.shutdown();
}

// The generated archive's sounds: each loads at the game's format; the Ogg
// ones decode as vorbisfile decodes them, and one plays through the disk
// driver.
TEST(ResourceArchive, EverySoundLoadsAndPlays) {
	if (access(TX_ARCHIVE_PATH, R_OK) != 0) {
		GTEST_SKIP() << "no generated archive in this build";
	}
	HZIPFileSystem fs;
	ASSERT_TRUE(fs.init(TX_ARCHIVE_PATH));
	HAudioMixerStreamingAudioSource mixer;
	mixer.init(2, 16, 22050);
	HSoundManager manager;
	manager.init(&fs, &mixer, 2, 16, 22050);
	const char* names[] = { "splash.ogg",      "klaxon.ogg",   "levelup.ogg",  "gameover.ogg",
							"onemoretogo.ogg", "blocked.ogg",  "bjbburst.ogg", "candycane.ogg",
							"click.wav",       "guiclick.wav", "burst.wav" };
	for (const char* name : names) {
		HAudioSampleTemplate t;
		ASSERT_TRUE(manager.loadAudioSample(name, &t)) << name;
		EXPECT_EQ(16, t.m_iBits) << name;
		EXPECT_EQ(22050, t.m_iRate) << name;
		EXPECT_GE(t.m_iChannels, 1) << name;
		EXPECT_LE(t.m_iChannels, 2) << name;
		EXPECT_GT(t.m_iByteSize, 0) << name;
		if (strstr(name, ".ogg")) {
			HFile* f = fs.openFileForRead(name);
			ASSERT_NE(nullptr, f);
			Bytes bytes(static_cast<size_t>(f->getSize()));
			ASSERT_EQ(f->getSize(), f->read(bytes.data(), f->getSize()));
			f->close();
			const Reference ref = decodeReference(bytes);
			EXPECT_EQ(ref.pcm, Bytes(t.m_pData, t.m_pData + t.m_iByteSize)) << name;
		}
	}
	// The theme music loops from its loop start as a stream.
	HFile* f = fs.openFileForRead("theme.ogg");
	ASSERT_NE(nullptr, f);
	Bytes theme(static_cast<size_t>(f->getSize()));
	ASSERT_EQ(f->getSize(), f->read(theme.data(), f->getSize()));
	f->close();
	HOggVorbisAudioStream music;
	ASSERT_TRUE(music.open());
	ASSERT_TRUE(music.setStream(theme.data(), static_cast<int32_t>(theme.size()), 16, 22050, 66016));
	EXPECT_GT(music.getLength(), 66016 * 4);
	music.close();

	const HAudioSampleTemplate* click = manager.findTemplate("click.wav");
	ASSERT_NE(nullptr, click);
	{
		DiskDriver    disk;
		HAudioDevice* device = HAudioDevice::create(nullptr, &mixer, 2, 16, 22050);
		ASSERT_NE(nullptr, device);
		ASSERT_EQ(1, manager.playSound(nullptr, "click.wav", 0, 255, 0, false));
		ASSERT_TRUE(waitUntilSilent(mixer, click->m_pData)) << "the click never ended";
		HAudioDevice::destroyAudioDevice(device);
		Bytes expected = atFullVolume(click->m_pData, click->m_iByteSize, click->m_iChannels);
		// Leading zero samples of the sound are indistinguishable from the
		// silence before it.
		size_t lead = 0;
		while (lead < expected.size() && expected[lead] == 0) {
			++lead;
		}
		ASSERT_LT(lead, expected.size());
		const Bytes output = disk.output();
		size_t      first = 0;
		while (first < output.size() && output[first] == 0) {
			++first;
		}
		ASSERT_GE(first, lead);
		EXPECT_EQ(0u, (first - lead) % 4096);
		const Bytes sound(expected.begin() + static_cast<long>(lead), expected.end());
		ASSERT_GE(output.size(), first + sound.size());
		EXPECT_EQ(sound,
				  Bytes(output.begin() + static_cast<long>(first),
						output.begin() + static_cast<long>(first + sound.size())));
		EXPECT_EQ(Bytes(output.size() - first - sound.size(), 0),
				  Bytes(output.begin() + static_cast<long>(first + sound.size()), output.end()));
	}
	manager.shutdown();
	fs.shutdown();
}
