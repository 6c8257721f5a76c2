// The sprite table and the start-up loading: which picture sits at which
// index, what start-up leaves loaded, and what a missing or damaged resource
// does to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <sys/stat.h>

#include "engine/audio/SoundManager.h"
#include "engine/video/DisplayDevice.h"
#include "tests/game/StartupFixture.h"

namespace {

// Every entry's file by index, typed from the game's description.
const char* const kTable[SPR_COUNT] = { "background.jpg",
										"font.tga",
										"timer.tga",
										"progress.tga",
										"arena.jpg",
										"loading.jpg",
										"info_start.jpg",
										"info_blackjellybean.jpg",
										"info_hint.jpg",
										"info_wildcard.jpg",
										"info_red.jpg",
										"info_green.jpg",
										"info_blue.jpg",
										"tutorial_1.jpg",
										"tutorial_2.jpg",
										"tutorial_3.jpg",
										"tutorial_4.jpg",
										"tutorial_5.jpg",
										"tutorial_6.jpg",
										"tutorial_hand.tga",
										"pause.jpg",
										"level.tga",
										"time_bonus.tga",
										"startlevel_bonus.tga",
										"cursor.tga",
										nullptr,
										"icon_pause.tga",
										"icon_resume.tga",
										"logo.tga",
										"logo_lit.tga",
										"icon_resume_lit.tga",
										"icon_pause_lit.tga",
										"icon_options.tga",
										"icon_options_lit.tga",
										"icon_highscores.tga",
										"icon_highscores_lit.tga",
										"icon_restart.tga",
										"icon_restart_lit.tga",
										"icon_exit.tga",
										"icon_exit_lit.tga",
										"icon_click_to_start_lit.tga",
										"partnerlogo.tga",
										"partnerlogo_lit.tga",
										"bites00.tga",
										"bites01.tga",
										"bites02.tga",
										"tile_red.tga",
										"anim_tile_red_ex00.tga",
										"anim_tile_red_ex01.tga",
										"anim_tile_red_ex02.tga",
										"anim_tile_red_ex03.tga",
										"anim_tile_red_ex04.tga",
										"anim_tile_red_ex05.tga",
										"anim_tile_red_ex06.tga",
										"anim_tile_red_ex07.tga",
										"anim_tile_red_ex08.tga",
										"anim_tile_red_ex09.tga",
										"anim_tile_red_ex10.tga",
										"tile_blue.tga",
										"anim_tile_blue_ex00.tga",
										"anim_tile_blue_ex01.tga",
										"anim_tile_blue_ex02.tga",
										"anim_tile_blue_ex03.tga",
										"anim_tile_blue_ex04.tga",
										"anim_tile_blue_ex05.tga",
										"anim_tile_blue_ex06.tga",
										"anim_tile_blue_ex07.tga",
										"anim_tile_blue_ex08.tga",
										"anim_tile_blue_ex09.tga",
										"anim_tile_blue_ex10.tga",
										"tile_green.tga",
										"anim_tile_green_ex00.tga",
										"anim_tile_green_ex01.tga",
										"anim_tile_green_ex02.tga",
										"anim_tile_green_ex03.tga",
										"anim_tile_green_ex04.tga",
										"anim_tile_green_ex05.tga",
										"anim_tile_green_ex06.tga",
										"anim_tile_green_ex07.tga",
										"anim_tile_green_ex08.tga",
										"anim_tile_green_ex09.tga",
										"anim_tile_green_ex10.tga",
										"tile_yellow.tga",
										"anim_tile_yellow_ex00.tga",
										"anim_tile_yellow_ex01.tga",
										"anim_tile_yellow_ex02.tga",
										"anim_tile_yellow_ex03.tga",
										"anim_tile_yellow_ex04.tga",
										"anim_tile_yellow_ex05.tga",
										"anim_tile_yellow_ex06.tga",
										"anim_tile_yellow_ex07.tga",
										"anim_tile_yellow_ex08.tga",
										"anim_tile_yellow_ex09.tga",
										"anim_tile_yellow_ex10.tga",
										"tile_orange.tga",
										"anim_tile_orange_ex00.tga",
										"anim_tile_orange_ex01.tga",
										"anim_tile_orange_ex02.tga",
										"anim_tile_orange_ex03.tga",
										"anim_tile_orange_ex04.tga",
										"anim_tile_orange_ex05.tga",
										"anim_tile_orange_ex06.tga",
										"anim_tile_orange_ex07.tga",
										"anim_tile_orange_ex08.tga",
										"anim_tile_orange_ex09.tga",
										"anim_tile_orange_ex10.tga",
										"tile_purple.tga",
										"anim_tile_purple_ex00.tga",
										"anim_tile_purple_ex01.tga",
										"anim_tile_purple_ex02.tga",
										"anim_tile_purple_ex03.tga",
										"anim_tile_purple_ex04.tga",
										"anim_tile_purple_ex05.tga",
										"anim_tile_purple_ex06.tga",
										"anim_tile_purple_ex07.tga",
										"anim_tile_purple_ex08.tga",
										"anim_tile_purple_ex09.tga",
										"anim_tile_purple_ex10.tga",
										"tile_blocker.tga",
										"anim_tile_blocker_ex00.tga",
										"anim_tile_blocker_ex01.tga",
										"anim_tile_blocker_ex02.tga",
										"anim_tile_blocker_ex03.tga",
										"anim_tile_blocker_ex04.tga",
										"anim_tile_blocker_ex05.tga",
										"anim_tile_blocker_ex06.tga",
										"anim_tile_blocker_ex07.tga",
										"anim_tile_blocker_ex08.tga",
										"anim_tile_blocker_ex09.tga",
										"anim_tile_blocker_ex10.tga",
										"tile_wild.tga",
										"anim_tile_wild_ex00.tga",
										"tile_bear.tga",
										"tile_cherries.tga",
										"tile_chocolate.tga",
										"tile_grapefruit.tga",
										"tile_lifesaver.tga",
										"tile_peppermint.tga",
										"tile_worm.tga",
										"anim_tile_generic00.tga",
										"anim_tile_generic01.tga",
										"anim_tile_generic02.tga",
										"anim_tile_generic03.tga",
										"anim_tile_generic04.tga",
										"anim_tile_generic05.tga",
										"anim_tile_generic06.tga",
										"anim_tile_generic07.tga",
										"anim_tile_generic08.tga",
										"anim_tile_generic09.tga",
										"anim_tile_generic10.tga",
										"font_comma.tga",
										"font_zero.tga",
										"font_one.tga",
										"font_two.tga",
										"font_three.tga",
										"font_four.tga",
										"font_five.tga",
										"font_six.tga",
										"font_seven.tga",
										"font_eight.tga",
										"font_nine.tga",
										nullptr,
										nullptr };

// Entries start-up leaves loaded: the 141 counted pictures and the font.
std::set<int> s_startupEntries() {
	// The font is seeded by hand. Each name in kStartupPictureOrder then maps to every kTable
	// index that carries it, because the inner loop does not stop at the first match. The set
	// keeps an index only once, even if a name repeats.
	std::set<int> entries = { SPR_FONT };
	for (const std::string& name : kStartupPictureOrder) {
		for (int i = 0; i < SPR_COUNT; ++i) {
			// The null slots of kTable are skipped before comparing, because comparing a
			// std::string with a null char pointer is undefined.
			if (kTable[i] != nullptr && name == kTable[i]) {
				entries.insert(i);
			}
		}
	}
	return entries;
}

// The asset state of a game at one moment, gathered by s_snapshot and compared by the tests
// against kTable and the start-up order.
struct Loaded {
	// One value per sprite, in the order of m_sprites. The tests index it by sprite entry.
	std::vector<int>         counts; // reference count of every entry
	std::vector<std::string> names;
	// Stays -1, and the rectangles below stay empty, until s_snapshot fills them.
	int                      state = -1;
	bool                     font = false;
	bool                     music = false; // theme music data held
	HRect                    arena = HRect(0, 0, 0, 0);
	HRect                    timer = HRect(0, 0, 0, 0);
	bool                     klaxonPreloaded = false;
};

// Walks m_sprites in order, so that counts[i] and names[i] describe the same sprite.
Loaded s_snapshot(ProbeGame& game) {
	Loaded l;
	for (QVSprite& sprite : game.m_sprites) {
		// A sprite that is not loaded counts 0 whatever getRefCount reports. A picture loaded
		// twice would show as 2.
		l.counts.push_back(sprite.isLoaded() ? sprite.getRefCount() : 0);
		l.names.push_back(sprite.getName());
	}
	l.state = game.m_state;
	l.font = game.m_font != nullptr;
	l.music = game.m_pThemeMusicData != nullptr;
	l.arena = game.m_arenaRect;
	l.timer = game.m_timerRect;
	// Preloaded means the sound manager already holds a template for klaxon.ogg.
	l.klaxonPreloaded = game.m_soundManager.findTemplate("klaxon.ogg") != nullptr;
	return l;
}

class AssetsTest : public GameTest {
protected:
	// Runs to the first event of a quit demo, or to the failed start-up.
	Loaded start(const std::string& resourceDir, bool& reachedLoop) {
		// The game lives on this stack frame. The lambdas capture locals by reference, which holds
		// only while runGame runs inside this call.
		ProbeGame game;
		Loaded    atStart;
		Loaded    atFailure;
		reachedLoop = false;
		// Fires when the game's loop takes its first event, the quit at 1000. At that point
		// start-up has finished.
		game.onFirstEvent = [&](ProbeGame& g) {
			reachedLoop = true;
			atStart = s_snapshot(g);
		};
		// A shutdown snapshot is also taken after a normal quit, but it is returned only when the
		// loop was never reached. So a successful run reports the state at its first event, not
		// the state after quitting.
		game.onShutdown = [&](ProbeGame& g) { atFailure = s_snapshot(g); };
		runGame(game, { makeEvent(ET_QUIT, 1000) }, resourceDir);
		return reachedLoop ? atStart : atFailure;
	}

