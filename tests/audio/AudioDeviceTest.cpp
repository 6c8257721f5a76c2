/*
 * Tests which audio device the factory builds and how each one behaves: a "null" sound driver in
 * any letter case gives the silent device, which never pulls data, and every other setting gives
 * the SDL device, whose audio thread pulls at once. Further tests check that an SDL device that
 * was never opened leaves the running one alone, that SDL's request size follows the rate and
 * sample bits, and that a driver SDL lacks fails without a message. RecordingSource stands in for
 * the mixer and counts the pulls, Cvars holds a fresh cvar manager for one test, and each fixture
 * keeps SDL on its dummy driver.
 */
#include "engine/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixerStreamingAudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SDLAudioDevice.h"
#include "engine/script/CvarManager.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedEnv.h"

using audiofixture::waitFor;

namespace {

// Counts and measures the requests of the audio thread.
class RecordingSource : public HStreamingAudioSource {
public:
	int32_t open() override { return 1; }
	void    close() override {}
	// Fills the chunk with silence and records its length and the call count atomically, since the
	// audio thread calls this while the test thread reads them.
	int32_t readNextChunk(uint8_t* buffer, int32_t length) override {
		memset(buffer, 0, static_cast<size_t>(length));
		lastLength.store(length);
		calls.fetch_add(1);
		return length;
	}
	std::atomic<int32_t> lastLength{ 0 };
	std::atomic<int32_t> calls{ 0 };
};

class Cvars {
public:
	explicit Cvars(const char* driver) {
		// The manager is initialised before any variable is set and is shut down in the
		// destructor, so no test sees another's driver setting.
		m_cvars.initCvarManager();
		// A null driver leaves c_soundDriver unset, which is the noCvar case.
		if (driver) {
			m_cvars.setVariable("c_soundDriver", driver, 0);
		}
	}
	~Cvars() { m_cvars.shutdownCvarManager(); }
	HCvarManager* get() { return &m_cvars; }

private:
	HCvarManager m_cvars;
};

} // namespace

struct DriverCase {
	const char* name;
	const char* driver; // null: no such cvar
	bool        silent;
};

void PrintTo(const DriverCase& c, std::ostream* os) {
	*os << c.name;
}

// The SDL device opens SDL's dummy audio driver, whatever the shell chose.
class AudioDeviceFactory : public ::testing::TestWithParam<DriverCase> {
protected:
	DummySDLDrivers m_drivers;
};

TEST_P(AudioDeviceFactory, NullInAnyCaseSelectsTheSilentDevice) {
	const DriverCase c = GetParam();
	Cvars            cvars(c.driver);
	RecordingSource  source;
	HAudioDevice*    device = HAudioDevice::create(cvars.get(), &source, 2, 16, 22050);
	ASSERT_NE(nullptr, device);
	EXPECT_EQ(nullptr, device->getOwner());
	if (c.silent) {
		EXPECT_NE(nullptr, dynamic_cast<HNullAudioDevice*>(device));
		// Time for a pull that must never come; nothing waits for one.
		std::this_thread::sleep_for(std::chrono::milliseconds(30));
		EXPECT_EQ(0, source.calls.load()) << "the silent device never pulls";
	} else {
		ASSERT_NE(nullptr, dynamic_cast<HSDLAudioDevice*>(device));
		EXPECT_EQ(2, device->getChannels());
		EXPECT_EQ(16, device->getBits());
		EXPECT_EQ(22050, device->getRate());
		// The SDL device must request data soon after it is created, with no other call from the
		// test.
		EXPECT_TRUE(waitFor([&] { return source.calls.load() > 0; })) << "SDL's thread pulls at once";
	}
	HAudioDevice::destroyAudioDevice(device);
}

// "null" in any letter case is silent; near misses such as "nul", an empty string and a missing
// cvar all get the SDL device.
INSTANTIATE_TEST_SUITE_P(Drivers, AudioDeviceFactory,
						 ::testing::Values(DriverCase{ "null", "null", true }, DriverCase{ "NULL", "NULL", true },
										   DriverCase{ "nUlL", "nUlL", true },
										   DriverCase{ "default", "default", false }, DriverCase{ "nul", "nul", false },
										   DriverCase{ "empty", "", false }, DriverCase{ "noCvar", nullptr, false }),
						 [](const ::testing::TestParamInfo<DriverCase>& i) { return std::string(i.param.name); });

class AudioDevice : public ::testing::Test {
protected:
	DummySDLDrivers m_drivers;
};

