// Message boxes: where the box and its buttons go, which answer each way of
// closing gives, the delayed OK on event time, and that every picture made
// is freed again.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/input/KeyCodes.h"
#include "ui/QVMessageDialog.h"
#include "tests/support/FrameworkHarness.h"
#include "tests/ui/QVDialogTestSupport.h"

namespace {

// A 300 x 200 question with 80 x 40 buttons; the lit pictures are of
// another colour.
std::vector<std::pair<std::string, std::string>> s_boxPictures() {
	return {
		{ "question.tga", tgaBytes(300, 200, 90, 40, 20) }, { "ok.tga", tgaBytes(80, 40, 0, 160, 0) },
		{ "ok_lit.tga", tgaBytes(80, 40, 0, 255, 0) },      { "cancel.tga", tgaBytes(80, 40, 0, 0, 160) },
		{ "cancel_lit.tga", tgaBytes(80, 40, 0, 0, 255) },
	};
}

class MessageBoxTest : public ::testing::Test {
protected:
	// Event time starts at the test clock, so the delay tests can count from env.clock.now().
	void SetUp() override {
		ASSERT_TRUE(game.start("+set qv_spriteCursor 0"));
		game.script.setClock(&env.clock);
		game.script.quitWhenDone = false;
		game.m_now = KyTime::fromTime64(env.clock.now());
	}
	void TearDown() override { game.stop(); }

	// Without Cancel both of its names are null, which leaves OK alone.
	int ask(int okDelayMs, bool withCancel) {
		return game.m_messageBox(-1, -1, okDelayMs, "question.tga", "ok.tga", "ok_lit.tga",
								 withCancel ? "cancel.tga" : nullptr, withCancel ? "cancel_lit.tga" : nullptr);
	}

