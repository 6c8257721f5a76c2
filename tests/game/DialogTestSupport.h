// The started game of the drawing tests, driven through its dialogs and side
// panel by demo files of crafted events: a demo is attached to the game's
// event queue for the span of one call (a dialog's modal loop, a press on a
// panel button), then taken off again with whatever it left.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/files/StandardFileSystem.h"
#include "engine/input/Event.h"
#include "engine/input/EventSource.h"
#include "game/Zorbin.h"
#include "tests/game/DrawTestSupport.h"

// Event time of the first event of every demo: each test starts at this
// framework time with a paused total of 0, so times read as offsets.
enum { DEMO_BASE_MS = 100000 };

// An event of a demo at DEMO_BASE_MS + ms.
HEvent demoAt(int ms, HEvent event);
HEvent demoClick(int ms, int x, int y); // left button down at (x, y)
HEvent demoKey(int ms, uint8_t character, int key = 0);
HEvent demoStamp(int ms);
HEvent demoQuit(int ms);

// The game on the start screen with the defaults of a first run, the
// tutorial done unless asked otherwise, no pause of either layer, the
// default high-score table, the framework clock at DEMO_BASE_MS, the
// store's file written from those values, and the screen painted.
void dialogReset(Zorbin& game, bool didTutorial = true);

// The settings store's file of the started game, whole and by entry.
std::string                        storeBytes();
std::map<std::string, std::string> storeEntries();
void                               setStoreBytes(const std::string& bytes);

// Plays a demo into the game's queue while it lives. When the demo has run
// out and something still reads the queue, it posts ET_QUIT on every poll,
// so that a dialog that should have closed ends instead of hanging; such
// quits are counted.
class DemoPlayer : public HEventSource {
public:
	DemoPlayer(Zorbin& game, const std::vector<HEvent>& events);
	~DemoPlayer() override; // detaches the demo, drops what is queued

	void poll(HEventQueue* queue) override;
	// Takes the demo off the queue now, so that what the game posted can be
	// read back; the records not read stay unread.
	void detach();
	bool finished() const; // every record was read
	int  fallbackQuits() const { return m_fallbackQuits; }

	// Runs on every poll of the queue while the demo plays: a look at the
	// game from inside a dialog's loop. now is the framework's event time
	// less DEMO_BASE_MS.
	std::function<void(Zorbin&, int now)> onPoll;

private:
	Zorbin&             m_game;
	HStandardFileSystem m_files;
	HFile*              m_pFile = nullptr;
	int                 m_fallbackQuits = 0;
};

// The running dialogs, innermost first, and the texts of the text lines of
// the innermost one in the order of its chain: a look into a dialog from a
// DemoPlayer's onPoll.
class QVDialog;
std::vector<QVDialog*>   runningDialogs();
std::vector<std::string> topDialogTexts();

// What a panel test reads back: the pause layers and the links opened.
struct PauseState {
	bool paused; // the player's pause flag
	int  count;  // the framework's pause count
};
PauseState pauseState(Zorbin& game);

// The event time the game clock leaves out: framework time less paused time.
int64_t gameClock(Zorbin& game);