// SDL has one audio device per process: a device that was never opened must
// not close it when it is closed or destroyed.
TEST_F(AudioDevice, NeverOpenedDeviceLeavesTheOpenOneRunning) {
	Cvars           cvars(nullptr);
	RecordingSource source;
	HAudioDevice*   device = HAudioDevice::create(cvars.get(), &source, 2, 16, 22050);
	ASSERT_NE(nullptr, dynamic_cast<HSDLAudioDevice*>(device));
	// A null device and a device that was never opened are both closed while the real device runs.
	HAudioDevice::destroyAudioDevice(nullptr);
	{
		HSDLAudioDevice never;
		never.closeAudioDevice();
	}
	// The count is taken after both closes, so only a pull that comes later shows SDL's audio is
	// still running.
	const int32_t before = source.calls.load();
	EXPECT_TRUE(waitFor([&] { return source.calls.load() > before; })) << "SDL's thread still pulls";
	HAudioDevice::destroyAudioDevice(device);
}

TEST_F(AudioDevice, WithTheSilentDeviceVoicesNeverEnd) {
	Cvars                           cvars("null");
	HAudioMixerStreamingAudioSource mixer;
	mixer.init(2, 16, 22050);
	HAudioDevice* device = HAudioDevice::create(cvars.get(), &mixer, 2, 16, 22050);
	ASSERT_NE(nullptr, device);
	std::vector<int16_t> pcm(4, 100);
	// Four 16-bit samples of value 100 make 8 bytes, which is two stereo frames.
	HAudioSampleTemplate t = { reinterpret_cast<uint8_t*>(pcm.data()), 2, 16, 22050, 8 };
	for (int i = 0; i < 8; ++i) {
		EXPECT_EQ(0, mixer.playSample(nullptr, &t, 255, 0, 0));
	}
	// Time for a pull that would end the two-frame voices, which must never come.
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	// With nothing pulling, none of the eight voices ends, so the ninth play has no voice to take
	// and returns -1.
	EXPECT_EQ(-1, mixer.playSample(nullptr, &t, 255, 0, 0));
	// The voices are stopped before pcm, the data they point into, goes out of scope.
	mixer.stopVoicesUsing(pcm.data());
	mixer.waitForChunkEnd(); // nothing pulls, nothing waits
	HAudioDevice::destroyAudioDevice(device);
}

struct BufferCase {
	int32_t rate, bits, frames;
};

void PrintTo(const BufferCase& c, std::ostream* os) {
	*os << c.rate << " Hz, " << c.bits << " bits";
}

class SDLAudioBuffer : public ::testing::TestWithParam<BufferCase> {
protected:
	DummySDLDrivers m_drivers;
};

TEST_P(SDLAudioBuffer, RequestsFollowTheRateAndTheBits) {
	const BufferCase c = GetParam();
	// By the cases below, rates up to 11025 Hz give 512 frames, up to 22050 give 1024, up to 44100
	// give 2048, and higher rates give 4096.
	EXPECT_EQ(c.frames, HSDLAudioDevice::framesForRate(c.rate));
	RecordingSource source;
	HAudioDevice*   device = HAudioDevice::create(nullptr, &source, 2, c.bits, c.rate);
	ASSERT_NE(nullptr, device) << "dummy driver";
	ASSERT_TRUE(waitFor([&] { return source.calls.load() > 0; }));
	// Bytes per request are frames times 2 channels times bytes per sample. At 22050 Hz that is
	// 1024 * 2 * 1 = 2048 for 8 bits and 4096 for 16 bits; 12 bits counts as 2 bytes.
	EXPECT_EQ(c.frames * 2 * (c.bits == 8 ? 1 : 2), source.lastLength.load());
	HAudioDevice::destroyAudioDevice(device);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, SDLAudioBuffer,
						 ::testing::Values(BufferCase{ 8000, 16, 512 }, BufferCase{ 11025, 16, 512 },
										   BufferCase{ 11026, 16, 1024 }, BufferCase{ 22050, 16, 1024 },
										   BufferCase{ 22050, 8, 1024 }, BufferCase{ 22051, 16, 2048 },
										   BufferCase{ 44100, 16, 2048 }, BufferCase{ 44101, 16, 4096 },
										   BufferCase{ 48000, 12, 4096 }),
						 [](const ::testing::TestParamInfo<BufferCase>& i) {
							 return "Rate" + std::to_string(i.param.rate) + "Bits" + std::to_string(i.param.bits);
						 });

TEST(SDLAudioDevice, OutputThatCannotOpenFailsQuietly) {
	// An audio driver SDL does not have: SDL 1.2 still starts its audio
	// subsystem, and the open fails without a message.
	ChildResult r = runInChild([] {
		// This runs in a child process, so neither the environment variable nor SDL's failed state
		// reaches the other tests.
		setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
		RecordingSource source;
		HAudioDevice*   device = HAudioDevice::create(nullptr, &source, 2, 16, 22050);
		fflush(stdout);
		// The exit code is 0 only when create returned null. _exit skips stdio's own flush, so
		// stdout is flushed first to keep the captured output whole.
		_exit(device ? 1 : 0);
	});
	EXPECT_EQ(0, r.exitStatus) << r.output;
	// A quiet failure means the output has no message naming createAudioDevice.
	EXPECT_EQ(std::string::npos, r.output.find("createAudioDevice")) << r.output;
}
