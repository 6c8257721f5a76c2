// HEventQueue: the one queue all input passes through: a ring of 128 events
// filled by polled sources, paced by time stamps, journalled to a file and
// replaced by a demo file's records on playback.
#pragma once

#include <cstdint>

#include "engine/core/KyTime.h"
#include "engine/core/ObjectList.h"
#include "engine/input/Event.h"

class HEventSource;
class HFile;

class HEventQueue {
public:
	enum {
		RING_SIZE = 128,     // holds at most 127 waiting events
		DESCRIBE_SIZE = 1024 // buffer a traced event is described into
	};

	HEventQueue();
	~HEventQueue(); // forgets the sources; closes no file

	void addEventSource(HEventSource* source); // polled in the order added; not owned
	void removeEventSource(HEventSource* source);

	// The queue writes a record for every event it stores, and flushes after
	// each, so that a run that ends without unwinding loses nothing; it never
	// opens or closes the journal.
	void setJournalFile(HFile* file) { m_pJournalFile = file; }
	void clearJournalFile() { m_pJournalFile = nullptr; }
	// While a playback file is attached its records replace live input; at its
	// end the queue closes it, detaches it and live input takes over.
	void   setPlaybackFile(HFile* file);
	void   clearPlaybackFile();
	HFile* getPlaybackFile() const { return m_pPlaybackFile; } // null once a demo has ended
	void   setTrace(bool trace) { m_bTrace = trace; }

	bool postEvent(const HEvent& event); // false only when the ring was full
	bool peekEvent(HEvent& out);         // the oldest waiting event, not taken
	bool readPlaybackEvent(HEvent& out); // false, out unchanged, on a short read
	// The next event, or false when there is none now: the caller draws a
	// frame then. block: the caller has nothing to do until the next event.
	bool getNextEvent(HEvent& out, bool block);

	// Pointer position of the last mouse move or left-button event taken.
	int32_t getLastMouseX() const { return m_iLastMouseX; }
	int32_t getLastMouseY() const { return m_iLastMouseY; }

	// Texts for traces; keyName's lies in static storage the next call overwrites.
	static const char* keyName(const HEvent& event);
	static char*       describeEvent(const HEvent& event, char* buffer, int size);

private:
	enum PostResult { POST_STORED, POST_REPEAT, POST_FULL };

	PostResult m_post(const HEvent& event);
	void       m_pollSources();
	void       m_noteTaken(const HEvent& event); // last mouse position and trace
	bool       m_take(HEvent& out);              // advances past the peeked event
	bool       m_nextPlaybackEvent(HEvent& out, bool& ended);
	void       m_endPlayback();

	HEvent      m_ring[RING_SIZE];
	int32_t     m_iWrite;
	int32_t     m_iRead;
	HObjectList m_sources;
	HFile*      m_pJournalFile;
	HFile*      m_pPlaybackFile;
	bool        m_bTrace;
	int32_t     m_iLastMouseX;
	int32_t     m_iLastMouseY;

	// Repeat suppression compares with what was last posted, not with the ring.
	int32_t m_iLastPostedMouseX;
	int32_t m_iLastPostedMouseY;
	KyTime  m_lastTimestamp; // time of the last posted ET_TIMESTAMP
	KyTime  m_lastTaken;     // time of the last event taken

	// Playback holds a recorded time stamp back for one call, so that the
	// caller sees "nothing" where it saw it while the journal was written.
	HEvent m_heldTimestamp;
	bool   m_bTimestampHeld;
};