	// A resource folder holding the generated members, changed by edit.
	std::string folderWith(const std::function<void(Members&)>& edit) {
		// edit changes a copy of the generated members, so other tests still see them unchanged.
		Members members = generatedMembers();
		edit(members);
		// The members go into "res" under the test folder. The parent folder is returned, and
		// useResourceFile("res") then names the subfolder in the store.
		writeFolder(file("res"), members);
		return file("");
	}

	// Start-up from dir must fail at the bitmaps with the "Error" box.
	Loaded startFailingAtTheBitmaps(const std::string& dir) {
		::testing::internal::CaptureStdout();
		// Stdout is captured before start-up begins, so the text of the error box printed during
		// loading is in out.
		bool              reached = false;
		const Loaded      l = start(dir, reached);
		const std::string out = ::testing::internal::GetCapturedStdout();
		EXPECT_FALSE(reached);
		EXPECT_NE(out.find("Tumblix could not load its bitmaps"), std::string::npos) << out;
		EXPECT_NE(out.find("Error"), std::string::npos) << out;
		return l;
	}

	// The settings folder is created first because the store file sits inside it. If the folder
	// already exists, the failing mkdir is ignored.
	void useResourceFile(const std::string& name) {
		mkdir((home() + "/.orvalis").c_str(), 0700);
		// The store file is replaced by one entry, resourceFile, whose value is the name followed
		// by a terminating NUL byte.
		writeWholeFile(storePath(), storeEntry("resourceFile", name + std::string(1, '\0')));
	}
};

TEST_F(AssetsTest, EveryEntryNamesItsFile) {
	for (int i = 0; i < SPR_COUNT; ++i) {
		SCOPED_TRACE(i);
		if (kTable[i] == nullptr) {
			// A null kTable slot must give a null file name, not an empty string.
			EXPECT_EQ(Zorbin::getSpriteFileName(i), nullptr);
		} else {
			ASSERT_NE(Zorbin::getSpriteFileName(i), nullptr);
			EXPECT_STREQ(Zorbin::getSpriteFileName(i), kTable[i]);
		}
	}
	// Indexes one below the table and one past its end must both give null.
	EXPECT_EQ(Zorbin::getSpriteFileName(-1), nullptr);
	EXPECT_EQ(Zorbin::getSpriteFileName(SPR_COUNT), nullptr);
}

TEST_F(AssetsTest, StartScreenHoldsEveryStartupPictureOnceAndNothingElse) {
	bool         reached = false;
	const Loaded l = start(resourcesWithArchive(), reached);
	ASSERT_TRUE(reached);
	const std::set<int> expected = s_startupEntries();
	// 141 start-up pictures plus the font make 142. If a start-up name were missing from kTable,
	// or the font file were also in the order, this count would change.
	ASSERT_EQ(expected.size(), 142u);
	for (int i = 0; i < SPR_COUNT; ++i) {
		SCOPED_TRACE(i);
		// A start-up entry must hold exactly one reference and every other entry none. A double
		// load shows as 2, and a stray load shows as 1 on an entry outside the set.
		EXPECT_EQ(l.counts[i], expected.count(i) ? 1 : 0);
		if (expected.count(i)) {
			EXPECT_EQ(l.names[i], kTable[i]);
		}
	}
	EXPECT_EQ(l.state, GS_INFO_START);
	EXPECT_TRUE(l.font);
	// The arena's place comes from its picture, the timer bar's height from its own.
	const Members& m = generatedMembers();
	// The arena's place depends on the generated arena picture, so its presence is checked first.
	ASSERT_TRUE(m.count("arena.jpg"));
	EXPECT_EQ(l.arena.x1, 23);
	EXPECT_EQ(l.arena.y1, 17);
	EXPECT_GT(l.arena.x2, 23);
	EXPECT_GT(l.arena.y2, 17);
	EXPECT_EQ(l.timer.y1, 402);
	EXPECT_GT(l.timer.y2, 402);
	EXPECT_TRUE(l.klaxonPreloaded);
}

TEST_F(AssetsTest, PartnerPicturesLoadOnlyWhenTheArchiveHasThem) {
	bool              reached = false;
	const std::string dir = folderWith([](Members& m) {
		// The logo pictures are copied under the partner names, so the archive now holds both
		// partner files.
		m["partnerlogo.tga"] = m.at("logo.tga");
		m["partnerlogo_lit.tga"] = m.at("logo_lit.tga");
	});
	// The store points start-up at the "res" folder instead of the default archive.
	useResourceFile("res");
	const Loaded l = start(dir, reached);
	ASSERT_TRUE(reached);
	EXPECT_EQ(l.counts[SPR_PARTNER_LOGO], 1);
	EXPECT_EQ(l.counts[SPR_PARTNER_LOGO_LIT], 1);
	EXPECT_EQ(l.names[SPR_PARTNER_LOGO], "partnerlogo.tga");
}

// What start-up does without a picture: the first, one in the middle, the last.
class MissingPictureTest : public AssetsTest, public ::testing::WithParamInterface<int> {};

TEST_P(MissingPictureTest, FailsWithTheMessageAndKeepsWhatLoadedBefore) {
	// The parameter is a position in kStartupPictureOrder: 0, 70 and 140 are the first, middle and
	// last of its 141 names.
	const std::string missing = kStartupPictureOrder[GetParam()];
	const std::string dir = folderWith([&](Members& m) { m.erase(missing); });
	useResourceFile("res");
	const Loaded l = startFailingAtTheBitmaps(dir);
	for (size_t k = 0; k < kStartupPictureOrder.size(); ++k) {
		const char* name = kStartupPictureOrder[k].c_str();
		// The entry index is the first kTable slot whose name matches the picture.
		const int   index =
				static_cast<int>(std::find_if(kTable, kTable + SPR_COUNT,
											  [&](const char* t) { return t != nullptr && std::string(t) == name; }) -
								 kTable);
		SCOPED_TRACE(name);
		// Only pictures earlier in the order than the missing one stay loaded. With 70 missing,
		// positions 0 to 69 hold 1, and 70 to 140 hold 0.
		EXPECT_EQ(l.counts[index], static_cast<int>(k) < GetParam() ? 1 : 0);
	}
	// The loading screen stays as it was when the box came up.
	EXPECT_EQ(l.counts[SPR_PROGRESS], 1);
	EXPECT_EQ(l.counts[SPR_LOADING], 1);
}

INSTANTIATE_TEST_SUITE_P(FirstMiddleLast, MissingPictureTest, ::testing::Values(0, 70, 140));

TEST_F(AssetsTest, DamagedPictureFailsLikeAMissingOne) {
	const std::string dir = resourcesWithArchive();
	// The default archive is overwritten with one whose arena.jpg member fails its CRC check.
	writeArchiveWithBrokenCrc(dir + "kerbon.orz", generatedMembers(), "arena.jpg");
	const Loaded l = startFailingAtTheBitmaps(dir);
	EXPECT_EQ(l.counts[SPR_BACKGROUND], 1); // read just before it
	EXPECT_EQ(l.counts[SPR_ARENA], 0);
	// Pictures after the damaged one are never reached.
	EXPECT_EQ(l.counts[SPR_PAUSE], 0);
}

TEST_F(AssetsTest, MissingArchiveNamesItsPath) {
	// The folder holds no kerbon.orz, so opening the archive must fail.
	mkdir(file("Empty").c_str(), 0755);
	::testing::internal::CaptureStdout();
	bool reached = false;
	start(file("Empty") + "/", reached);
	const std::string out = ::testing::internal::GetCapturedStdout();
	EXPECT_FALSE(reached);
	EXPECT_NE(out.find("Missing Resource File"), std::string::npos) << out;
	// The message joins the folder as given, trailing slash included, with the archive name.
	EXPECT_NE(out.find("Could not load the resource file '" + file("Empty") + "/kerbon.orz'"), std::string::npos)
			<< out;
}

TEST_F(AssetsTest, PlainFolderNamedInTheStoreIsMounted) {
	// The members are unchanged: this checks only that a plain folder named in the store is
	// mounted in place of the archive.
	const std::string dir = folderWith([](Members&) {});
	useResourceFile("res");
	bool         reached = false;
	const Loaded l = start(dir, reached);
	EXPECT_TRUE(reached);
	EXPECT_EQ(l.state, GS_INFO_START);
	EXPECT_EQ(l.counts[SPR_BACKGROUND], 1);
}

TEST_F(AssetsTest, MissingThemeStartsSilentlyWithoutPreloads) {
	// Without the theme, start-up still reaches its loop. The klaxon is then not preloaded either.
	const std::string dir = folderWith([](Members& m) { m.erase("theme.ogg"); });
	useResourceFile("res");
	bool         reached = false;
	const Loaded l = start(dir, reached);
	EXPECT_TRUE(reached);
	EXPECT_EQ(l.state, GS_INFO_START);
	EXPECT_FALSE(l.music);
	EXPECT_FALSE(l.klaxonPreloaded);
}

TEST_F(AssetsTest, MissingSoundFailsOnlyItsOwnPlay) {
	// Only click.wav is removed, so the other sounds must still play.
	const std::string dir = folderWith([](Members& m) { m.erase("click.wav"); });
	useResourceFile("res");
	ProbeGame game;
	bool      reached = false;
	game.onFirstEvent = [&](ProbeGame& g) {
		reached = true;
		EXPECT_TRUE(g.m_bThemeMusicPlaying);
		// Playing the missing sound must not start anything, and must not stop the GUI click from
		// playing afterwards.
		g.m_playSound("click.wav", 128, 0, false);
		EXPECT_FALSE(g.m_soundManager.isSamplePlaying("click.wav"));
		g.m_playGuiClick();
		EXPECT_TRUE(g.m_soundManager.isSamplePlaying("guiclick.wav"));
	};
	runGame(game, { makeEvent(ET_QUIT, 1000) }, dir);
	EXPECT_TRUE(reached);
}

// Every flip of the loading screen: the background first, then one slice of
// the bar after each counted picture, each adjoining the last, until the bar
// is full at the 137th; the sound stage draws nothing new.
TEST_F(AssetsTest, LoadingBarGrowsSliceBySliceAndIsFullAtThe137thPicture) {
	ProbeGame                       game;
	std::vector<std::vector<HRect>> flips;
	// The display's update list is copied at the first event, so it holds every flip made during
	// loading.
	game.onFirstEvent = [&](ProbeGame& g) { flips = g.display()->updates; };
	runGame(game, { makeEvent(ET_QUIT, 1000) }, resourcesWithArchive());

	const std::vector<uint8_t>& bar = generatedMembers().at("progress.tga");
	// The TGA header keeps width in bytes 12–13 and height in bytes 14–15, little-endian. For
	// example, bytes 0x80 0x02 give 640.
	const int                   width = bar[12] | bar[13] << 8;
	const int                   height = bar[14] | bar[15] << 8;
	// A flip with nothing new reaches nothing: the background, then the 137
	// slices; the pictures after the 137th and the sound stage add none.
	ASSERT_EQ(flips.size(), 138u);
	ASSERT_EQ(flips[0].size(), 1u);
	// The first flip is the whole 640 x 480 screen, drawn as the background.
	EXPECT_EQ(flips[0][0].x1, 0);
	EXPECT_EQ(flips[0][0].x2, 640);
	EXPECT_EQ(flips[0][0].y2, 480);

	// The bar starts at x 63. Each slice must begin where the last one ended, and only the 137th
	// may reach 63 plus the bar's width.
	int right = 63;
	for (int k = 1; k <= 137; ++k) {
		SCOPED_TRACE(k);
		ASSERT_EQ(flips[k].size(), 1u); // every step is wider than a pixel
		const HRect& slice = flips[k][0];
		EXPECT_EQ(slice.x1, right);
		EXPECT_GT(slice.x2, right);
		// Each slice covers the bar's full height, starting at y 350.
		EXPECT_EQ(slice.y1, 350);
		EXPECT_EQ(slice.y2, 350 + height);
		right = slice.x2;
		EXPECT_EQ(right == 63 + width, k == 137);
	}
}

// A doctored archive fails at once instead of allocating what it claims: a
// picture claiming 23170 x 23170 pixels, a member claiming nearly 4 GB.
TEST_F(AssetsTest, ClaimedHugeSizesAreRefusedBeforeAnythingIsAllocated) {
	Members               members = generatedMembers();
	std::vector<uint8_t>& jpeg = members.at("arena.jpg");
	size_t                sof = 0;
	// The search looks for the baseline frame header 0xFF 0xC0, starting past the two-byte start
	// marker. The bound keeps sof + 8 inside the file.
	for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
		if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
			sof = i;
			break;
		}
	}
	// A result of 0 means no header was found, because the search starts at 2.
	ASSERT_NE(sof, 0u);
	// In this header, bytes 5–6 hold the height and bytes 7–8 the width, big-endian. Both are set
	// to 23170, so the picture claims about 537 million pixels.
	jpeg[sof + 5] = jpeg[sof + 7] = 23170 >> 8;
	jpeg[sof + 6] = jpeg[sof + 8] = 23170 & 0xFF;
	std::string dir = resourcesWithArchive();
	writeArchive(dir + "kerbon.orz", members);
	// The background, which comes before the arena, still loads. The arena with its doctored size
	// must fail.
	Loaded l = startFailingAtTheBitmaps(dir);
	EXPECT_EQ(l.counts[SPR_BACKGROUND], 1);
	EXPECT_EQ(l.counts[SPR_ARENA], 0);

	// A second archive is written over the same path. This time pause.jpg claims 0xFFFFFF00 bytes
	// while the arena is sound.
	writeArchiveWithClaimedSize(dir + "kerbon.orz", generatedMembers(), "pause.jpg", 0xFFFFFF00u);
	l = startFailingAtTheBitmaps(dir);
	// This time the arena loads and start-up stops at the pause picture.
	EXPECT_EQ(l.counts[SPR_ARENA], 1);
	EXPECT_EQ(l.counts[SPR_PAUSE], 0);
}

} // namespace
