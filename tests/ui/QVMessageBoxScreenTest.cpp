// The restart question of the build's own archive over a painted test game,
// on a real X server: what the window shows is read back, compared with the
// frame buffer and the pictures, and written out as message_box.png.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/input/KeyCodes.h"
#include "ui/QVSprite.h"
#include "tests/support/FrameworkHarness.h"
#include "tests/ui/QVDialogTestSupport.h"
#include "tests/video/X11Screen.h"

namespace {

// Keeps the top 5, 6 and 5 bits of red, green and blue in the display's 5-6-5 layout, so white
// 0xFFFFFF becomes 0xFFFF and window pixels compare directly with the frame buffer.
uint16_t s_as565(uint32_t rgb) {
	return uint16_t(((rgb >> 19) & 31) << 11 | ((rgb >> 10) & 63) << 5 | ((rgb >> 3) & 31));
}

class MessageBoxScreenTest : public X11ScreenTest {
protected:
	FrameworkTestEnv env; // before SetUp, which then picks SDL's X11 driver
};

TEST_F(MessageBoxScreenTest, RestartQuestionOverThePaintedGame) {
	FrameworkTestGame game(std::string(TX_BINARY_DIR) + "/Resources/kerbon.orz");
	ASSERT_TRUE(game.start("+set qv_spriteCursor 0"));
	RecordingDisplayDevice* display = game.display();
	game.script.setClock(&env.clock);
	game.script.quitWhenDone = false;
	// The game is drawn and presented first, so the window shows the test pattern around the box.
	game.m_invalidateAll();
	game.m_drawFrame(false);
	game.m_presentFrame();

	QVSprite question;
	ASSERT_TRUE(question.load(display, game.m_pFileSystem, "restart_areyousure.jpg"));
	QVSprite ok;
	ASSERT_TRUE(ok.load(display, game.m_pFileSystem, "restart_areyousure_OK.tga"));
	// The question is centred on the 640 x 480 screen; a 300 x 200 picture would span (170, 140)
	// to (470, 340).
	const HRect box((640 - question.getWidth()) / 2, (480 - question.getHeight()) / 2, (640 + question.getWidth()) / 2,
					(480 + question.getHeight()) / 2);
	// The button row ends half a button height above the question's bottom and OK starts a quarter
	// of the spare width in, where the hover point aims; the row is left out of the comparison
	// since a lit button differs from the question.
	const int   rowY = box.y1 + question.getHeight() - ok.getHeight() * 3 / 2;
	const int   okX = box.x1 + (question.getWidth() - ok.getWidth()) / 4;
	const HRect buttonRow(box.x1, rowY, box.x2, rowY + ok.getHeight());

	X11Picture            shown;
	std::vector<uint16_t> frame;
	ScreenProbe           probe;
	probe.look = [&]() {
		// The screen is read once, when only the Enter burst is still pending, so the window and
		// the frame buffer are taken after the same presented pass.
		if (shown.pixels.empty() && game.script.pending() == 1) {
			shown = readWindow();
			for (int y = 0; y < 480; ++y) {
				for (int x = 0; x < 640; ++x) {
					frame.push_back(display->pixel(x, y));
				}
			}
		}
	};
	game.m_eventQueue.addEventSource(&probe);
	game.script.add({ mouseMove(okX + ok.getWidth() / 2, rowY + ok.getHeight() / 2) }); // OK lights up
	game.script.add({});
	game.script.add({ keyDown(KC_RETURN, 13) });
	// Enter picks Cancel, the default, which answers MBR_NONE.
	EXPECT_EQ(game.m_messageBox(-1, -1, 0, "restart_areyousure.jpg", "restart_areyousure_OK.tga",
								"restart_areyousure_OK_lit.tga", "restart_areyousure_CANCEL.tga",
								"restart_areyousure_CANCEL_lit.tga"),
			  MBR_NONE);
	game.m_eventQueue.removeEventSource(&probe);

	ASSERT_EQ(shown.width, 640);
	ASSERT_EQ(shown.height, 480);
	int notPresented = 0, gameWrong = 0, questionWrong = 0;
	for (int y = 0; y < 480; ++y) {
		for (int x = 0; x < 640; ++x) {
			const uint16_t onScreen = s_as565(shown.at(x, y));
			notPresented += onScreen != frame[size_t(y) * 640 + size_t(x)];
			const bool inBox = x >= box.x1 && x < box.x2 && y >= box.y1 && y < box.y2;
			const bool inRow = y >= buttonRow.y1 && y < buttonRow.y2;
			// Outside the box the window must show the game pattern; inside it and off the button
			// row, the question picture at the box-relative place.
			if (!inBox) {
				gameWrong += onScreen != FrameworkTestGame::patternAt(x, y);
			} else if (!inRow) {
				const H2DMemorySurface* s = static_cast<const H2DMemorySurface*>(question.getSurface());
				const uint16_t          want = reinterpret_cast<const uint16_t*>(
                        reinterpret_cast<const uint8_t*>(s->getPixels()) + (y - box.y1) * s->getPitch())[x - box.x1];
				questionWrong += onScreen != want;
			}
		}
	}
	EXPECT_EQ(notPresented, 0) << "the window shows the frame buffer";
	EXPECT_EQ(gameWrong, 0) << "the game around the box";
	EXPECT_EQ(questionWrong, 0) << "the question above and below the buttons";

	const std::string path = std::string(TX_BINARY_DIR) + "/message_box.png";
	EXPECT_TRUE(writePng(path, shown)) << path;
	std::printf("message box written to %s\n", path.c_str());

	ok.unload();
	question.unload();
	game.stop();
}

} // namespace
