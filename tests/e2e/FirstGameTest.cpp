// A person's first game, through the X server: the tutorial with its
// prescribed clicks, the hint screen, level 2 played with moves read off the
// screen (clicks and one drag), the options dialog and the high-score table,
// then a pause. The settings, the journal and the sound output of that game
// are checked, and the journal, played back as a demo under a fresh home,
// must end in the same paused screen with the same settings bytes.
#include <chrono>
#include <csignal>

#include "game/Zorbin.h"
#include "tests/e2e/BoardMoves.h"
#include "tests/e2e/GameTest.h"
#include "tests/support/SoundDecode.h"
#include "tests/support/SoundSearch.h"

namespace {

const char* const kPrograms[] = { "tumblix", "tumblix-static" };

// The sound output: 16-bit stereo at 22050 frames a second.
const int kRate = 22050;
const int kFrameBytes = 4;

double secondsSince(std::chrono::steady_clock::time_point start) {
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class FirstGameTest : public GameTest, public ::testing::WithParamInterface<const char*> {
protected:
	std::string shotName(const std::string& what) const { return std::string(GetParam()) + "-" + what; }

	// The board once it has stood still for three reads in a row.
	bool readSteadyBoard(GameSession& game, ScreenBoard& out, int timeoutMs, const ScreenBoard* before = nullptr) {
		return readSteadyScreenBoard(game, m_pictures, out, timeoutMs, before);
	}

	// Clicks until the tutorial shows its next picture: a click during the
	// previous slide is not taken, and is simply made again.
	bool tutorialStep(GameSession& game, int column, int row, const char* nextPicture) {
		const ScreenPoint p = cellCentre(column, row);
		return game.clickUntil(
				p.x, p.y, [&](const X11Picture& s) { return showsPicture(s, 60, 355, m_pictures.get(nextPicture)); },
				60000);
	}

	// A slide from the blank's row or column that makes no line, other than
	// onto the cell (notX, notY); false when there is none.
	static bool quietSlide(const ScreenBoard& board, int notX, int notY, int& x, int& y, ScreenBoard& after) {
		for (int i = 0; i < 6; ++i) {
			const int candidates[2][2] = { { i, board.blankY }, { board.blankX, i } };
			for (const auto& c : candidates) {
				after = board;
				if ((c[0] != notX || c[1] != notY) && applyMove(after, c[0], c[1]) && !hasFullLine(after)) {
					x = c[0];
					y = c[1];
					return true;
				}
			}
		}
		return false;
	}

	// Two slides in one drag: a press on the first cell and, with the button
	// held, a move on to the second once the first slide is done. Neither
	// makes a line, so the board the drag leaves is known.
	void dragTwoSlides(GameSession& game) {
		ScreenBoard board, first, second;
		ASSERT_TRUE(readSteadyBoard(game, board, 20000))
				<< keepScreenshot(shotName("unreadable-board"), game.screenshot());
		int x = 0, y = 0, x2 = 0, y2 = 0;
		ASSERT_TRUE(quietSlide(board, -1, -1, x, y, first));
		ASSERT_TRUE(quietSlide(first, board.blankX, board.blankY, x2, y2, second));
		const ScreenPoint p = cellCentre(x, y), p2 = cellCentre(x2, y2);
		ScreenBoard       now;
		ASSERT_TRUE(game.press(p.x, p.y));
		ASSERT_TRUE(game.waitFor(
				[&](const X11Picture& s) { return readBoard(s, m_pictures, now) && sameScreenBoard(now, first); },
				30000))
				<< keepScreenshot(shotName("drag"), game.screenshot());
		ASSERT_TRUE(game.moveTo(p2.x, p2.y));
		ASSERT_TRUE(game.waitFor(
				[&](const X11Picture& s) { return readBoard(s, m_pictures, now) && sameScreenBoard(now, second); },
				30000))
				<< keepScreenshot(shotName("drag"), game.screenshot());
		ASSERT_TRUE(game.release());
	}

	// Clicks on moves read off the screen (the test player's choice) until
	// one makes a line, which bursts. One burst leaves two to go, so even a
	// line the refill makes by itself does not end the level.
	void playToABurst(GameSession& game) {
		for (int round = 0; round < 60; ++round) {
			ScreenBoard board;
			ASSERT_TRUE(readSteadyBoard(game, board, 20000))
					<< keepScreenshot(shotName("unreadable-board"), game.screenshot());
			int x = 0, y = 0;
			ASSERT_TRUE(nextMove(board, x, y));
			ScreenBoard moved = board;
			ASSERT_TRUE(applyMove(moved, x, y));
			const ScreenPoint p = cellCentre(x, y);
			ASSERT_TRUE(game.click(p.x, p.y));
			// The slide shows; a full line then bursts and the board refills.
			ScreenBoard after;
			ASSERT_TRUE(readSteadyBoard(game, after, 20000, &board))
					<< keepScreenshot(shotName("stuck"), game.screenshot());
			if (hasFullLine(moved)) {
				EXPECT_FALSE(sameScreenBoard(after, moved)) << "a full line stayed on the board";
				return;
			}
			EXPECT_TRUE(sameScreenBoard(after, moved)) << "the slide did not give the board the model expects";
		}
		FAIL() << "no line burst in 60 moves";
	}

	// Clicks the side-panel button, waits for the dialog's background and
	// closes it with its button at (buttonX, buttonY) of the dialog.
	void openAndClose(GameSession& game, const ScreenPoint& panelButton, const char* background, int dialogX,
					  int dialogY, const char* button, int buttonX, int buttonY, const char* keepAs) {
		const ArchivePicture  top = topRows(m_pictures.get(background), 60);
		const ArchivePicture* closing = m_pictures.get(button);
		ASSERT_NE(closing, nullptr) << button;
		ASSERT_TRUE(game.click(panelButton.x, panelButton.y));
		X11Picture shot;
		ASSERT_TRUE(game.waitFor([&](const X11Picture& s) { return showsPicture(s, dialogX, dialogY, &top); }, 20000,
								 &shot))
				<< background << " did not show; kept " << keepScreenshot(shotName("no-dialog"), shot);
		if (keepAs) {
			keepScreenshot(shotName(keepAs), shot);
		}
		ASSERT_TRUE(game.click(dialogX + buttonX + closing->width / 2, dialogY + buttonY + closing->height / 2));
		ScreenBoard board;
		ASSERT_TRUE(readSteadyBoard(game, board, 20000))
				<< background << " did not close; kept " << keepScreenshot(shotName("dialog-open"), game.screenshot());
	}

	// A sound of the archive in one channel: all of it, or maxFrames from startFrame on.
	std::vector<float> archiveSound(const char* name, long startFrame = 0, long maxFrames = -1) {
		std::vector<uint8_t> bytes;
		EXPECT_TRUE(m_pictures.readFile(name, bytes)) << name;
		const std::string  file(name);
		const DecodedSound sound =
				file.substr(file.size() - 4) == ".wav" ? decodeWav16(bytes) : decodeOgg(bytes, startFrame, maxFrames);
		EXPECT_TRUE(sound.ok && sound.rate == kRate) << name << " does not decode to " << kRate << " Hz";
		std::vector<float> mono = monoSamples(sound.pcm, sound.channels);
		if (maxFrames >= 0 && mono.size() > size_t(maxFrames)) {
			mono.resize(size_t(maxFrames));
		}
		return mono;
	}

	// The disk driver's output: the theme and at least one burst are in it,
	// each at its volume, a sound the game never played is not, and it is as
	// long as the time the game played.
	void checkSoundOutput(const std::string& path, double secondsPlayed) {
		const std::string    raw = readWholeFile(path);
		std::vector<int16_t> samples(raw.size() / 2);
		for (size_t i = 0; i < samples.size(); ++i) {
			samples[i] = int16_t(uint16_t(uint8_t(raw[2 * i])) | uint16_t(uint8_t(raw[2 * i + 1])) << 8);
		}
		// The disk driver writes about in real time, from the moment the
		// device opens to the signal; its last block may not have reached the file.
		const double seconds = double(raw.size()) / (kRate * kFrameBytes);
		EXPECT_GT(seconds, 0.5 * secondsPlayed) << "sound for " << seconds << " s of " << secondsPlayed << " s played";
		EXPECT_LT(seconds, 1.2 * secondsPlayed) << "sound for " << seconds << " s of " << secondsPlayed << " s played";

		// A second of the theme from where it loops back to: it plays three
		// seconds after the start screen comes up, and again at every loop.
		const std::vector<float> theme = archiveSound("theme.ogg", Zorbin::THEME_LOOP_START, kRate);
		const std::vector<float> burst = archiveSound("burst.wav");
		const std::vector<float> neverPlayed = archiveSound("gameover.ogg", 0, kRate);
		const SoundSearch        search(monoSamples(samples, 2),
										std::max(theme.size(), std::max(burst.size(), neverPlayed.size())));
		const SoundMatch         music = search.find(theme);
		const SoundMatch         bang = search.find(burst);
		const SoundMatch         none = search.find(neverPlayed);
		// The music plays at a quarter of its volume (63 of 256), a burst at
		// half (the tutorial's two, and the one of level 2).
		EXPECT_GT(music.score, 0.6) << "the theme is not in the sound output";
		EXPECT_NEAR(music.gain, 63.0 / 256, 0.05) << "the theme at frame " << music.frame;
		EXPECT_GT(bang.score, 0.5) << "no burst in the sound output";
		EXPECT_NEAR(bang.gain, 0.5, 0.15) << "the burst at frame " << bang.frame;
		EXPECT_LT(none.score, 0.3) << "the game-over sound found at frame " << none.frame;
	}
};

TEST_P(FirstGameTest, TutorialLevelTwoPauseAndItsReplay) {
	REQUIRE_PROGRAM(GetParam());
	GameSession&      live = newSession();
	const std::string audio = live.folder() + "/audio.raw";
	const auto        started = std::chrono::steady_clock::now();
	startToStartScreen(live, GetParam(), { "-journal" },
					   { "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audio, "SDL_DISKAUDIODELAY=46" });
	if (HasFatalFailure()) {
		return;
	}
	keepScreenshot(shotName("start-screen"), live.screenshot());

	// The tutorial: five prescribed cells, each shown by the hand.
	// Kept once the level's number has gone and the board shows: the
	// tutorial's top row is all oranges right of the blank.
	ASSERT_TRUE(live.click(kClickToStart.x, kClickToStart.y));
	X11Picture        shot;
	const ScreenPoint corner = cellCentre(5, 0);
	ASSERT_TRUE(live.waitFor(
			[&](const X11Picture& s) {
				return showsPicture(s, 60, 355, m_pictures.get("tutorial_1.jpg")) &&
						showsPicture(s, corner.x - 21, corner.y - 21, m_pictures.get("tile_orange.tga"),
									 m_pictures.get("arena.jpg"), 23, 17);
			},
			20000, &shot))
			<< keepScreenshot(shotName("no-tutorial"), shot);
	keepScreenshot(shotName("tutorial"), shot);
	const std::pair<int, int> prescribed[] = { { 1, 0 }, { 2, 0 }, { 3, 0 }, { 3, 1 }, { 0, 1 } };
	for (int step = 0; step < 5; ++step) {
		const std::string next = "tutorial_" + std::to_string(step + 2) + ".jpg";
		ASSERT_TRUE(tutorialStep(live, prescribed[step].first, prescribed[step].second, next.c_str()))
				<< "step " << step << "; kept " << keepScreenshot(shotName("tutorial-step"), live.screenshot());
	}

	// Level done, bonus, then the hint screen before level 2.
	ASSERT_TRUE(waitForArena(live, "info_hint.jpg", 30000, &shot)) << keepScreenshot(shotName("no-hint-screen"), shot);
	ASSERT_TRUE(live.click(kClickToStart.x, kClickToStart.y));
	dragTwoSlides(live);
	if (HasFatalFailure()) {
		return;
	}
	playToABurst(live);
	if (HasFatalFailure()) {
		return;
	}
	ScreenBoard board;
	ASSERT_TRUE(readSteadyBoard(live, board, 20000));
	keepScreenshot(shotName("level-2"), live.screenshot());

	// The options dialog, centred on the screen, and the high-score table,
	// each closed with its OK button.
	const ArchivePicture* options = m_pictures.get("options_dialog.jpg");
	ASSERT_NE(options, nullptr);
	openAndClose(live, kOptionsButton, "options_dialog.jpg", (640 - options->width) / 2, (480 - options->height) / 2,
				 "options_icon_ok.tga", 188, 384, "options");
	if (HasFatalFailure()) {
		return;
	}
	openAndClose(live, kHighScoresButton, "highscores.jpg", 23, 17, "highscores_ok.tga", 290, 378, nullptr);
	if (HasFatalFailure()) {
		return;
	}

	// Paused by the side panel, and stopped by a signal once the screen is
	// still: a quit would be journalled and end the replay early. SDL turns
	// SIGTERM and SIGINT into a quit, so the signal is SIGKILL.
	ASSERT_TRUE(live.click(kPauseButton.x, kPauseButton.y));
	ASSERT_TRUE(waitForArena(live, "pause.jpg", 20000));
	X11Picture paused;
	ASSERT_TRUE(live.waitStill(1000, 20000, &paused));
	keepScreenshot(shotName("paused"), paused);
	const double played = secondsSince(started);
	ASSERT_TRUE(live.process().sendSignal(SIGKILL));
	ASSERT_TRUE(live.process().waitForExit(20000));

	const std::string                  liveSettings = readWholeFile(live.settingsFile());
	std::map<std::string, std::string> settings;
	ASSERT_TRUE(parseSettings(liveSettings, settings)) << "no valid " << live.settingsFile();
	const std::pair<const char*, int32_t> expected[] = {
		{ "Did Tutorial", 1 },  { "Start Level", 1 },   { "Keyboard Moves Space", 1 }, { "Alarm Enabled", 1 },
		{ "Sound Enabled", 1 }, { "Music Enabled", 1 }, { "Fullscreen", 0 },
	};
	for (const auto& e : expected) {
		EXPECT_EQ(settingInt(settings, e.first), e.second) << e.first;
	}
	const std::string journal = readWholeFile(live.folder() + "/journal.bin");
	ASSERT_FALSE(journal.empty()) << "no journal.bin";
	EXPECT_EQ(journal.size() % 44, 0u);
	checkSoundOutput(audio, played);

	// The same game again, from its journal, under a fresh home.
	GameSession& replay = newSession();
	writeWholeFile(replay.folder() + "/first.dem", journal);
	ASSERT_TRUE(replay.start(InstalledGame::get().program(GetParam()), { "-demo", "first.dem" }));
	ASSERT_TRUE(replay.findWindow(kStartTimeoutMs)) << replay.lastError();
	X11Picture replayed;
	EXPECT_TRUE(replay.waitFor([&](const X11Picture& s) { return s == paused; }, 120000, &replayed))
			<< keepScreenshot(shotName("replay-differs"), replayed);
	ASSERT_TRUE(replay.waitStill(1000, 20000, &replayed))
			<< "running " << replay.process().running() << " status " << replay.process().exitStatus() << " signal "
			<< replay.process().termSignal() << "; kept " << keepScreenshot(shotName("replay-moving"), replayed) << "\n"
			<< replay.output();
	EXPECT_TRUE(replayed == paused) << keepScreenshot(shotName("replay-final"), replayed);
	ASSERT_TRUE(replay.process().sendSignal(SIGKILL));
	ASSERT_TRUE(replay.process().waitForExit(20000));
	EXPECT_EQ(readWholeFile(replay.settingsFile()), liveSettings);
}

INSTANTIATE_TEST_SUITE_P(Programs, FirstGameTest, ::testing::ValuesIn(kPrograms),
						 [](const ::testing::TestParamInfo<const char*>& info) {
							 return std::string(info.param) == "tumblix" ? "dynamic" : "static";
						 });

} // namespace
