// The side-panel buttons of the started game: a press at each button's place
// in a table of game states, with and without the tutorial done, paused or
// not, links on or off; what is consumed, and what each press does.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/KeyCodes.h"
#include "ui/QVControlDelegate.h"
#include "ui/UIControl.h"
#include "game/ZBControls.h"
#include "tests/game/DialogTestSupport.h"
#include "tests/game/StartupFixture.h"
#include "tests/support/FrameworkHarness.h"

namespace {

enum Button { CLICK_TO_START, PAUSE_RESUME, RESTART, OPTIONS, HIGH_SCORES, EXIT, LOGO };

struct ButtonPlace {
	const char* name;
	int         x, y; // a point inside the button
};

// Top-left corners (114, 388), (452, 315), (470, 419), (473, 347),
// (451, 375), (504, 445), (1, 443), each plus a few pixels.
const ButtonPlace kButtons[] = {
	{ "ClickToStart", 150, 400 }, { "PauseResume", 470, 325 }, { "Restart", 500, 425 }, { "Options", 500, 355 },
	{ "HighScores", 480, 390 },   { "Exit", 520, 455 },        { "Logo", 20, 455 },
};

const int kStates[] = { GS_PLAYING, GS_TIME_BONUS, GS_INFO_START, GS_INFO_HINT, GS_QUIT };

struct Situation {
	Button b;
	int    state;
	bool   didTutorial;
	bool   paused;
	bool   linksDisabled;
};

// When each button acts, as the game's buttons are described to players.
bool s_acts(const Situation& s) {
	const bool boardInPlay = s.state <= GS_REFILLING || s.state == GS_QUIT;
	switch (s.b) {
		case CLICK_TO_START: return s.state >= GS_INFO_START && s.state <= GS_INFO_BLUE;
		case PAUSE_RESUME: return s.didTutorial && (s.paused || boardInPlay);
		case RESTART: return s.didTutorial && s.state != GS_INFO_START;
		case OPTIONS:
		case HIGH_SCORES: return s.didTutorial;
		case EXIT: return true;
		case LOGO: return !s.linksDisabled;
	}
	return false;
}

std::string s_name(const Situation& s) {
	return std::string(kButtons[s.b].name) + "_State" + std::to_string(s.state) + (s.didTutorial ? "_Tut" : "_NoTut") +
			(s.paused ? "_Paused" : "") + (s.linksDisabled ? "_NoLinks" : "");
}

std::vector<Situation> s_situations() {
	std::vector<Situation> all;
	for (int b = CLICK_TO_START; b <= LOGO; ++b) {
		for (int state : kStates) {
			for (int flags = 0; flags < 8; ++flags) {
				all.push_back({ Button(b), state, (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0 });
			}
		}
	}
	return all;
}

// The game's controls, front of the manager's list first.
std::vector<UIControl*> s_controls(Zorbin& game) {
	std::vector<UIControl*> controls;
	HObjectList*            list = game.m_uiManager.getControls();
	for (HObjectListNode* n = list ? list->getHead() : nullptr; n != nullptr; n = n->getNext()) {
		controls.push_back(static_cast<UIControl*>(n->getObject()));
	}
	return controls;
}

UIControl* s_controlAt(Zorbin& game, int x, int y) {
	for (UIControl* c : s_controls(game)) {
		if (c->getRect()->containsPoint(x, y)) {
			return c;
		}
	}
	return nullptr;
}

int s_infoSprite(int state) {
	return state == GS_INFO_START ? SPR_INFO_START : SPR_INFO_HINT;
}

// The game set up for one situation; a level of ten seconds is under way
// unless the start screen is up.
void s_setUp(Zorbin& game, const Situation& s) {
	dialogReset(game, s.didTutorial);
	game.m_state = s.state;
	game.m_timeLeft = 10;
	game.m_dragging = true;
	if (s.state == GS_INFO_START || s.state == GS_INFO_HINT) {
		if (!game.m_sprites[s_infoSprite(s.state)].isLoaded()) {
			game.m_loadSprite(s_infoSprite(s.state));
		}
	}
	if (s.paused) {
		game.m_setPaused(true);
	}
	game.m_linksDisabled = s.linksDisabled;
	game.m_bLinksDisabled = s.linksDisabled;
}

class PanelPress : public ::testing::TestWithParam<Situation> {};

} // namespace

TEST_P(PanelPress, ConsumedExactlyWhenItActsWithItsEffect) {
	const Situation& s = GetParam();
	DRAW_GAME_OR_SKIP(game);
	s_setUp(game, s);
	LinkRecorder links;
	LinkRecorder::urls().clear();
	const bool acts = s_acts(s);
	const bool wasPaused = game.m_bPaused;
	const int  pauseCount = game.m_getPauseCount();

	int        dialogs = 0;
	bool       consumed = false, pressedAfterPress = false;
	UIControl* captureAfterPress = nullptr;
	{
		// Whatever the press opens is closed with the window's close.
		DemoPlayer player(game, { demoStamp(100), demoQuit(200), demoStamp(300), demoQuit(400) });
		player.onPoll = [&](Zorbin&, int) { dialogs = std::max(dialogs, int(runningDialogs().size())); };
		HEvent press = demoClick(0, kButtons[s.b].x, kButtons[s.b].y);
		consumed = game.m_handleSystemEvent(&press);
		captureAfterPress = game.m_uiManager.getCapture();
		UIControl* button = s_controlAt(game, kButtons[s.b].x, kButtons[s.b].y);
		pressedAfterPress = button != nullptr && button->isPressed();
		HEvent release = demoAt(1, mouseButton(false, kButtons[s.b].x, kButtons[s.b].y));
		game.m_handleSystemEvent(&release);
	}

	EXPECT_EQ(consumed, acts);
	// Restart asks only during a level, while paused or on an info screen
	// between levels.
	const bool asksRestart = s.state == GS_PLAYING || s.paused || s.state == GS_INFO_HINT;
	const bool opensDialog = acts && (s.b == OPTIONS || s.b == HIGH_SCORES || (s.b == RESTART && asksRestart));
	EXPECT_EQ(dialogs > 0, opensDialog) << "a dialog ran";
	EXPECT_EQ(LinkRecorder::urls().size(), size_t(acts && s.b == LOGO ? 1 : 0)) << "links opened";
	// A panel action ends a drag on the board; the first two buttons and a
	// press that does nothing leave it, except restart's.
	const bool dropsDrag = (acts && s.b >= RESTART) || s.b == RESTART;
	EXPECT_EQ(game.m_dragging, !dropsDrag);

	switch (s.b) {
		case CLICK_TO_START:
			if (acts) {
				EXPECT_EQ(game.m_state, GS_LEVEL_INTRO);
				EXPECT_EQ(game.m_animLeft, 1000);
				EXPECT_EQ(game.m_animLength, 1000);
				EXPECT_FALSE(game.m_sprites[s_infoSprite(s.state)].isLoaded()) << "info picture released";
			} else {
				EXPECT_EQ(game.m_state, s.state);
			}
			break;
		case PAUSE_RESUME:
			EXPECT_EQ(game.m_bPaused, acts ? !wasPaused : wasPaused);
			EXPECT_EQ(game.m_getPauseCount(), game.m_bPaused ? 1 : 0);
			break;
		case EXIT:
			EXPECT_EQ(game.m_state, GS_QUIT);
			EXPECT_FALSE(game.m_bPaused);
			EXPECT_EQ(game.m_getPauseCount(), 0) << "resumed before quitting";
			break;
		case RESTART:
			if (opensDialog) {
				// The question closed with the window counts as yes: back to
				// the start screen, the pause over.
				EXPECT_EQ(game.m_state, GS_INFO_START);
				EXPECT_FALSE(game.m_bPaused);
				EXPECT_EQ(game.m_getPauseCount(), 0);
			} else {
				EXPECT_EQ(game.m_state, s.state);
				EXPECT_EQ(game.m_getPauseCount(), pauseCount);
			}
			break;
		case OPTIONS:
		case HIGH_SCORES:
		case LOGO:
			EXPECT_EQ(game.m_bPaused, wasPaused);
			EXPECT_EQ(game.m_getPauseCount(), pauseCount) << "the dialog's pause ended with it";
			break;
	}
	// The dialog ate the release: the button it opened from must not stay
	// pressed and keep the mouse.
	if (opensDialog) {
		EXPECT_EQ(captureAfterPress, nullptr);
		EXPECT_FALSE(pressedAfterPress);
	}
	EXPECT_EQ(game.m_uiManager.getCapture(), nullptr);
	game.m_setPaused(false);
}

INSTANTIATE_TEST_SUITE_P(Table, PanelPress, ::testing::ValuesIn(s_situations()),
						 [](const ::testing::TestParamInfo<Situation>& info) { return s_name(info.param); });

namespace {

struct IconCase {
	const char* label;
	int         state;
	bool        paused;
	bool        lookedPaused; // the look before: resume pictures
	bool        looksPaused;  // the look after any event
};

const IconCase kIconCases[] = {
	{ "PlayingShowsPause", GS_PLAYING, false, true, false },
	{ "BurstingShowsPause", GS_BURSTING, false, true, false },
	{ "QuittingShowsPause", GS_QUIT, false, true, false },
	{ "PausedShowsResume", GS_PLAYING, true, false, true },
	{ "PausedOnTheBonusShowsResume", GS_TIME_BONUS, true, false, true },
	{ "BonusKeepsPause", GS_TIME_BONUS, false, false, false },
	{ "BonusKeepsResume", GS_TIME_BONUS, false, true, true },
	{ "IntroKeepsResume", GS_LEVEL_INTRO, false, true, true },
	{ "StartScreenKeepsPause", GS_INFO_START, false, false, false },
};

class PanelIconRule : public ::testing::TestWithParam<IconCase> {};

} // namespace

TEST_P(PanelIconRule, PauseButtonPicturesFollowTheGame) {
	const IconCase& c = GetParam();
	DRAW_GAME_OR_SKIP(game);
	dialogReset(game);
	UIControl* control = s_controlAt(game, kButtons[PAUSE_RESUME].x, kButtons[PAUSE_RESUME].y);
	ASSERT_NE(dynamic_cast<ZBPauseResumeControl*>(control), nullptr);
	auto*     delegate = static_cast<QVControlDelegate*>(control->getDelegate());
	QVSprite *pause = &game.m_sprites[SPR_ICON_PAUSE], *pauseLit = &game.m_sprites[SPR_ICON_PAUSE_LIT];
	QVSprite *resume = &game.m_sprites[SPR_ICON_RESUME], *resumeLit = &game.m_sprites[SPR_ICON_RESUME_LIT];
	if (c.lookedPaused) {
		delegate->setSprites(resume, resumeLit, nullptr, resumeLit);
	} else {
		delegate->setSprites(pause, pauseLit, nullptr, pauseLit);
	}
	game.m_state = c.state;
	game.m_bPaused = c.paused;
	HEvent move = demoAt(0, mouseMove(10, 10));
	game.m_handleSystemEvent(&move);
	EXPECT_EQ(delegate->getNormalSprite(), c.looksPaused ? resume : pause);
	EXPECT_EQ(delegate->getLitSprite(), c.looksPaused ? resumeLit : pauseLit);
	EXPECT_EQ(delegate->getPressedSprite(), c.looksPaused ? resumeLit : pauseLit);
	EXPECT_EQ(delegate->getDisabledSprite(), nullptr);
	game.m_bPaused = false;
}

INSTANTIATE_TEST_SUITE_P(Looks, PanelIconRule, ::testing::ValuesIn(kIconCases),
						 [](const ::testing::TestParamInfo<IconCase>& info) { return info.param.label; });

// The pause press itself swaps the pictures at once, both ways.
TEST(PanelControls, PausePressShowsResumeAndResumeShowsPause) {
	DRAW_GAME_OR_SKIP(game);
	dialogReset(game);
	game.m_state = GS_PLAYING;
	UIControl* control = s_controlAt(game, kButtons[PAUSE_RESUME].x, kButtons[PAUSE_RESUME].y);
	ASSERT_NE(control, nullptr);
	auto* delegate = static_cast<QVControlDelegate*>(control->getDelegate());
	for (bool paused : { true, false }) {
		HEvent press = demoClick(0, kButtons[PAUSE_RESUME].x, kButtons[PAUSE_RESUME].y);
		EXPECT_TRUE(game.m_handleSystemEvent(&press));
		HEvent release = demoAt(1, mouseButton(false, kButtons[PAUSE_RESUME].x, kButtons[PAUSE_RESUME].y));
		game.m_handleSystemEvent(&release);
		EXPECT_EQ(game.m_bPaused, paused);
		EXPECT_EQ(delegate->getNormalSprite(), &game.m_sprites[paused ? SPR_ICON_RESUME : SPR_ICON_PAUSE]);
	}
	EXPECT_EQ(game.m_getPauseCount(), 0);
}

// Made newest first: events reach the logo first and click-to-start last;
// without the partner logo in the archive there is no partner button.
TEST(PanelControls, ControlsInTheManagersOrderWithoutAPartnerButton) {
	DRAW_GAME_OR_SKIP(game);
	ASSERT_FALSE(game.m_sprites[SPR_PARTNER_LOGO].isLoaded());
	const std::vector<UIControl*> controls = s_controls(game);
	ASSERT_EQ(controls.size(), 7u);
	EXPECT_NE(dynamic_cast<ZBLogoControl*>(controls[0]), nullptr);
	EXPECT_NE(dynamic_cast<ZBExitControl*>(controls[1]), nullptr);
	EXPECT_NE(dynamic_cast<ZBHighScoresControl*>(controls[2]), nullptr);
	EXPECT_NE(dynamic_cast<ZBOptionsControl*>(controls[3]), nullptr);
	EXPECT_NE(dynamic_cast<ZBRestartControl*>(controls[4]), nullptr);
	EXPECT_NE(dynamic_cast<ZBPauseResumeControl*>(controls[5]), nullptr);
	EXPECT_NE(dynamic_cast<ZBClickToStartControl*>(controls[6]), nullptr);
	const int corners[7][2] = { { 1, 443 },   { 504, 445 }, { 451, 375 }, { 473, 347 },
								{ 470, 419 }, { 452, 315 }, { 114, 388 } };
	for (int i = 0; i < 7; ++i) {
		EXPECT_EQ(controls[i]->getRect()->x1, corners[i][0]) << i;
		EXPECT_EQ(controls[i]->getRect()->y1, corners[i][1]) << i;
		EXPECT_TRUE(controls[i]->isEnabled());
		EXPECT_TRUE(controls[i]->isVisible());
	}
}

namespace {

struct DrawCase {
	const char* label;
	Button      b;
	int         state;
	bool        didTutorial;
	bool        paused;
	bool        drawn;
};

const DrawCase kDrawCases[] = {
	{ "ClickToStartOnTheStartScreen", CLICK_TO_START, GS_INFO_START, false, false, true },
	{ "ClickToStartHiddenWhilePaused", CLICK_TO_START, GS_INFO_HINT, true, true, false },
	{ "ClickToStartHiddenInPlay", CLICK_TO_START, GS_PLAYING, true, false, false },
	{ "PauseAfterTheTutorial", PAUSE_RESUME, GS_PLAYING, true, false, true },
	{ "PauseHiddenInTheTutorial", PAUSE_RESUME, GS_PLAYING, false, false, false },
	{ "RestartInPlay", RESTART, GS_PLAYING, true, false, true },
	{ "RestartHiddenOnTheStartScreen", RESTART, GS_INFO_START, true, false, false },
	{ "RestartHiddenInTheTutorial", RESTART, GS_PLAYING, false, false, false },
	{ "OptionsAfterTheTutorial", OPTIONS, GS_INFO_START, true, false, true },
	{ "OptionsHiddenInTheTutorial", OPTIONS, GS_PLAYING, false, false, false },
	{ "HighScoresHiddenInTheTutorial", HIGH_SCORES, GS_PLAYING, false, false, false },
	{ "ExitAlways", EXIT, GS_PLAYING, false, true, true },
	{ "LogoAlways", LOGO, GS_INFO_HINT, false, true, true },
};

class PanelDrawing : public ::testing::TestWithParam<DrawCase> {};

} // namespace

// With the pointer on the button, a repaint shows its lit picture exactly
// when it is to be drawn.
TEST_P(PanelDrawing, ButtonDrawnOnlyWhenItsConditionHolds) {
	const DrawCase& c = GetParam();
	DRAW_GAME_OR_SKIP(game);
	dialogReset(game, c.didTutorial);
	game.m_state = c.state;
	game.m_bPaused = c.paused;
	const ButtonPlace& at = kButtons[c.b];
	HEvent             move = demoAt(0, mouseMove(at.x, at.y));
	game.m_handleSystemEvent(&move);
	UIControl* control = s_controlAt(game, at.x, at.y);
	ASSERT_NE(control, nullptr);
	ASSERT_TRUE(control->isHighlighted());
	QVSprite* lit = static_cast<QVControlDelegate*>(control->getDelegate())->getLitSprite();
	ASSERT_NE(lit, nullptr);
	drawRepaintAll(game);
	EXPECT_EQ(
			bool(drawShowsSpriteAt(game, *lit, control->getRect()->x1, control->getRect()->y1, HRect(0, 0, 640, 480))),
			c.drawn);
	HEvent away = demoAt(1, mouseMove(620, 10));
	game.m_handleSystemEvent(&away);
	game.m_bPaused = false;
}

INSTANTIATE_TEST_SUITE_P(Conditions, PanelDrawing, ::testing::ValuesIn(kDrawCases),
						 [](const ::testing::TestParamInfo<DrawCase>& info) { return info.param.label; });

// The links go through the launch seam; full screen is left first, since
// a browser cannot come up over it.
TEST(PanelControls, LogoWithOnlyTheMakerLinkDisabledLeavesFullScreenAndOpensNothing) {
	DRAW_GAME_OR_SKIP(game);
	dialogReset(game);
	game.toggleFullscreen();
	ASSERT_EQ(game.m_settings.m_fullscreen, 1);
	game.m_bMakerLinkDisabled = true;
	LinkRecorder links;
	LinkRecorder::urls().clear();
	HEvent press = demoClick(0, kButtons[LOGO].x, kButtons[LOGO].y);
	EXPECT_TRUE(game.m_handleSystemEvent(&press));
	EXPECT_EQ(game.m_settings.m_fullscreen, 0);
	EXPECT_TRUE(LinkRecorder::urls().empty());
	game.m_bMakerLinkDisabled = false;
	game.m_uiManager.setCapture(nullptr);
}

TEST(PanelControls, LogoOpensTheMakersPage) {
	DRAW_GAME_OR_SKIP(game);
	dialogReset(game);
	LinkRecorder links;
	LinkRecorder::urls().clear();
	HEvent press = demoClick(0, kButtons[LOGO].x, kButtons[LOGO].y);
	EXPECT_TRUE(game.m_handleSystemEvent(&press));
	ASSERT_EQ(LinkRecorder::urls().size(), 1u);
	EXPECT_EQ(LinkRecorder::urls()[0], TX_COMPANY_URL);
	game.m_uiManager.setCapture(nullptr);
}

// The archive has no partner logo, so the partner button is made here by
// hand over the game's logo pictures, as the game would make it.
TEST(PanelControls, PartnerButtonOpensThePartnerPageUnlessLinksAreDisabled) {
	DRAW_GAME_OR_SKIP(game);
	for (bool disabled : { true, false }) {
		dialogReset(game);
		game.m_linksDisabled = disabled;
		auto*            delegate = new QVControlDelegate();
		ZBPartnerControl partner(delegate);
		partner.setPosition(252, 442);
		delegate->setSprites(&game.m_sprites[SPR_LOGO], &game.m_sprites[SPR_LOGO_LIT], nullptr,
							 &game.m_sprites[SPR_LOGO_LIT]);
		LinkRecorder links;
		LinkRecorder::urls().clear();
		HEvent press = demoClick(0, 260, 450);
		EXPECT_EQ(partner.handleEvent(press), !disabled);
		// The archive's config.txt names the page.
		const std::vector<uint8_t>& config = generatedMembers().at("config.txt");
		const std::string           text(config.begin(), config.end());
		const size_t                at = text.find("partnerURL=") + 11;
		const std::string           url = text.substr(at, text.find("\r\n", at) - at);
		EXPECT_EQ(LinkRecorder::urls(), disabled ? std::vector<std::string>{} : std::vector<std::string>{ url });
	}
}
