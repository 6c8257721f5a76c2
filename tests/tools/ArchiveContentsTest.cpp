// The archive the build made holds every file the game reads and nothing
// else, in the form the engine's ZIP reader accepts.
#include <gtest/gtest.h>

#include <set>

#include "tests/support/SpriteTable.h"
#include "tests/tools/GeneratedArchive.h"

// Every picture of the game's sprite table but the partner logo, which the
// archive leaves out, and the dialogs' pictures.
static std::vector<std::string> s_expectedPictures() {
	// The dialogs' pictures are listed by hand. A member absent from this list is reported by the
	// first test as read by nothing.
	std::vector<std::string> names = {
		// dialogs
		"gameover.jpg",
		"icon_continue.tga",
		"icon_continue_lit.tga",
		"entername.jpg",
		"icon_ok.tga",
		"icon_ok_lit.tga",
		"highscores.jpg",
		"highscores_ok.tga",
		"highscores_ok_lit.tga",
		"highscores_clearall.tga",
		"highscores_clearall_lit.tga",
		"highscores_areyousure.jpg",
		"highscores_areyousure_yes.tga",
		"highscores_areyousure_yes_lit.tga",
		"highscores_areyousure_no.tga",
		"highscores_areyousure_no_lit.tga",
		"restart_areyousure.jpg",
		"restart_areyousure_OK.tga",
		"restart_areyousure_OK_lit.tga",
		"restart_areyousure_CANCEL.tga",
		"restart_areyousure_CANCEL_lit.tga",
		"options_dialog.jpg",
		"options_icon_ok.tga",
		"options_icon_ok_lit.tga",
		"options_icon_on.tga",
		"options_icon_on_lit.tga",
		"options_icon_off.tga",
		"options_icon_off_lit.tga",
		"options_icon_space.tga",
		"options_icon_space_lit.tga",
		"options_icon_candies.tga",
		"options_icon_candies_lit.tga",
		"options_icon_startlevel.tga",
	};
	// Six level icons, each with a lit twin, give 12 names, such as options_icon_10.tga and
	// options_icon_10_lit.tga.
	for (const char* l : { "1", "6", "10", "14", "18", "22" }) {
		names.push_back(std::string("options_icon_") + l + ".tga");
		names.push_back(std::string("options_icon_") + l + "_lit.tga");
	}
	for (const std::string& name : spriteTableFiles()) {
		// Empty table entries are skipped, and the two partner logo files are left out to match
		// the archive.
		if (!name.empty() && name != "partnerlogo.tga" && name != "partnerlogo_lit.tga") {
			names.push_back(name);
		}
	}
	return names;
}

// These are the sounds and the configuration text. Together with the pictures they form the exact
// set the first test compares against.
static const char* s_expectedOthers[] = {
	"theme.ogg",    "splash.ogg",    "klaxon.ogg", "levelup.ogg",  "gameover.ogg", "onemoretogo.ogg", "blocked.ogg",
	"bjbburst.ogg", "candycane.ogg", "click.wav",  "guiclick.wav", "burst.wav",    "config.txt",
};

// Compares in both directions: every member must be expected, non-empty and held once, and every
// expected name must be held. A name repeated in the expected lists collapses in the set and is
// not reported.
TEST(ArchiveContents, OpensAndHoldsExactlyTheFilesTheGameReads) {
	const GeneratedArchive& a = GeneratedArchive::get();
	ASSERT_TRUE(a.ok()) << a.error();
	std::set<std::string> expected;
	for (const std::string& name : s_expectedPictures()) {
		expected.insert(name);
	}
	for (const char* name : s_expectedOthers) {
		expected.insert(name);
	}
	std::set<std::string> held;
	for (const ArchiveMember& m : a.members()) {
		EXPECT_FALSE(m.data.empty()) << m.name;
		// insert's second is false for a name already seen, so a repeated member fails here.
		EXPECT_TRUE(held.insert(m.name).second) << "stored twice: " << m.name;
		EXPECT_EQ(expected.count(m.name), 1u) << "nothing reads " << m.name;
	}
	for (const std::string& name : expected) {
		EXPECT_EQ(held.count(name), 1u) << "missing: " << name;
	}
}