	FrameworkTestEnv  env;
	FrameworkTestGame game{ env.writeArchive("box.orz", s_boxPictures()) };
};

// A 300 x 200 box centred on 640 x 480 starts at (170, 140); the 80 x 40 buttons sit 140 down, OK
// 55 in, a quarter of the 220 spare, Cancel as far from the right edge at 165; with Cancel it is
// default and focus, and alone OK is centred at 110, half the spare.
TEST_F(MessageBoxTest, CentredLayoutWithAndWithoutCancel) {
	{
		QVMessageDialog box;
		box.setup(game.m_pDisplayDevice, game.m_pFileSystem, -1, -1, 0, "question.tga", "ok.tga", "ok_lit.tga",
				  "cancel.tga", "cancel_lit.tga");
		EXPECT_EQ(box.getBounds(), HRect(170, 140, 470, 340));
		EXPECT_EQ(*box.getOkButton().getRect(), HRect(170 + 55, 280, 170 + 55 + 80, 320));
		EXPECT_EQ(*box.getCancelButton().getRect(), HRect(170 + 165, 280, 170 + 165 + 80, 320));
		EXPECT_EQ(box.getDefaultItem(), &box.getCancelButton());
		EXPECT_EQ(box.getFocus(), &box.getCancelButton());
		EXPECT_STREQ(box.getOkButton().getName(), "Are you sure, ok");
		EXPECT_STREQ(box.getCancelButton().getName(), "Are you sure, cancel");
		// The sprites and items go before the box leaves its scope.
		box.unloadSprites();
		box.removeAllItems();
	}
	{
		QVMessageDialog box;
		box.setup(game.m_pDisplayDevice, game.m_pFileSystem, 20, 30, 0, "question.tga", "ok.tga", nullptr, nullptr,
				  nullptr);
		EXPECT_EQ(box.getBounds(), HRect(20, 30, 320, 230));
		EXPECT_EQ(*box.getOkButton().getRect(), HRect(20 + 110, 30 + 140, 20 + 190, 30 + 180));
		EXPECT_EQ(box.getDefaultItem(), &box.getOkButton());
		EXPECT_EQ(box.getFocus(), &box.getOkButton());
		EXPECT_EQ(box.getFirstItem()->getNext(), nullptr) << "no Cancel button";
		box.unloadSprites();
		box.removeAllItems();
	}
}

struct AnswerCase {
	const char*         name;
	bool                withCancel;
	std::vector<HEvent> burst;
	int                 answer;
};

// OK covers x 225 to 305 and Cancel 335 to 415, both y 280 to 320, so (260, 300) and (370, 300)
// hit them and (100, 100) hits nothing; only a quit answers MBR_CLOSED.
const AnswerCase kAnswers[] = {
	{ "EnterChoosesCancel", true, { keyDown(KC_RETURN, 13) }, MBR_NONE },
	{ "EnterChoosesOkWithoutCancel", false, { keyDown(KC_RETURN, 13) }, MBR_OK },
	{ "ClickOnOk", true, { mouseButton(true, 260, 300) }, MBR_OK },
	{ "ClickOnCancel", true, { mouseButton(true, 370, 300) }, MBR_NONE },
	{ "WindowClosed", true, { systemEvent(ET_QUIT) }, MBR_CLOSED },
	{ "ClickBesideThenWindowClosed", false, { mouseButton(true, 100, 100), systemEvent(ET_QUIT) }, MBR_CLOSED },
};

class MessageBoxAnswerTest : public MessageBoxTest, public ::testing::WithParamInterface<AnswerCase> {};

// Each run loads three pictures, five with Cancel, and frees as many as it made, whichever way it
// ends.
TEST_P(MessageBoxAnswerTest, AnswerAndEveryPictureFreed) {
	const AnswerCase& c = GetParam();
	game.script.add(c.burst);
	RecordingDisplayDevice* display = game.display();
	const int               creates = display->surfaceCreates;
	const int               destroys = display->surfaceDestroys;
	EXPECT_EQ(ask(0, c.withCancel), c.answer);
	EXPECT_EQ(display->surfaceCreates - creates, c.withCancel ? 5 : 3);
	EXPECT_EQ(display->surfaceDestroys - destroys, display->surfaceCreates - creates);
	EXPECT_TRUE(game.events.empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, MessageBoxAnswerTest, ::testing::ValuesIn(kAnswers),
						 [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// The first click at 1500 ms comes before the 2000 ms delay and is ignored, the empty pass at 2100
// lets time pass it, and the click at 2600 answers OK; an event time of 2600 at the end shows the
// first click did not close the box.
TEST_F(MessageBoxTest, DelayedOkIgnoresClicksUntilTheDelayIsOver) {
	const uint64_t opened = env.clock.now();
	game.script.add({ mouseButton(true, 260, 300) }, int64_t(opened + 1500));
	game.script.add({}, int64_t(opened + 2100)); // time passes without input
	game.script.add({ mouseButton(true, 260, 300) }, int64_t(opened + 2600));
	EXPECT_EQ(ask(2000, true), MBR_OK);
	EXPECT_EQ(game.m_now.getTime64(), opened + 2600) << "the click at 1500 ms did nothing";
}

// With a negative delay OK is never usable: the click at (300, 300) on it and Enter, whose default
// is OK when there is no Cancel, both do nothing until the quit.
TEST_F(MessageBoxTest, NegativeDelayKeepsOkOff) {
	game.script.add({ mouseButton(true, 300, 300) }, int64_t(env.clock.now() + 50000));
	game.script.add({ keyDown(KC_RETURN, 13) });
	game.script.add({ systemEvent(ET_QUIT) });
	EXPECT_EQ(ask(-1, false), MBR_CLOSED) << "neither the click nor Enter reached OK";
}

TEST_F(MessageBoxTest, DelayedOkAppearsWhenItBecomesUsable) {
	RecordingDisplayDevice*                display = game.display();
	const uint64_t                         opened = env.clock.now();
	std::vector<std::pair<uint64_t, bool>> okShown; // event time, OK drawn
	ScreenProbe                            probe;
	// Each pass is probed after it is presented: up to 2000 ms OK is not drawn, so its pixel
	// matches the question above it, and by the last pass it is.
	probe.look = [&]() {
		// (230, 285) lies on OK, (230, 275) just above it on the question.
		okShown.emplace_back(game.m_now.getTime64(), display->pixel(230, 285) != display->pixel(230, 275));
	};
	game.m_eventQueue.addEventSource(&probe);
	game.script.add({}, int64_t(opened + 10));
	game.script.add({}, int64_t(opened + 2500));
	game.script.add({});
	game.script.add({ keyDown(KC_RETURN, 13) });
	EXPECT_EQ(ask(2000, true), MBR_NONE);
	game.m_eventQueue.removeEventSource(&probe);

	int early = 0;
	for (const auto& s : okShown) {
		if (s.first <= opened + 2000) {
			++early;
			EXPECT_FALSE(s.second) << "OK is hidden at " << s.first - opened << " ms";
		}
	}
	ASSERT_GT(early, 0);
	EXPECT_TRUE(okShown.back().second) << "and shown at the end";
}

// Without a question or an OK name no dialog runs and no surface is made, and the answer is
// MBR_NONE.
TEST_F(MessageBoxTest, MissingNameShowsNothingAndIsNoYes) {
	game.script.add({ keyDown(KC_RETURN, 13) });
	RecordingDisplayDevice* display = game.display();
	const int               creates = display->surfaceCreates;
	EXPECT_EQ(game.m_messageBox(-1, -1, 0, nullptr, "ok.tga", nullptr, nullptr, nullptr), MBR_NONE);
	EXPECT_EQ(game.m_messageBox(-1, -1, 0, "question.tga", nullptr, nullptr, "cancel.tga", nullptr), MBR_NONE);
	EXPECT_EQ(game.script.polls, 0) << "no dialog ran";
	EXPECT_EQ(display->surfaceCreates, creates);
}

// The lit OK and both Cancel pictures fail to load, so only the question and OK make surfaces,
// both freed; Enter still picks the empty Cancel.
TEST_F(MessageBoxTest, MissingPicturesAreFreedAlikeAndTheBoxStillAnswers) {
	game.script.add({ keyDown(KC_RETURN, 13) });
	RecordingDisplayDevice* display = game.display();
	const int               creates = display->surfaceCreates;
	const int               destroys = display->surfaceDestroys;
	EXPECT_EQ(game.m_messageBox(-1, -1, 0, "question.tga", "ok.tga", "nope_lit.tga", "nope.tga", "nope2.tga"), MBR_NONE)
			<< "a Cancel button of size 0 is still the default";
	EXPECT_EQ(display->surfaceCreates - creates, 2);
	EXPECT_EQ(display->surfaceDestroys - destroys, 2);
}

} // namespace
