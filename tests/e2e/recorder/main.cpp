// record_journal: plays one of the recorded games through the installed
// program and keeps its journal with the outcome the journal must come to.
//
//   record_journal <game> [<folder>]
//
// The game runs on a virtual X server of its own with "-journal" from an
// empty home; the test player's moves are made from the board read off the
// screen, through xdotool. The journal is then played back in this process;
// only when the replay leaves the same settings file as the live game did
// are "<game>.journal.gz" and "<game>.outcome" written (into tests/e2e/journals
// of the source tree unless a folder is given).
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "tests/e2e/BoardMoves.h"
#include "tests/e2e/RecordedGames.h"
#include "tests/support/ArchivePictures.h"
#include "tests/support/GameSession.h"
#include "tests/support/VirtualDisplay.h"

namespace {

const int kStartTimeoutMs = 60000;
const int kDialogX = 23; // every dialog of the game sits here
const int kDialogY = 17;

struct Point {
	int x;
	int y;
};
const Point kClickToStart = { 233, 408 };
const Point kOptionsButton = { 540, 360 };
const Point kExitButton = { 540, 460 };

Point cellCentre(int column, int row) {
	return { 107 + 42 * column + 21, 101 + 42 * row + 21 };
}

class Recorder {
public:
	bool setUp(std::string& error) {
		const InstalledGame& installed = InstalledGame::get();
		if (!installed.ok()) {
			error = installed.error();
			return false;
		}
		if (!m_pictures.open(installed.archive())) {
			error = "the installed archive does not open";
			return false;
		}
		if (!m_display.start(800, 600, error)) {
			return false;
		}
		m_session.reset(new GameSession(m_display));
		if (!m_session->start(installed.program("tumblix"), { "-journal" })) {
			error = "the game does not start";
			return false;
		}
		if (!m_session->findWindow(kStartTimeoutMs)) {
			error = m_session->lastError();
			return false;
		}
		return arena("info_start.jpg", kStartTimeoutMs);
	}

	GameSession& game() { return *m_session; }

	// Says what went wrong and keeps the screen.
	bool fail(const std::string& what) {
		fprintf(stderr, "record_journal: %s (screen kept as %s)\n", what.c_str(),
				keepScreenshot("record-" + what, m_session->screenshot()).c_str());
		return false;
	}

	bool shows(const char* picture, int x, int y, int timeoutMs) {
		const ArchivePicture* p = m_pictures.get(picture);
		return p && m_session->waitFor([&](const X11Picture& s) { return showsPicture(s, x, y, p); }, timeoutMs);
	}
	bool arena(const char* picture, int timeoutMs) { return shows(picture, kDialogX, kDialogY, timeoutMs); }
	// A dialog's background, seen by the rows above its buttons.
	bool dialog(const char* picture, int x, int y, int timeoutMs) {
		const ArchivePicture top = topRows(m_pictures.get(picture), 60);
		return m_session->waitFor([&](const X11Picture& s) { return showsPicture(s, x, y, &top); }, timeoutMs);
	}
	bool clickPictureCentre(const char* picture, int x, int y) {
		const ArchivePicture* p = m_pictures.get(picture);
		return p && m_session->click(x + p->width / 2, y + p->height / 2);
	}

	bool steadyBoard(ScreenBoard& out, int timeoutMs, const ScreenBoard* before = nullptr) {
		return readSteadyScreenBoard(*m_session, m_pictures, out, timeoutMs, before);
	}

	// The tutorial's five prescribed cells; a click made during the previous
	// slide is not taken and is simply made again.
	bool tutorial() {
		if (!m_session->click(kClickToStart.x, kClickToStart.y) || !shows("tutorial_1.jpg", 60, 355, 20000)) {
			return fail("no-tutorial");
		}
		const Point cells[] = { { 1, 0 }, { 2, 0 }, { 3, 0 }, { 3, 1 }, { 0, 1 } };
		for (int step = 0; step < 5; ++step) {
			const ArchivePicture* next = m_pictures.get("tutorial_" + std::to_string(step + 2) + ".jpg");
			const Point           p = cellCentre(cells[step].x, cells[step].y);
			if (!next ||
				!m_session->clickUntil(
						p.x, p.y, [&](const X11Picture& s) { return showsPicture(s, 60, 355, next); }, 60000)) {
				return fail("tutorial-step-" + std::to_string(step));
			}
		}
		return true;
	}

	// Clicks the start button on an information screen and waits for the board.
	bool goOn(const char* screen) {
		if (!arena(screen, 30000)) {
			return fail(std::string("no-") + screen);
		}
		ScreenBoard board;
		if (!m_session->click(kClickToStart.x, kClickToStart.y) || !steadyBoard(board, 20000)) {
			return fail(std::string("no-board-after-") + screen);
		}
		return true;
	}

