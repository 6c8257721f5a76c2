// The one input queue: polled sources, time-stamp pacing, journal and demo playback.
#include "engine/input/EventQueue.h"

#include "engine/core/File.h"
#include "engine/core/Messages.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Time.h"
#include "engine/input/EventSource.h"
#include "engine/input/KeyCodes.h"

// Both ring indices start at 0, the empty state: peekEvent treats the ring as empty exactly when
// m_iRead equals m_iWrite.
HEventQueue::HEventQueue()
	: m_iWrite(0), m_iRead(0), m_sources(nullptr), m_pJournalFile(nullptr), m_pPlaybackFile(nullptr), m_bTrace(false),
	  m_iLastMouseX(0), m_iLastMouseY(0), m_iLastPostedMouseX(0), m_iLastPostedMouseY(0), m_bTimestampHeld(false) {
}

HEventQueue::~HEventQueue() {
	m_sources.clear();
}

void HEventQueue::addEventSource(HEventSource* source) {
	m_sources.pushBack(source);
}

void HEventQueue::removeEventSource(HEventSource* source) {
	m_sources.remove(source);
}

void HEventQueue::setPlaybackFile(HFile* file) {
	m_pPlaybackFile = file;
	// Dropping a held time stamp here keeps a stamp read from an earlier file from being returned
	// as the first event of this one.
	m_bTimestampHeld = false;
}

void HEventQueue::clearPlaybackFile() {
	m_pPlaybackFile = nullptr;
	m_bTimestampHeld = false;
}

HEventQueue::PostResult HEventQueue::m_post(const HEvent& event) {
	// A mouse move to the last posted position is reported as a repeat, so it is neither stored
	// nor journalled.
	if (event.type == ET_MOUSEMOVE) {
		if (event.x == m_iLastPostedMouseX && event.y == m_iLastPostedMouseY) {
			return POST_REPEAT;
		}
		m_iLastPostedMouseX = event.x;
		m_iLastPostedMouseY = event.y;
	}
	const KyTime now = getTicks();
	// At most one time stamp is stored per millisecond; a second with the same tick count is a
	// repeat, which getNextEvent relies on to know it must wait.
	if (event.type == ET_TIMESTAMP) {
		if (now.getTime64() == m_lastTimestamp.getTime64()) {
			return POST_REPEAT;
		}
		m_lastTimestamp = now;
	}
	// The event is copied and stamped into the slot at m_iWrite before the full check; readers
	// stop at m_iWrite, so a rejected copy is never seen. One slot always stays free so that full
	// differs from empty: m_iWrite 127 and m_iRead 0 give next 0, which is full.
	HEvent& slot = m_ring[m_iWrite];
	slot = event;
	slot.time = now;
	const int32_t next = (m_iWrite + 1) % RING_SIZE;
	if (next == m_iRead) {
		return POST_FULL;
	}
	// Only stored events reach the journal, carrying the queue's own time, so playing it back
	// yields the same sequence and stamps.
	if (m_pJournalFile) {
		uint8_t record[HEvent::RECORD_SIZE];
		slot.toRecord(record);
		m_pJournalFile->write(record, HEvent::RECORD_SIZE);
		m_pJournalFile->flush();
	}
	m_iWrite = next;
	return POST_STORED;
}

bool HEventQueue::postEvent(const HEvent& event) {
	// A suppressed repeat still counts as success here.
	return m_post(event) != POST_FULL;
}

void HEventQueue::m_noteTaken(const HEvent& event) {
	if (event.type == ET_MOUSEMOVE ||
		((event.type == ET_KEYUP || event.type == ET_KEYDOWN) && event.key == KC_LBUTTON)) {
		m_iLastMouseX = event.x;
		m_iLastMouseY = event.y;
	}
	// Trace lines leave out the most frequent kinds: moves, time stamps and network events.
	if (m_bTrace && event.type != ET_MOUSEMOVE && event.type != ET_TIMESTAMP && event.type != ET_NETWORK) {
		char line[DESCRIBE_SIZE];
		describeEvent(event, line, sizeof(line));
		debugTrace("%s\n", line);
	}
}

// Peeking also updates the last mouse position and traces; getNextEvent peeks once per event it
// returns, so each is noted once.
bool HEventQueue::peekEvent(HEvent& out) {
	if (m_iRead == m_iWrite) {
		out.type = ET_NONE;
		return false;
	}
	out = m_ring[m_iRead];
	m_noteTaken(out);
	return true;
}

bool HEventQueue::m_take(HEvent& out) {
	// Valid only right after a successful peek. The taken event's time feeds the pacing check in
	// getNextEvent.
	m_iRead = (m_iRead + 1) % RING_SIZE;
	m_lastTaken = out.time;
	return true;
}

bool HEventQueue::readPlaybackEvent(HEvent& out) {
	if (!m_pPlaybackFile) {
		return false;
	}
	uint8_t record[HEvent::RECORD_SIZE];
	int32_t got = 0;
	// A read may return fewer bytes, so it loops until all 44 are in; a zero or negative return
	// gives up, and bytes of a partial record already read are lost.
	while (got < HEvent::RECORD_SIZE) {
		int32_t n = m_pPlaybackFile->read(record + got, HEvent::RECORD_SIZE - got);
		if (n <= 0) {
			return false;
		}
		got += n;
	}
	out.fromRecord(record);
	return true;
}

