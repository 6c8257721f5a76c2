// The main thread plays, pauses, stops and unloads samples while another
// thread pulls the mixer as SDL's audio thread does; run under
// ThreadSanitizer in the test command.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "engine/audio/AudioMixerStreamingAudioSource.h"
#include "engine/audio/OggVorbisAudioStream.h"
#include "engine/audio/SoundManager.h"
#include "tests/audio/AudioFixtures.h"

using namespace audiofixture;

TEST(AudioThreads, PlayStopAndUnloadAgainstAPullingThread) {
	MemoryFileSystem fs;
	for (int i = 0; i < 6; ++i) {
		fs.add("s" + std::to_string(i) + ".wav",
			   makeWav(1 + i % 2, 16, 22050, le16(tone(200 + 150 * i, 1 + i % 2, i + 1))));
	}
	const Bytes           musicData = encodeOgg(tone(4000, 2), 2);
	HOggVorbisAudioStream music;
	ASSERT_TRUE(music.open());
	ASSERT_TRUE(music.setStream(musicData.data(), static_cast<int32_t>(musicData.size()), 16, 22050, 1000));

	HAudioMixerStreamingAudioSource mixer;
	mixer.init(2, 16, 22050);
	HSoundManager manager;
	manager.init(&fs, &mixer, 2, 16, 22050);
	mixer.setMusicStream(nullptr, &music, 60);

	std::atomic<bool> stop{ false };
	std::atomic<int>  chunks{ 0 };
	std::thread       audio([&] {
        uint8_t buffer[4096];
        while (!stop.load()) {
            mixer.readNextChunk(buffer, sizeof buffer);
            chunks.fetch_add(1);
        }
    });
	for (int round = 0; round < 3000; ++round) {
		const std::string name = "s" + std::to_string(round % 6) + ".wav";
		int32_t           voice = -1;
		manager.playSound(&voice, name.c_str(), round % 5 == 0 ? -1 : round % 3, 200, 0, round % 2 == 0);
		if (voice >= 0 && round % 4 == 1) {
			manager.pauseVoice(voice, true);
			manager.setVoiceVolume(voice, round);
			manager.rewindVoice(voice);
			manager.pauseVoice(voice, false);
		}
		if (round % 7 == 0) {
			manager.stopVoice(round % 8);
		}
		if (round % 11 == 0) {
			manager.unloadSample(name.c_str());
		}
		if (round % 97 == 0) {
			music.rewind();
		}
		if (round % 13 == 0) {
			manager.isSamplePlaying(name.c_str());
		}
	}
	// The pulling thread has mixed while all that happened.
	EXPECT_TRUE(waitFor([&] { return chunks.load() >= 50; })) << "the pulling thread never mixed 50 chunks";
	mixer.clearMusicStream();
	manager.shutdown();
	stop.store(true);
	audio.join();
	mixer.close();
	music.close();
	for (int i = 0; i < 8; ++i) {
		EXPECT_EQ(nullptr, mixer.getVoice(i).m_pData.load());
	}
}

TEST(AudioThreads, UnloadWaitsForTheMixThatMayStillReadTheSample) {
	MemoryFileSystem fs;
	fs.add("a.wav", makeWav(2, 16, 22050, le16(tone(4000, 2))));
	HAudioMixerStreamingAudioSource mixer;
	mixer.init(2, 16, 22050);
	HSoundManager manager;
	manager.init(&fs, &mixer, 2, 16, 22050);
	ASSERT_EQ(1, manager.playSound(nullptr, "a.wav", -1, 255, 0, true));
	GateStream gate;
	mixer.setMusicStream(nullptr, &gate, 255);
	{
		// The mix has taken the sample's voice and is held at its music;
		// after the music it goes on to read the sample.
		HeldChunk mix(mixer, gate);
		ASSERT_TRUE(mix.reachedTheGate()) << "the mix never came to its music";
		std::atomic<bool> unloaded{ false };
		std::atomic<bool> mixAllowedToEnd{ false };
		std::thread       main([&] {
            manager.unloadSample("a.wav");
            // Only the end of the held mix may let the unload return.
            mixAllowedToEnd.store(gate.released.load());
            unloaded.store(true);
        });
		EXPECT_TRUE(waitFor([&] { return mixer.getVoice(0).m_pData.load() == nullptr; }))
				<< "the unload never stopped the voice that plays the sample";
		// An unload that does not wait returns within moments of the stop;
		// one that waits stays for as long as the gate holds the mix.
		waitFor([&] { return unloaded.load(); }, 50);
		mix.release();
		main.join();
		EXPECT_TRUE(mixAllowedToEnd.load()) << "the unload returned while the mix that may read the sample was held";
	}
	EXPECT_EQ(nullptr, manager.findTemplate("a.wav"));
	mixer.clearMusicStream();
	manager.shutdown();
}