	// Moves read off the screen until `bursts` of them have burst a line,
	// or (with forMs) until that long has passed; false when the board cannot
	// be read.
	bool playBursts(int bursts, long forMs = 0) {
		const long until = steadyNowMs() + forMs;
		int        burst = 0;
		for (int round = 0; round < 300 && burst < bursts && (forMs == 0 || steadyNowMs() < until); ++round) {
			ScreenBoard board;
			if (!steadyBoard(board, 20000)) {
				return fail("unreadable-board");
			}
			int x = 0, y = 0;
			if (!nextMove(board, x, y)) {
				return fail("no-move");
			}
			if (m_arrowKeys) {
				// One cell a key: the blank steps toward the target cell.
				x = board.blankX + (x > board.blankX) - (x < board.blankX);
				y = board.blankY + (y > board.blankY) - (y < board.blankY);
			}
			ScreenBoard moved = board;
			applyMove(moved, x, y);
			if (!m_arrowKeys) {
				const Point p = cellCentre(x, y);
				if (!m_session->click(p.x, p.y)) {
					return fail("click");
				}
			} else if (!m_session->key(arrowFor(board, x, y))) {
				return fail("arrow-key");
			}
			ScreenBoard after;
			// A move made while the board still moved is not taken.
			if (steadyBoard(after, 5000, &board) && hasFullLine(moved)) {
				fprintf(stderr, "record_journal: burst %d\n", ++burst);
			}
		}
		return burst >= bursts || forMs > 0 || fail("too-few-bursts");
	}

	// The arrow that moves the candy at (x, y), next to the blank, into it.
	static std::string arrowFor(const ScreenBoard& board, int x, int y) {
		return x < board.blankX ? "Right" : x > board.blankX ? "Left" : y < board.blankY ? "Down" : "Up";
	}

	// The options dialog (centred on the screen) with one button pressed,
	// given by its picture and place in the dialog, closed with OK once the
	// button shows the picture `taken` with the pointer off it.
	bool options(const std::string& button, int buttonX, int buttonY, const std::string& taken) {
		const ArchivePicture* background = m_pictures.get("options_dialog.jpg");
		if (!background) {
			return fail("no-options-picture");
		}
		const int x = (640 - background->width) / 2;
		const int y = (480 - background->height) / 2;
		if (!m_session->click(kOptionsButton.x, kOptionsButton.y) || !dialog("options_dialog.jpg", x, y, 20000)) {
			return fail("no-options");
		}
		if (!clickPictureCentre(button.c_str(), x + buttonX, y + buttonY)) {
			return fail("options-button");
		}
		const ArchivePicture* after = m_pictures.get(taken);
		if (!after || !m_session->moveTo(x + 4, y + 4) ||
			!m_session->waitFor(
					[&](const X11Picture& s) {
						return showsPicture(s, x + buttonX, y + buttonY, after, background, x, y);
					},
					20000)) {
			return fail("options-button-not-taken");
		}
		if (!clickPictureCentre("options_icon_ok.tga", x + 188, y + 384)) {
			return fail("options-ok");
		}
		ScreenBoard board;
		return steadyBoard(board, 20000) || fail("options-not-closed");
	}

	// "Arrow keys move" switched from the gap to the candies.
	bool arrowsMoveCandies() {
		m_arrowKeys = options("options_icon_space.tga", 302, 96, "options_icon_candies.tga");
		return m_arrowKeys;
	}

	bool chooseStartLevel(int level) {
		const std::map<int, int> columns = { { 1, 19 }, { 6, 46 }, { 10, 87 }, { 14, 135 }, { 18, 185 }, { 22, 231 } };
		// The chosen level's button stays lit.
		const std::string icon = "options_icon_" + std::to_string(level);
		return options(icon + ".tga", columns.at(level), 291, icon + "_lit.tga");
	}

	// The restart button, confirmed: back on the start screen.
	bool restart() {
		const ArchivePicture* box = m_pictures.get("restart_areyousure.jpg");
		const ArchivePicture* ok = m_pictures.get("restart_areyousure_OK.tga");
		if (!box || !ok || !clickPictureCentre("icon_restart.tga", 470, 419)) {
			return fail("restart-button");
		}
		const int x = (640 - box->width) / 2;
		const int y = (480 - box->height) / 2;
		if (!dialog("restart_areyousure.jpg", x, y, 20000)) {
			return fail("no-restart-question");
		}
		if (!m_session->click(x + (box->width - ok->width) / 4 + ok->width / 2,
							  y + box->height - (ok->height * 3) / 2 + ok->height / 2) ||
			!arena("info_start.jpg", 20000)) {
			return fail("restart-not-confirmed");
		}
		return true;
	}

