// Plays arbitrary bytes back as a demo file through the event queue and
// describes every event taken, as tracing does.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/EventQueue.h"
#include "tests/input/MemoryFile.h"

// Once the demo has ended the queue naps a millisecond before its time
// stamp, which would cap the fuzzer at some hundreds of inputs a second: on
// this clock a nap takes no time, and every reading is a new millisecond.
class NaplessClock : public HTimeSource {
public:
	uint32_t getTicks() override { return ++m_uNow; }
	void     delayMs(uint32_t ms) override { m_uNow += ms; }

private:
	uint32_t m_uNow = 0;
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	static NaplessClock s_clock;
	setTimeSource(&s_clock);
	MemoryFile  demo(std::vector<uint8_t>(data, data + size));
	HEventQueue q;
	q.setPlaybackFile(&demo);
	// Every record is taken in at most two calls (a time stamp is held for one).
	const size_t calls = 2 * (size / HEvent::RECORD_SIZE) + 2;
	char         line[HEventQueue::DESCRIBE_SIZE];
	for (size_t i = 0; i < calls && q.getPlaybackFile(); ++i) {
		HEvent e;
		if (q.getNextEvent(e, true)) {
			HEventQueue::describeEvent(e, line, sizeof(line));
			HEventQueue::keyName(e);
		}
	}
	return 0;
}