TEST(ArchiveContents, HoldsNoPartnerLogoSoTheGameShowsNoPartnerButton) {
	const GeneratedArchive& a = GeneratedArchive::get();
	ASSERT_TRUE(a.ok()) << a.error();
	EXPECT_EQ(a.find("partnerlogo.tga"), nullptr);
	EXPECT_EQ(a.find("partnerlogo_lit.tga"), nullptr);
}

// Methods 0 and 8 are the ZIP stored and deflate methods. Names must be shorter than 256 bytes,
// the size of the buffer GeneratedArchive::load reads names into. Each name needs a dot, and
// nothing from its last dot on may be upper-case.
TEST(ArchiveContents, EveryMemberIsStoredOrDeflatedWithAShortUniqueLowerCaseExtensionName) {
	const GeneratedArchive& a = GeneratedArchive::get();
	ASSERT_TRUE(a.ok()) << a.error();
	std::set<std::string> folded;
	for (const ArchiveMember& m : a.members()) {
		EXPECT_TRUE(m.info.method == 0 || m.info.method == 8) << m.name;
		EXPECT_LT(m.name.size(), 256u) << m.name;
		size_t dot = m.name.rfind('.');
		// An ASSERT ends this test at the first name that has no dot.
		ASSERT_NE(dot, std::string::npos) << m.name;
		for (size_t i = dot; i < m.name.size(); ++i) {
			EXPECT_FALSE(isupper(static_cast<unsigned char>(m.name[i]))) << m.name;
		}
		// The game matches names without regard to case.
		std::string f = m.name;
		for (char& ch : f) {
			ch = char(tolower(static_cast<unsigned char>(ch)));
		}
		// The whole name is lower-cased here, so two members that differ only in case anywhere
		// collide in the set.
		EXPECT_TRUE(folded.insert(f).second) << "two members differ only in case: " << m.name;
	}
}

TEST(ArchiveContents, EveryMemberCarriesTheSameFixedTimeStampAndNoExtraField) {
	const GeneratedArchive& a = GeneratedArchive::get();
	ASSERT_TRUE(a.ok()) << a.error();
	for (const ArchiveMember& m : a.members()) {
		// 2024-01-01 00:00:00, and no extended time stamp that a clock could fill
		EXPECT_EQ(m.info.year, 2024u) << m.name;
		EXPECT_EQ(m.info.month, 0u) << m.name;
		EXPECT_EQ(m.info.day, 1u) << m.name;
		// The sum is zero only when hour, minute and second are each zero.
		EXPECT_EQ(m.info.hour + m.info.minute + m.info.second, 0u) << m.name;
		EXPECT_EQ(m.info.extraLength, 0u) << m.name;
		// In ZIP, bit 0 of the general purpose flags marks an encrypted entry.
		EXPECT_EQ(m.info.flags & 1u, 0u) << m.name << " is encrypted";
	}
}

TEST(ArchiveContents, ConfigHoldsTwoCrLfLinesWithTheBuildsAddressesAndThePartnerSecond) {
	const GeneratedArchive& a = GeneratedArchive::get();
	ASSERT_TRUE(a.ok()) << a.error();
	const ArchiveMember* m = a.find("config.txt");
	ASSERT_NE(m, nullptr);
	const std::string text(m->data.begin(), m->data.end());
	// The text must match exactly: both lines end in CR LF, and the partner line comes second. Its
	// values come from the build's TX_COMPANY_URL and TX_PARTNER_URL.
	EXPECT_EQ(text, std::string("companyURL=") + TX_COMPANY_URL + "\r\npartnerURL=" + TX_PARTNER_URL + "\r\n");
	// The game reads at most 1024 bytes of it and keeps 1023 of the address.
	EXPECT_LE(text.size(), 1024u);
}
