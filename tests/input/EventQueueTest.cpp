/*
 * Tests the event queue. postEvent stamps each event with the fake clock's time and keeps it in a
 * fixed ring. It skips repeated pointer moves and time stamps, and appends every event it keeps to
 * a journal file, flushing each time. getNextEvent hands out the oldest event and polls the event
 * sources only when the ring is empty. With nothing to give, it alternates a false return with one
 * ET_TIMESTAMP. A playback file supplies recorded events in place of live ones until it ends, so a
 * journal recorded in one run replays to the same consumer log in another. describeEvent and
 * keyName turn events into text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventQueue.h"
#include "engine/input/EventSource.h"
#include "engine/input/KeyCodes.h"
#include "tests/input/MemoryFile.h"
#include "tests/support/FakeClock.h"

namespace {

// Sets only type, position, key and character. Every other field keeps the all-zero default of a
// new HEvent.
HEvent s_event(int32_t type, int32_t x = 0, int32_t y = 0, int32_t key = 0, uint8_t character = 0) {
	HEvent e;
	e.type = type;
	e.x = x;
	e.y = y;
	e.key = key;
	e.character = character;
	return e;
}

// Concatenates RECORD_SIZE-byte records, the layout a journal holds, into the bytes of a playback
// file.
std::vector<uint8_t> s_records(const std::vector<HEvent>& events) {
	std::vector<uint8_t> out;
	for (const HEvent& e : events) {
		uint8_t r[HEvent::RECORD_SIZE];
		e.toRecord(r);
		out.insert(out.end(), r, r + HEvent::RECORD_SIZE);
	}
	return out;
}

// The recorded time is what playback returns in place of the clock's.
HEvent s_recorded(int32_t type, uint64_t time, int32_t x = 0, int32_t y = 0) {
	HEvent e = s_event(type, x, y);
	e.time = KyTime::fromTime64(time);
	return e;
}

// Posts each scripted event once the clock has reached its time.
class ScriptedSource : public HEventSource {
public:
	struct Step {
		// Clock time in milliseconds from which the step may be posted.
		uint32_t at;
		HEvent   event;
	};
	ScriptedSource(FakeClock& clock, std::vector<Step> steps) : m_clock(clock), m_steps(std::move(steps)) {}
	void poll(HEventQueue* queue) override {
		++polls;
		// Posts every step now due, in order and each at most once. Steps due later wait for a
		// later poll.
		while (m_next < m_steps.size() && m_steps[m_next].at <= m_clock.now()) {
			queue->postEvent(m_steps[m_next++].event);
		}
	}
	// Counts poll calls, so tests can see when the queue polled.
	int polls = 0;

private:
	FakeClock&        m_clock;
	std::vector<Step> m_steps;
	size_t            m_next = 0;
};

// Posts the same event on every poll: live input that never stops.
class NoisySource : public HEventSource {
public:
	explicit NoisySource(HEvent e) : m_event(e) {}
	void poll(HEventQueue* queue) override {
		++polls;
		m_event.x = polls; // a new position each time, so no move is a repeat
		queue->postEvent(m_event);
	}
	int    polls = 0;
	HEvent m_event;
};

} // namespace

TEST(EventQueueRing, Holds127AndAFullRingLosesTheNewest) {
	FakeClock   clock(500);
	MemoryFile  journal;
	HEventQueue q;
	q.setJournalFile(&journal);
	// The ring takes RING_SIZE - 1 posts, 127 per the test's name, and refuses the next one.
	for (int i = 0; i < HEventQueue::RING_SIZE - 1; ++i) {
		ASSERT_TRUE(q.postEvent(s_event(ET_KEYDOWN, i, 0, KC_A))) << i;
	}
	EXPECT_FALSE(q.postEvent(s_event(ET_KEYDOWN, 999, 0, KC_B)));
	// The refused event is not journalled either.
	EXPECT_EQ(journal.records(), size_t(127));
	EXPECT_EQ(journal.flushes, 127); // flushed after every record

	HEvent e;
	ASSERT_TRUE(q.getNextEvent(e, false));
	EXPECT_EQ(e.x, 0);
	// Taking one event frees one slot, so the next post succeeds.
	EXPECT_TRUE(q.postEvent(s_event(ET_KEYDOWN, 1000, 0, KC_C)));
	EXPECT_EQ(journal.records(), size_t(128));

	// Everything comes out in order; the lost event never does.
	for (int i = 1; i < HEventQueue::RING_SIZE - 1; ++i) {
		ASSERT_TRUE(q.getNextEvent(e, false));
		ASSERT_EQ(e.x, i);
	}
	// The refused KC_B event never appears; after the 126 remaining events, KC_C comes out last.
	ASSERT_TRUE(q.getNextEvent(e, false));
	EXPECT_EQ(e.x, 1000);
	EXPECT_EQ(e.key, KC_C);
}

TEST(EventQueuePost, RepeatsAreNotStored) {
	struct Post {
		int32_t  type, x, y;
		uint32_t advanceMs; // clock moved on before the post
	};
	struct Case {
		const char*       name;
		std::vector<Post> posts;
		size_t            stored;
	};
	// Repeats are pointer moves at the last stored move's position and time stamps in the same
	// millisecond. That position starts at 0, 0, so a first move to the origin stores nothing. A
	// key in between is not a move, and other types are always stored.
	const Case cases[] = {
		{ "same position twice", { { ET_MOUSEMOVE, 10, 20, 0 }, { ET_MOUSEMOVE, 10, 20, 5 } }, 1 },
		{ "away and back",
		  { { ET_MOUSEMOVE, 10, 20, 0 }, { ET_MOUSEMOVE, 11, 20, 0 }, { ET_MOUSEMOVE, 10, 20, 0 } },
		  3 },
		{ "first move to the origin", { { ET_MOUSEMOVE, 0, 0, 0 } }, 0 },
		{ "a key between moves does not reset",
		  { { ET_MOUSEMOVE, 3, 3, 0 }, { ET_KEYDOWN, 9, 9, 0 }, { ET_MOUSEMOVE, 3, 3, 0 } },
		  2 },
		{ "two time stamps in one millisecond", { { ET_TIMESTAMP, 0, 0, 0 }, { ET_TIMESTAMP, 0, 0, 0 } }, 1 },
		{ "time stamps a millisecond apart", { { ET_TIMESTAMP, 0, 0, 0 }, { ET_TIMESTAMP, 0, 0, 1 } }, 2 },
		{ "other events repeat freely", { { ET_PAINT, 0, 0, 0 }, { ET_PAINT, 0, 0, 0 } }, 2 },
	};
	for (const Case& c : cases) {
		FakeClock   clock(100);
		MemoryFile  journal;
		HEventQueue q;
		q.setJournalFile(&journal);
		for (const Post& p : c.posts) {
			clock.advance(p.advanceMs);
			// postEvent reports success even for a repeat it does not store.
			EXPECT_TRUE(q.postEvent(s_event(p.type, p.x, p.y))) << c.name;
		}
		EXPECT_EQ(journal.records(), c.stored) << c.name;
	}
}

TEST(EventQueuePost, TheQueueStampsTheTime) {
	FakeClock   clock(4242);
	MemoryFile  journal;
	HEventQueue q;
	q.setJournalFile(&journal);
	HEvent e = s_event(ET_KEYDOWN, 5, 7, KC_SPACE, ' ');
	e.time = KyTime(999, 7);
	ASSERT_TRUE(q.postEvent(e));
	EXPECT_EQ(e.time.getLow(), 999u); // the poster's record is not changed
	HEvent parsed;
	parsed.fromRecord(journal.bytes.data());
	// The journalled copy carries the clock's 4242 in place of the poster's time.
	EXPECT_EQ(parsed.time.getTime64(), 4242u);
	EXPECT_EQ(parsed.key, KC_SPACE);
	HEvent taken;
	ASSERT_TRUE(q.getNextEvent(taken, false));
	EXPECT_EQ(taken.time.getTime64(), 4242u);
}

TEST(EventQueueIdle, AlternatesNothingWithOneTimeStampPerMillisecond) {
	FakeClock   clock(100);
	HEventQueue q;
	HEvent      e;
	// The last event was taken long ago and the caller has work: no sleep.
	EXPECT_FALSE(q.getNextEvent(e, false));
	// A false return also resets the event to ET_NONE.
	EXPECT_EQ(e.type, ET_NONE);
	EXPECT_TRUE(clock.sleeps().empty());
	ASSERT_TRUE(q.getNextEvent(e, false));
	EXPECT_EQ(e.type, ET_TIMESTAMP);
	// The time stamp carries the clock's time, 100.
	EXPECT_EQ(e.time.getTime64(), 100u);

	// Nothing has passed since that time stamp was taken: sleep 1 ms first.
	EXPECT_FALSE(q.getNextEvent(e, false));
	// The fake clock's sleep advances it, so the next time stamp reads 101.
	EXPECT_EQ(clock.sleeps(), std::vector<uint32_t>{ 1 });
	ASSERT_TRUE(q.getNextEvent(e, false));
	EXPECT_EQ(e.time.getTime64(), 101u);

	// A blocking caller always sleeps, even when time has passed.
	clock.advance(50);
	EXPECT_FALSE(q.getNextEvent(e, true));
	EXPECT_EQ(clock.sleeps().size(), 2u);
	ASSERT_TRUE(q.getNextEvent(e, true));
	EXPECT_EQ(e.type, ET_TIMESTAMP);
	// 101 plus the 50 ms advance is 151, and the blocking call's 1 ms sleep makes 152.
	EXPECT_EQ(e.time.getTime64(), 152u);
}

TEST(EventQueueIdle, SourcesArePolledOnlyWhenTheRingIsEmpty) {
	FakeClock      clock(10);
	ScriptedSource src(clock, { { 0, s_event(ET_KEYDOWN, 1, 1, KC_A) }, { 0, s_event(ET_KEYUP, 1, 1, KC_A) } });
	HEventQueue    q;
	q.addEventSource(&src);
	HEvent e;
	ASSERT_TRUE(q.getNextEvent(e, true));
	// The first call finds the ring empty and polls, and the source posts both due events at once.
	EXPECT_EQ(e.type, ET_KEYDOWN);
	EXPECT_EQ(src.polls, 1);
	ASSERT_TRUE(q.getNextEvent(e, true));
	EXPECT_EQ(e.type, ET_KEYUP);
	// The key-up was already in the ring, so there is no second poll.
	EXPECT_EQ(src.polls, 1);
	EXPECT_FALSE(q.getNextEvent(e, true));
	// With the ring empty again, the poll finds nothing and the call returns false.
	EXPECT_EQ(src.polls, 2);

	q.removeEventSource(&src);
	ASSERT_TRUE(q.getNextEvent(e, true)); // the time stamp
	EXPECT_FALSE(q.getNextEvent(e, true));
	// A removed source is no longer polled.
	EXPECT_EQ(src.polls, 2);
}

TEST(EventQueuePeek, ShowsTheOldestWithoutTakingIt) {
	FakeClock   clock(20);
	HEventQueue q;
	HEvent      e = s_event(ET_PAINT);
	// On false, e is reset to ET_NONE, overwriting the ET_PAINT it held.
	EXPECT_FALSE(q.peekEvent(e));
	EXPECT_EQ(e.type, ET_NONE);
	q.postEvent(s_event(ET_KEYDOWN, 1, 2, KC_A));
	q.postEvent(s_event(ET_KEYUP, 1, 2, KC_A));
	ASSERT_TRUE(q.peekEvent(e));
	EXPECT_EQ(e.type, ET_KEYDOWN);
	ASSERT_TRUE(q.peekEvent(e));
	EXPECT_EQ(e.type, ET_KEYDOWN);
	ASSERT_TRUE(q.getNextEvent(e, false));
	EXPECT_EQ(e.type, ET_KEYDOWN);
	ASSERT_TRUE(q.peekEvent(e));
	// Only getNextEvent removes the event.
	EXPECT_EQ(e.type, ET_KEYUP);
}

TEST(EventQueueMouse, LastPositionFollowsMovesAndTheLeftButton) {
	FakeClock   clock(1);
	HEventQueue q;
	HEvent      e;
	q.postEvent(s_event(ET_MOUSEMOVE, 30, 40));
	q.postEvent(s_event(ET_KEYDOWN, 7, 8, KC_RBUTTON));
	q.postEvent(s_event(ET_KEYDOWN, 9, 10, KC_A));
	ASSERT_TRUE(q.getNextEvent(e, false));
	ASSERT_TRUE(q.getNextEvent(e, false));
	ASSERT_TRUE(q.getNextEvent(e, false));
	// The right-button press and the key press leave the last position at the move's 30, 40.
	EXPECT_EQ(q.getLastMouseX(), 30);
	EXPECT_EQ(q.getLastMouseY(), 40);
	q.postEvent(s_event(ET_KEYUP, 50, 60, KC_LBUTTON));
	ASSERT_TRUE(q.getNextEvent(e, false));
	EXPECT_EQ(q.getLastMouseX(), 50);
	// A left-button event moves the last position to its own point.
	EXPECT_EQ(q.getLastMouseY(), 60);
}

TEST(EventQueuePlayback, RecordsReplaceLiveInputUntilTheFileEnds) {
	FakeClock   clock(70000);
	MemoryFile  demo(s_records(
			 { s_recorded(ET_KEYDOWN, 11, 3, 4), s_recorded(ET_MOUSEMOVE, 12, 5, 6), s_recorded(ET_ACTIVATE, 13) }));
	NoisySource live(s_event(ET_KEYDOWN, 0, 0, KC_Z));
	MemoryFile  journal;
	HEventQueue q;
	q.addEventSource(&live);
	q.setJournalFile(&journal);
	// Both journal and playback are attached, while the live source still posts a KC_Z key-down on
	// every poll.
	q.setPlaybackFile(&demo);
	HEvent        e;
	const int32_t types[] = { ET_KEYDOWN, ET_MOUSEMOVE, ET_ACTIVATE };
	for (int i = 0; i < 3; ++i) {
		ASSERT_TRUE(q.getNextEvent(e, true)) << i;
		EXPECT_EQ(e.type, types[i]);
		EXPECT_EQ(e.time.getTime64(), uint64_t(11 + i)); // the recorded time, not the live one
	}
	// The window stayed alive (the source was polled), its keys were dropped,
	// and the records played back were not journalled.
	EXPECT_EQ(live.polls, 3);
	// The journal holds the three live KC_Z posts and none of the played-back records.
	EXPECT_EQ(journal.records(), 3u);
	for (size_t i = 0; i < journal.records(); ++i) {
		HEvent j;
		j.fromRecord(journal.bytes.data() + i * HEvent::RECORD_SIZE);
		EXPECT_EQ(j.key, KC_Z);
	}
	EXPECT_EQ(q.getLastMouseX(), 5); // the cursor follows the demo
	EXPECT_FALSE(demo.closed);

	// At the end the file is closed and detached, and live input takes over.
	ASSERT_TRUE(q.getNextEvent(e, true));
	// The call that finds the file's end closes and detaches it. In that same call it delivers the
	// live key-down with the clock's time.
	EXPECT_TRUE(demo.closed);
	EXPECT_EQ(q.getPlaybackFile(), nullptr);
	EXPECT_EQ(e.type, ET_KEYDOWN);
	EXPECT_EQ(e.key, KC_Z);
	EXPECT_EQ(e.time.getTime64(), 70000u);
}

TEST(EventQueuePlayback, ALiveQuitIsDelivered) {
	FakeClock      clock(100);
	MemoryFile     demo(s_records({ s_recorded(ET_KEYDOWN, 1), s_recorded(ET_KEYUP, 2) }));
	ScriptedSource live(clock, { { 0, s_event(ET_MOUSEMOVE, 4, 4) }, { 0, s_event(ET_QUIT) } });
	HEventQueue    q;
	q.addEventSource(&live);
	q.setPlaybackFile(&demo);
	HEvent e;
	ASSERT_TRUE(q.getNextEvent(e, true));
	// The live quit is delivered ahead of the first record, with the live time 100.
	EXPECT_EQ(e.type, ET_QUIT);
	EXPECT_EQ(e.time.getTime64(), 100u);
	ASSERT_TRUE(q.getNextEvent(e, true));
	EXPECT_EQ(e.type, ET_KEYDOWN);
	EXPECT_EQ(q.getLastMouseX(), 0); // the live move was dropped, not taken
}

TEST(EventQueuePlayback, ATimeStampIsPrecededByNothing) {
	FakeClock  clock(100);
	MemoryFile demo(s_records({ s_recorded(ET_KEYDOWN, 1), s_recorded(ET_TIMESTAMP, 2), s_recorded(ET_TIMESTAMP, 3) }));
	HEventQueue q;
	q.setPlaybackFile(&demo);
	HEvent e;
	ASSERT_TRUE(q.getNextEvent(e, true));
	EXPECT_EQ(e.type, ET_KEYDOWN);
	// A recorded time stamp is delivered only after a false return, just as live idling
	// alternates.
	EXPECT_FALSE(q.getNextEvent(e, true));
	EXPECT_EQ(e.type, ET_NONE);
	ASSERT_TRUE(q.getNextEvent(e, true));
	EXPECT_EQ(e.type, ET_TIMESTAMP);
	EXPECT_EQ(e.time.getTime64(), 2u);
	EXPECT_FALSE(q.getNextEvent(e, true));
	ASSERT_TRUE(q.getNextEvent(e, true));
	EXPECT_EQ(e.time.getTime64(), 3u);
	EXPECT_TRUE(clock.sleeps().empty()); // playback never waits
}

TEST(EventQueuePlayback, DamagedFilesEndInLiveInput) {
	struct Case {
		const char*          name;
		std::vector<uint8_t> bytes;
		int                  recordsBeforeLive;
	};
	std::vector<uint8_t> truncated = s_records({ s_recorded(ET_KEYDOWN, 1), s_recorded(ET_KEYUP, 2) });
	// RECORD_SIZE is 44, so 50 bytes hold one whole record and six bytes of the next; the partial
	// record is not delivered.
	truncated.resize(50);
	const Case cases[] = {
		{ "empty", {}, 0 },
		{ "50 bytes", truncated, 1 },
		{ "43 bytes", std::vector<uint8_t>(43, 0xFF), 0 },
	};
	for (const Case& c : cases) {
		FakeClock   clock(500);
		MemoryFile  demo(c.bytes);
		HEventQueue q;
		q.setPlaybackFile(&demo);
		HEvent e;
		for (int i = 0; i < c.recordsBeforeLive; ++i) {
			ASSERT_TRUE(q.getNextEvent(e, true)) << c.name;
			// Only the whole record is delivered, with its recorded time 1.
			EXPECT_EQ(e.time.getTime64(), 1u) << c.name;
		}
		// No record: the file ends, live input begins with its idle time stamp.
		EXPECT_FALSE(q.getNextEvent(e, true)) << c.name;
		EXPECT_TRUE(demo.closed) << c.name;
		ASSERT_TRUE(q.getNextEvent(e, true)) << c.name;
		EXPECT_EQ(e.type, ET_TIMESTAMP) << c.name;
		// The live time stamp comes from the clock, which may have moved on during the call.
		EXPECT_GE(e.time.getTime64(), 500u) << c.name;
	}
}

TEST(EventQueuePlayback, OutOfRangeTypesAreDeliveredAsTheyAre) {
	FakeClock   clock(1);
	MemoryFile  demo(s_records({ s_recorded(99, 5, 1, 2), s_recorded(-3, 6) }));
	HEventQueue q;
	q.setTrace(true); // describing them for the trace must stay in bounds
	q.setPlaybackFile(&demo);
	HEvent e;
	ASSERT_TRUE(q.getNextEvent(e, true));
	// A type outside the known range passes through unchanged.
	EXPECT_EQ(e.type, 99);
	char line[HEventQueue::DESCRIBE_SIZE];
	// The name falls back to ET_UNKNOWN, with the event's time, 5, in parentheses.
	EXPECT_STREQ(HEventQueue::describeEvent(e, line, sizeof(line)), "ET_UNKNOWN(5)");
	EXPECT_STREQ(HEventQueue::keyName(e), "Not A Key");
	ASSERT_TRUE(q.getNextEvent(e, true));
	EXPECT_EQ(e.type, -3);
}

// A consumer in the manner of a modal dialog: it drains events, and only when
// the queue reports nothing does it draw and test its time-out, on timing out
// posting two pointer moves as a closing dialog does.
static std::vector<std::string> s_runConsumer(HEventQueue& q, uint32_t timeoutMs) {
	std::vector<std::string> log;
	uint64_t                 now = 0, start = 0;
	bool                     started = false;
	// Ten thousand passes bound a run whose quit never arrives.
	for (int pass = 0; pass < 10000; ++pass) {
		HEvent e;
		while (q.getNextEvent(e, true)) {
			// All times come from events, never from the clock, so a replay at another time of day
			// logs the same.
			now = e.time.getTime64();
			if (!started) {
				start = now;
				started = true;
			}
			log.push_back(std::to_string(e.type) + "@" + std::to_string(now) + " " + std::to_string(e.x) + "," +
						  std::to_string(e.y) + " k" + std::to_string(e.key));
			if (e.type == ET_QUIT) {
				return log;
			}
		}
		// Logged once per false return, the point where a dialog would draw.
		log.push_back("nothing");
		// The time-out is measured only between event times, from the first event and then from
		// each time-out.
		if (started && now - start > timeoutMs) {
			log.push_back("timeout@" + std::to_string(now));
			start = now;
			// A move one pixel away and then back. The positions differ, so both are stored, as in
			// the "away and back" case.
			q.postEvent(s_event(ET_MOUSEMOVE, q.getLastMouseX() + 1, q.getLastMouseY() + 1));
			q.postEvent(s_event(ET_MOUSEMOVE, q.getLastMouseX(), q.getLastMouseY()));
		}
	}
	log.push_back("never quit");
	return log;
}

TEST(EventQueueRoundTrip, APlayedBackJournalReproducesTheRun) {
	MemoryFile               journal;
	std::vector<std::string> recorded;
	{
		FakeClock      clock(1000);
		ScriptedSource script(clock,
							  {
									  { 1003, s_event(ET_MOUSEMOVE, 10, 20) },
									  { 1003, s_event(ET_MOUSEMOVE, 12, 22) },
									  { 1010, s_event(ET_KEYDOWN, 12, 22, KC_LBUTTON) },
									  { 1010, s_event(ET_KEYUP, 12, 22, KC_LBUTTON) },
									  { 1011, s_event(ET_MOUSEMOVE, 12, 22) }, // a repeat: never stored
									  { 1030, s_event(ET_KEYDOWN, 0, 0, KC_A, 'a') },
									  { 1075, s_event(ET_MOUSEMOVE, 100, 5) },
									  { 1120, s_event(ET_QUIT) },
							  });
		HEventQueue    q;
		q.addEventSource(&script);
		q.setJournalFile(&journal);
		// A 25 ms time-out across a run from clock 1000 to the quit at 1120.
		recorded = s_runConsumer(q, 25);
		q.clearJournalFile();
	}
	// The log's last entry must be the quit.
	ASSERT_EQ(recorded.back().substr(0, 1), std::to_string(ET_QUIT));
	int nothings = 0, timeouts = 0;
	for (const std::string& s : recorded) {
		nothings += s == "nothing";
		timeouts += s.compare(0, 8, "timeout@") == 0;
	}
	// Idle false returns alternate with one time stamp per millisecond over about 120 ms, which
	// gives many "nothing" entries.
	EXPECT_GT(nothings, 50);
	EXPECT_GE(timeouts, 3);

	// Played back at another time of day, with live input arriving meanwhile.
	FakeClock   clock(900000);
	// The journal's bytes become the playback file.
	MemoryFile  demo(journal.bytes);
	NoisySource live(s_event(ET_KEYDOWN, 0, 0, KC_Q));
	HEventQueue q;
	q.addEventSource(&live);
	q.setPlaybackFile(&demo);
	std::vector<std::string> replayed = s_runConsumer(q, 25);
	// Every log entry matches, times included, and the live KC_Q keys never appear.
	EXPECT_EQ(replayed, recorded);
	EXPECT_FALSE(demo.closed); // the quit was its last record; nothing read past it
}

TEST(EventQueueText, KeyNamesAndDescriptions) {
	struct Case {
		HEvent      event;
		const char* key;
		const char* line;
	};
	HEvent space = s_event(ET_KEYDOWN, 5, 7, KC_SPACE);
	space.time = KyTime(1234, 0);
	HEvent late = s_event(ET_KEYUP, -1, 2, 300);
	late.time = KyTime(0xFFFFFFFFu, 3); // the low word, as a signed number
	HEvent minimized = s_event(ET_WINDOW_MINIMIZED);
	minimized.data = 1;
	minimized.time = KyTime(9, 0);
	HEvent move = s_event(ET_MOUSEMOVE, 640, 480);
	move.time = KyTime(77, 0);
	HEvent paint = s_event(ET_PAINT);
	paint.time = KyTime(3, 0);
	// 300 is 0x12c and has no name. Key 0 with character 'a' shows the character, and key 0 with
	// no character is KC_INVALID. Non-key events give "Not A Key" and show data or a position only
	// where their type has one.
	const Case cases[] = {
		{ space, "KC_SPACE", "ET_KEYDOWN(1234) - key=KC_SPACE pt=5,7" },
		{ late, "Unknown(0x12c)", "ET_KEYUP(-1) - key=Unknown(0x12c) pt=-1,2" },
		{ s_event(ET_KEYDOWN, 0, 0, 0, 'a'), "a", "ET_KEYDOWN(0) - key=a pt=0,0" },
		{ s_event(ET_KEYDOWN, 0, 0, 0, 0), "KC_INVALID", "ET_KEYDOWN(0) - key=KC_INVALID pt=0,0" },
		{ s_event(ET_KEYDOWN, 0, 0, KC_B), "KC_B", "ET_KEYDOWN(0) - key=KC_B pt=0,0" },
		{ minimized, "Not A Key", "ET_WINDOW_MINIMIZED(9): minimized=1" },
		{ move, "Not A Key", "ET_MOUSEMOVE(77) - pt=640,480" },
		{ paint, "Not A Key", "ET_PAINT(3)" },
	};
	for (const Case& c : cases) {
		EXPECT_STREQ(HEventQueue::keyName(c.event), c.key);
		char line[HEventQueue::DESCRIBE_SIZE];
		EXPECT_STREQ(HEventQueue::describeEvent(c.event, line, sizeof(line)), c.line);
	}
	char small[12];
	// A 12-byte buffer holds 11 characters and the terminator, so the line is cut after
	// "ET_KEYDOWN(".
	EXPECT_STREQ(HEventQueue::describeEvent(space, small, sizeof(small)), "ET_KEYDOWN(");
}