void HEventQueue::m_pollSources() {
	for (HObjectListNode* n = m_sources.getHead(); n; n = m_sources.getNext(n)) {
		static_cast<HEventSource*>(n->getObject())->poll(this);
	}
}

void HEventQueue::m_endPlayback() {
	m_pPlaybackFile->close();
	m_pPlaybackFile = nullptr;
	m_bTimestampHeld = false;
}

bool HEventQueue::m_nextPlaybackEvent(HEvent& out, bool& ended) {
	ended = false;
	// The window must stay alive and closable while a demo runs: sources are
	// polled as usual, a quit is delivered, and the rest of the live input
	// (and whatever else was posted) is dropped, since the file speaks for it.
	m_pollSources();
	// The ring is emptied here; a quit is returned at once, and anything posted after it stays for
	// the next call, where it is dropped.
	while (m_iRead != m_iWrite) {
		const HEvent& live = m_ring[m_iRead];
		m_iRead = (m_iRead + 1) % RING_SIZE;
		if (live.type == ET_QUIT) {
			out = live;
			m_noteTaken(out);
			m_lastTaken = out.time;
			return true;
		}
	}
	// A stamp held back by the previous call is returned now, without reading the file.
	if (m_bTimestampHeld) {
		m_bTimestampHeld = false;
		out = m_heldTimestamp;
	} else {
		HEvent record;
		if (!readPlaybackEvent(record)) {
			ended = true;
			return false;
		}
		if (record.type == ET_TIMESTAMP) {
			// While the journal was written the queue reported nothing right
			// before it posted this time stamp.
			m_heldTimestamp = record;
			m_bTimestampHeld = true;
			// Nothing this call: ended stays false, so getNextEvent returns false without ending
			// playback.
			out.type = ET_NONE;
			return false;
		}
		out = record;
	}
	m_noteTaken(out);
	m_lastTaken = out.time;
	return true;
}

bool HEventQueue::getNextEvent(HEvent& out, bool block) {
	if (m_pPlaybackFile) {
		bool ended;
		if (m_nextPlaybackEvent(out, ended)) {
			return true;
		}
		if (!ended) {
			return false;
		}
		// At the end of the file it is closed and detached, and live input is read within this
		// same call.
		m_endPlayback();
	}
	for (;;) {
		if (peekEvent(out)) {
			return m_take(out);
		}
		m_pollSources();
		if (peekEvent(out)) {
			return m_take(out);
		}
		// Sleeps 1 ms when the clock has not passed the last taken event's time, or when the
		// caller blocks, so that the stamp posted next tends to carry a later tick.
		if (KyTime::difference(getTicks(), m_lastTaken) <= 0 || block) {
			delayMs(1);
		}
		HEvent stamp;
		stamp.type = ET_TIMESTAMP;
		// The ring is empty here, so the post is either stored or a repeat; a stored stamp is what
		// the next call returns.
		if (m_post(stamp) == POST_STORED) {
			out.type = ET_NONE;
			return false;
		}
		// A second time stamp in the same millisecond is not stored. "Nothing"
		// is only ever reported right before a stored time stamp, or a
		// journal played back could not put it in the same place.
		delayMs(1);
	}
}

const char* HEventQueue::keyName(const HEvent& event) {
	static char s_text[32];
	if (event.type != ET_KEYUP && event.type != ET_KEYDOWN) {
		return "Not A Key";
	}
	// A key event with code 0 is named by its character when it has one.
	if (event.key == 0) {
		if (event.character != 0) {
			s_text[0] = char(event.character);
			s_text[1] = '\0';
			return s_text;
		}
		return "KC_INVALID";
	}
	if (const char* name = keyCodeName(event.key)) {
		return name;
	}
	// Codes without a name print in hex: key 33, which the SDL device gives for Page Up, prints
	// "Unknown(0x21)".
	stringFormat(s_text, sizeof(s_text), "Unknown(0x%x)", unsigned(event.key));
	return s_text;
}

char* HEventQueue::describeEvent(const HEvent& event, char* buffer, int size) {
	const char* name = eventTypeName(event.type);
	if (!name) {
		name = "ET_UNKNOWN";
	}
	// Only the low 32 bits of the time are shown, read as a signed number.
	const int32_t time = int32_t(event.time.getLow());
	// A left press at 10,20 taken at 1500 ms prints "ET_KEYDOWN(1500) - key=KC_LBUTTON pt=10,20".
	switch (event.type) {
		case ET_WINDOW_MINIMIZED: return stringFormat(buffer, size, "%s(%d): minimized=%d", name, time, event.data);
		case ET_KEYUP:
		case ET_KEYDOWN:
			return stringFormat(buffer, size, "%s(%d) - key=%s pt=%d,%d", name, time, keyName(event), event.x, event.y);
		case ET_MOUSEMOVE: return stringFormat(buffer, size, "%s(%d) - pt=%d,%d", name, time, event.x, event.y);
		default: return stringFormat(buffer, size, "%s(%d)", name, time);
	}
}