	// Time runs out: the game-over screen, its Continue button once it shows,
	// the name entry (the pre-filled login name erased, a fixed name typed)
	// and the high-score table closed with OK.
	bool gameOverWithName(const std::string& name, int timeoutMs) {
		if (!dialog("gameover.jpg", kDialogX, kDialogY, timeoutMs)) {
			return fail("no-game-over");
		}
		if (!shows("icon_continue.tga", kDialogX + 101, kDialogY + 293, 20000) ||
			!clickPictureCentre("icon_continue.tga", kDialogX + 101, kDialogY + 293)) {
			return fail("no-continue");
		}
		if (!dialog("entername.jpg", kDialogX, kDialogY, 20000)) {
			return fail("no-name-entry");
		}
		// Longer than any login name the line shows (16 characters).
		for (int i = 0; i < 20; ++i) {
			if (!m_session->key("BackSpace")) {
				return fail("backspace");
			}
		}
		for (char c : name) {
			const std::string key =
					(c >= 'A' && c <= 'Z') ? "shift+" + std::string(1, char(c - 'A' + 'a')) : std::string(1, c);
			if (!m_session->key(key)) {
				return fail("name-key");
			}
		}
		// Once the table shows, its dialog takes the click.
		if (!m_session->key("Return") || !dialog("highscores.jpg", kDialogX, kDialogY, 20000)) {
			return fail("no-high-scores");
		}
		if (!clickPictureCentre("highscores_ok.tga", kDialogX + 290, kDialogY + 378) ||
			!arena("info_start.jpg", 20000)) {
			return fail("high-scores-not-closed");
		}
		return true;
	}

	// The exit button; the program ends by itself.
	bool exitGame() {
		if (!m_session->click(kExitButton.x, kExitButton.y) || !m_session->process().waitForExit(20000)) {
			return fail("no-exit");
		}
		return m_session->process().exitStatus() == 0 || fail("exit-status");
	}

	std::string journal() const { return readWholeFile(m_session->folder() + "/journal.bin"); }
	std::string settings() const { return readWholeFile(m_session->settingsFile()); }

private:
	VirtualDisplay               m_display;
	ArchivePictures              m_pictures;
	std::unique_ptr<GameSession> m_session;
	bool                         m_arrowKeys = false; // moves by arrow key, each naming where the candy goes
};

// Each game: from the start screen of an empty home to the exit button.
bool s_play(Recorder& r, const std::string& name) {
	if (name == "tutorial-level2") {
		// The tutorial, the hint screen, two bursts on level 2.
		return r.tutorial() && r.goOn("info_hint.jpg") && r.playBursts(2) && r.exitGame();
	}
	if (name == "start-level14") {
		// After the tutorial the options set the start level to 14; a
		// restart, a new game there (six kinds, black jelly beans), 20 s of
		// moves.
		return r.tutorial() && r.goOn("info_hint.jpg") && r.chooseStartLevel(14) && r.restart() &&
				r.goOn("info_start.jpg") && r.playBursts(1000, 20000) && r.exitGame();
	}
	if (name == "arrow-keys") {
		// After the tutorial the options make the arrow keys move the candy;
		// two bursts on level 2 made with the arrow keys, one cell a key.
		return r.tutorial() && r.goOn("info_hint.jpg") && r.arrowsMoveCandies() && r.playBursts(2) && r.exitGame();
	}
	if (name == "game-over") {
		// A game at start level 6 with a burst, then the time runs out:
		// game over, a name entered, the high-score table.
		return r.tutorial() && r.goOn("info_hint.jpg") && r.chooseStartLevel(6) && r.restart() &&
				r.goOn("info_start.jpg") && r.playBursts(1) && r.gameOverWithName("Tester", 120000) && r.exitGame();
	}
	fprintf(stderr, "record_journal: no game named %s (tutorial-level2, start-level14, arrow-keys, game-over)\n",
			name.c_str());
	return false;
}

} // namespace

int main(int argc, char** argv) {
	if (argc < 2 || argc > 3) {
		fprintf(stderr, "usage: record_journal tutorial-level2|start-level14|arrow-keys|game-over [folder]\n");
		return 2;
	}
	const std::string name = argv[1];
	Recorder          recorder;
	std::string       error;
	if (!recorder.setUp(error)) {
		fprintf(stderr, "record_journal: %s\n", error.c_str());
		return 1;
	}
	if (!s_play(recorder, name)) {
		return 1;
	}
	const std::string journal = recorder.journal();
	const std::string settings = recorder.settings();
	fprintf(stderr, "record_journal: %zu records; replaying\n", journal.size() / 44);
	const Outcome outcome = replayJournal(journal, "recorder");
	if (outcomeValue(outcome, "settings-file") != toHex(settings)) {
		fprintf(stderr, "record_journal: the replay left other settings than the game did:\nplayed:\n%s\nreplayed:\n%s",
				formatOutcome(describeSettings(settings), "").c_str(), formatOutcome(outcome, "").c_str());
		return 1;
	}
	const std::string journalPath =
			argc == 3 ? std::string(argv[2]) + "/" + name + ".journal.gz" : recordedJournalPath(name);
	const std::string outcomePath =
			argc == 3 ? std::string(argv[2]) + "/" + name + ".outcome" : recordedOutcomePath(name);
	if (argc == 3) {
		mkdir(argv[2], 0755);
	}
	if (!writeGzipFile(journalPath, journal)) {
		fprintf(stderr, "record_journal: cannot write %s\n", journalPath.c_str());
		return 1;
	}
	writeWholeFile(outcomePath,
				   formatOutcome(outcome,
								 "What " + name +
										 ".journal.gz comes to, played back from an empty home "
										 "(written by record_journal)"));
	printf("%s\n%s", journalPath.c_str(), formatOutcome(outcome, "").c_str());
	return 0;
}
