// The SDL input device: SDL events in, event records out, through a fake of
// SDL's event polling, mouse state and input grab.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

#include "engine/input/EventQueue.h"
#include "engine/input/InputDeviceEventSource.h"
#include "engine/input/KeyCodes.h"
#include "engine/input/SDLInputDevice.h"
#include "tests/support/ScopedEnv.h"

namespace {

// What the fake SDL holds: the events still to be polled, the pointer and the grab.
std::deque<SDL_Event> s_pending;
// The pointer position the fake mouse call reports; SetUp puts it at 7, 9.
int                   s_mouseX = 0;
int                   s_mouseY = 0;
// The current grab mode, and how many times a call changed it.
SDL_GrabMode          s_grab = SDL_GRAB_OFF;
int                   s_grabChanges = 0;

// Hands out pending events one per call in order, and returns 0 once none are left.
int s_fakePoll(SDL_Event* event) {
	if (s_pending.empty()) {
		return 0;
	}
	*event = s_pending.front();
	s_pending.pop_front();
	return 1;
}

// Reports the fake pointer with no buttons held.
Uint8 s_fakeMouse(int* x, int* y) {
	*x = s_mouseX;
	*y = s_mouseY;
	return 0;
}

SDL_GrabMode s_fakeGrab(SDL_GrabMode mode) {
	// SDL_GRAB_QUERY only reads the mode; any other mode sets it and counts a change.
	if (mode != SDL_GRAB_QUERY) {
		s_grab = mode;
		++s_grabChanges;
	}
	return s_grab;
}

// Installed in SetUp through setSDLCalls, so the device polls, reads the mouse and grabs through
// these fakes.
const HSDLInputCalls FAKE_CALLS = { s_fakePoll, s_fakeMouse, s_fakeGrab };

SDL_Event s_key(Uint8 type, int sym, int mod = KMOD_NONE, Uint16 unicode = 0) {
	SDL_Event e = {};
	e.type = type;
	e.key.type = type;
	// SDL marks a key event as pressed or released in its state as well as its type.
	e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
	std::memcpy(&e.key.keysym.sym, &sym, sizeof sym); // any number, as a damaged event could hold
	e.key.keysym.mod = SDLMod(mod);
	e.key.keysym.unicode = unicode;
	return e;
}

SDL_Event s_down(int sym, int mod = KMOD_NONE, Uint16 unicode = 0) {
	return s_key(SDL_KEYDOWN, sym, mod, unicode);
}

SDL_Event s_up(int sym, int mod = KMOD_NONE) {
	return s_key(SDL_KEYUP, sym, mod);
}

SDL_Event s_motion(int x, int y) {
	SDL_Event e = {};
	e.type = SDL_MOUSEMOTION;
	e.motion.type = SDL_MOUSEMOTION;
	// Motion coordinates are 16-bit unsigned in the SDL event.
	e.motion.x = Uint16(x);
	e.motion.y = Uint16(y);
	return e;
}

SDL_Event s_button(Uint8 type, int button, int x, int y) {
	SDL_Event e = {};
	e.type = type;
	e.button.type = type;
	e.button.button = Uint8(button);
	e.button.x = Uint16(x);
	e.button.y = Uint16(y);
	return e;
}

SDL_Event s_plain(Uint8 type) {
	SDL_Event e = {};
	e.type = type;
	return e;
}

SDL_Event s_active(int gain, int state) {
	SDL_Event e = {};
	e.type = SDL_ACTIVEEVENT;
	e.active.type = SDL_ACTIVEEVENT;
	e.active.gain = Uint8(gain);
	e.active.state = Uint8(state);
	return e;
}

// One posted event, cut down to the fields the device sets, so whole sequences compare with
// operator==.
struct Posted {
	int32_t type;
	int32_t key;
	int     character;
	int32_t modifiers;
	int32_t x;
	int32_t y;
	int32_t data;

	bool operator==(const Posted& o) const {
		return type == o.type && key == o.key && character == o.character && modifiers == o.modifiers && x == o.x &&
				y == o.y && data == o.data;
	}
};

// Prints failures readably; types out of range show "?" because eventTypeName returns null for
// them.
std::ostream& operator<<(std::ostream& os, const Posted& p) {
	const char* name = eventTypeName(p.type);
	return os << "{" << (name ? name : "?") << " key " << p.key << " char " << p.character << " mods " << p.modifiers
			  << " at (" << p.x << ", " << p.y << ") data " << p.data << "}";
}

Posted s_posted(int32_t type, int32_t key = 0, int character = 0, int32_t modifiers = 0, int32_t x = 0, int32_t y = 0,
				int32_t data = 0) {
	return Posted{ type, key, character, modifiers, x, y, data };
}

class SDLInputDeviceTest : public ::testing::Test {
protected:
	void SetUp() override {
		HSDLInputDevice::setSDLCalls(&FAKE_CALLS);
		s_pending.clear();
		s_mouseX = 7;
		s_mouseY = 9;
		s_grab = SDL_GRAB_OFF;
		s_grabChanges = 0;
		// getInstance returns one device shared by every test. Its source is attached to this
		// test's queue here and removed in TearDown.
		m_device = HSDLInputDevice::getInstance(nullptr);
		ASSERT_NE(m_device, nullptr);
		m_queue.addEventSource(m_device->getEventSource());
	}
	void TearDown() override {
		m_queue.removeEventSource(m_device->getEventSource());
		HSDLInputDevice::setSDLCalls(nullptr);
	}

	// Feeds the events to the fake SDL and takes everything the queue then
	// gives, but its own time stamps.
	std::vector<Posted> run(const std::vector<SDL_Event>& events) {
		s_pending.assign(events.begin(), events.end());
		std::vector<Posted> out;
		HEvent              e;
		// The call is non-blocking, so the loop ends at the queue's first false return instead of
		// sleeping.
		while (m_queue.getNextEvent(e, false)) {
			if (e.type != ET_TIMESTAMP) {
				out.push_back(s_posted(e.type, e.key, e.character, e.modifiers, e.x, e.y, e.data));
			}
		}
		// The device must have taken every fed event before the queue reported nothing.
		EXPECT_TRUE(s_pending.empty());
		return out;
	}

	HSDLInputDevice* m_device = nullptr;
	HEventQueue      m_queue;
};

struct PollCase {
	const char*            name;
	std::vector<SDL_Event> events;
	std::vector<Posted>    posted;
};

// Lets gtest print a case by its name.
void PrintTo(const PollCase& c, std::ostream* os) {
	*os << c.name;
}

class SDLInputDevicePollTest : public SDLInputDeviceTest, public ::testing::WithParamInterface<PollCase> {};

// The fake pointer is at (7, 9) when a key event reads it.
const PollCase POLL_CASES[] = {
	{ "ShiftedLetter",
	  { s_down(SDLK_a, KMOD_LSHIFT, 'A'), s_up(SDLK_a, KMOD_LSHIFT) },
	  { s_posted(ET_KEYDOWN, KC_A, 'A', EM_SHIFT, 7, 9), s_posted(ET_KEYUP, KC_A, 0, EM_SHIFT, 7, 9) } },
	{ "BackspaceWithoutUnicode",
	  { s_down(SDLK_BACKSPACE), s_up(SDLK_BACKSPACE) },
	  { s_posted(ET_KEYDOWN, KC_BACK, 8, 0, 7, 9), s_posted(ET_KEYUP, KC_BACK, 0, 0, 7, 9) } },
	{ "UnmappedKeyKeepsItsCharacter",
	  { s_down(SDLK_MINUS, KMOD_NONE, '-') },
	  { s_posted(ET_KEYDOWN, 0, '-', 0, 7, 9) } },
	{ "WideCharacterDropped", { s_down(SDLK_e, KMOD_NONE, 0x20AC) }, { s_posted(ET_KEYDOWN, KC_E, 0, 0, 7, 9) } },
	{ "Latin1CharacterKept", { s_down(SDLK_e, KMOD_NONE, 0xE9) }, { s_posted(ET_KEYDOWN, KC_E, 0xE9, 0, 7, 9) } },
	{ "ModifiersFromTheKeyEvent",
	  { s_down(SDLK_F5, KMOD_RCTRL | KMOD_LALT | KMOD_NUM | KMOD_LMETA), s_active(1, SDL_APPINPUTFOCUS) },
	  { s_posted(ET_KEYDOWN, KC_F5, 0, EM_CONTROL | EM_ALT, 7, 9),
		s_posted(ET_ACTIVATE, 0, 0, EM_CONTROL | EM_ALT, 0, 0, 1) } },
	{ "SymbolBeyondTheTable", { s_down(323), s_up(4000), s_down(-5) }, {} },
	{ "MetaQQuitsAndSwallowsItsRelease",
	  { s_down(SDLK_q, KMOD_LMETA, 'q'), s_up(SDLK_q), s_down(SDLK_q, KMOD_NONE, 'q'), s_up(SDLK_q) },
	  { s_posted(ET_QUIT), s_posted(ET_KEYDOWN, KC_Q, 'q', 0, 7, 9), s_posted(ET_KEYUP, KC_Q, 0, 0, 7, 9) } },
	{ "AltReturnTogglesFullscreen",
	  { s_down(SDLK_RETURN, KMOD_LALT, 13), s_up(SDLK_RETURN) },
	  { s_posted(ET_TOGGLE_FULLSCREEN, 0, 0, EM_ALT) } },
	{ "MetaKeypadEnterTogglesFullscreen",
	  { s_down(SDLK_KP_ENTER, KMOD_RMETA), s_up(SDLK_KP_ENTER, KMOD_RMETA) },
	  { s_posted(ET_TOGGLE_FULLSCREEN) } },
	{ "MetaVPastes", { s_down(SDLK_v, KMOD_LMETA), s_up(SDLK_v, KMOD_LMETA) }, { s_posted(ET_PASTE) } },
	{ "ControlVIsAKey", { s_down(SDLK_v, KMOD_LCTRL, 22) }, { s_posted(ET_KEYDOWN, KC_V, 22, EM_CONTROL, 7, 9) } },
	{ "MotionsMergeIntoOneMove",
	  { s_motion(1, 1), s_motion(2, 3), s_motion(3, 5), s_motion(4, 7), s_motion(5, 9), s_motion(6, 11),
		s_motion(7, 13), s_motion(8, 15), s_motion(9, 17), s_motion(10, 19) },
	  { s_posted(ET_MOUSEMOVE, 0, 0, 0, 10, 19) } },
	{ "MoveComesAfterTheOtherEvents",
	  { s_motion(30, 40), s_plain(SDL_VIDEOEXPOSE), s_active(0, SDL_APPMOUSEFOCUS) },
	  { s_posted(ET_PAINT), s_posted(ET_ACTIVATE, 0, 0, 0, 0, 0, 0), s_posted(ET_MOUSEMOVE, 0, 0, 0, 30, 40) } },
	{ "MotionClickMotion",
	  { s_motion(5, 5), s_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5), s_motion(9, 9) },
	  { s_posted(ET_KEYDOWN, KC_LBUTTON, 0, 0, 5, 5), s_posted(ET_MOUSEMOVE, 0, 0, 0, 9, 9) } },
	{ "KeyDiscardsEarlierMotion",
	  { s_motion(50, 60), s_down(SDLK_SPACE, KMOD_NONE, ' ') },
	  { s_posted(ET_KEYDOWN, KC_SPACE, ' ', 0, 7, 9) } },
	{ "WheelPostsNothingAndDropsMotion",
	  { s_motion(5, 5), s_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELUP, 5, 5),
		s_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_WHEELUP, 5, 5),
		s_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELDOWN, 5, 5) },
	  {} },
	{ "RightAndMiddleButtons",
	  { s_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 11, 12), s_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 13, 14),
		s_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 15, 16),
		s_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 17, 18) },
	  { s_posted(ET_KEYDOWN, KC_RBUTTON, 0, 0, 11, 12), s_posted(ET_KEYUP, KC_RBUTTON, 0, 0, 13, 14),
		s_posted(ET_KEYDOWN, KC_MBUTTON, 0, 0, 15, 16), s_posted(ET_KEYUP, KC_MBUTTON, 0, 0, 17, 18) } },
	{ "WindowEvents",
	  { s_active(1, SDL_APPACTIVE), s_active(0, SDL_APPINPUTFOCUS), s_plain(SDL_QUIT), s_plain(SDL_VIDEOEXPOSE),
		s_plain(SDL_VIDEORESIZE), s_plain(SDL_USEREVENT), s_plain(SDL_JOYAXISMOTION) },
	  { s_posted(ET_ACTIVATE, 0, 0, 0, 0, 0, 1), s_posted(ET_ACTIVATE), s_posted(ET_QUIT), s_posted(ET_PAINT) } },
};

// Key events take the pointer from the mouse call, (7, 9), rather than from the event, and keep
// only shift, control and alt. Characters above 0xFF are dropped. Motions merge into one move
// posted after the other events, and a key, button or wheel event discards a pending one. Buttons
// use their event's point. Symbols at or past 323, negative symbols, and resize, user and joystick
// events post nothing. ET_ACTIVATE carries gain as data and the modifiers of the latest key event.
TEST_P(SDLInputDevicePollTest, Posts) {
	const PollCase& c = GetParam();
	EXPECT_EQ(run(c.events), c.posted);
	// Every case ends with no key pending a release that another case would see.
	run({ s_up(SDLK_a) });
}

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Cases, SDLInputDevicePollTest, ::testing::ValuesIn(POLL_CASES),
						 [](const ::testing::TestParamInfo<PollCase>& info) { return std::string(info.param.name); });

TEST_F(SDLInputDeviceTest, ControlGTogglesTheGrabOnceAndPostsNothing) {
	// Control-G changes the grab once through the grab call and posts nothing.
	EXPECT_TRUE(run({ s_down(SDLK_g, KMOD_LCTRL, 7) }).empty());
	EXPECT_EQ(s_grab, SDL_GRAB_ON);
	EXPECT_EQ(s_grabChanges, 1);
	// The release is swallowed even with the control key already up.
	EXPECT_TRUE(run({ s_up(SDLK_g) }).empty());
	// The swallowed release leaves the grab alone.
	EXPECT_EQ(s_grabChanges, 1);

	// Right control with shift still counts, and this second toggle turns the grab off.
	EXPECT_TRUE(run({ s_down(SDLK_g, KMOD_RCTRL | KMOD_LSHIFT), s_up(SDLK_g, KMOD_RCTRL) }).empty());
	EXPECT_EQ(s_grab, SDL_GRAB_OFF);
	EXPECT_EQ(s_grabChanges, 2);

	// Without a press of its own a plain g release is an ordinary key.
	EXPECT_EQ(run({ s_up(SDLK_g) }), std::vector<Posted>{ s_posted(ET_KEYUP, KC_G, 0, 0, 7, 9) });
}

// The table as the platform's key symbols number it, typed apart from the
// device's own.
std::vector<int32_t> s_expectedKeyTable() {
	// Indexed by the platform's key symbol, with 0 where no key code is given. For example,
	// symbols 97 to 122 map to codes 65 to 90, and symbol 282 maps to 112, KC_F1.
	std::vector<int32_t>      t(323, 0);
	const std::pair<int, int> single[] = {
		{ 8, 8 },     { 9, 9 },     { 12, 12 },   { 13, 13 },   { 19, 19 },   { 27, 27 },  { 32, 32 },  { 127, 46 },
		{ 266, 110 }, { 267, 111 }, { 268, 106 }, { 269, 109 }, { 270, 107 }, { 271, 13 }, { 273, 38 }, { 274, 40 },
		{ 275, 39 },  { 276, 37 },  { 277, 45 },  { 278, 36 },  { 279, 35 },  { 280, 33 }, { 281, 34 }, { 300, 144 },
		{ 302, 145 }, { 303, 16 },  { 304, 16 },  { 316, 42 },  { 319, 91 },
	};
	for (const auto& p : single) {
		t[size_t(p.first)] = p.second;
	}
	for (int i = 0; i < 10; ++i) {
		t[size_t(48 + i)] = 48 + i;  // digits
		t[size_t(256 + i)] = 96 + i; // keypad digits
	}
	for (int i = 0; i < 26; ++i) {
		t[size_t(97 + i)] = 65 + i; // letters
	}
	for (int i = 0; i < 15; ++i) {
		t[size_t(282 + i)] = 112 + i; // F1 to F15
	}
	return t;
}

TEST_F(SDLInputDeviceTest, EveryKeySymbolTranslatesAsTheTableSays) {
	const std::vector<int32_t> expected = s_expectedKeyTable();
	// Batches of 100 key-downs stay within the ring's 127 places, which all 323 at once would
	// overflow.
	for (int first = 0; first < 323; first += 100) {
		std::vector<SDL_Event> events;
		std::vector<Posted>    posted;
		for (int sym = first; sym < first + 100 && sym < 323; ++sym) {
			events.push_back(s_down(sym));
			// Only symbol 8 gets a character, 8, even with no Unicode supplied, as in the
			// backspace case.
			posted.push_back(s_posted(ET_KEYDOWN, expected[size_t(sym)], sym == 8 ? 8 : 0, 0, 7, 9));
		}
		EXPECT_EQ(run(events), posted) << "symbols from " << first;
	}
	for (int sym = 0; sym < 323; ++sym) {
		EXPECT_EQ(HSDLInputDevice::translateKey(sym), expected[size_t(sym)]) << "symbol " << sym;
	}
	// Symbols outside 0 to 322 translate to 0.
	EXPECT_EQ(HSDLInputDevice::translateKey(-1), 0);
	EXPECT_EQ(HSDLInputDevice::translateKey(323), 0);
}

TEST_F(SDLInputDeviceTest, OneInstanceWhateverTheOwner) {
	// A second owner pointer, distinct from the null one SetUp passed.
	HCvarManager*    other = reinterpret_cast<HCvarManager*>(&s_mouseX);
	HSDLInputDevice* first = HSDLInputDevice::getInstance(other);
	EXPECT_EQ(first, m_device);
	HSDLInputDevice::resetInstance();
	EXPECT_EQ(HSDLInputDevice::getInstance(other), first);
	// The owner passed later is not adopted, even after resetInstance.
	EXPECT_NE(first->getOwner(), other);
	EXPECT_EQ(first->getKind(), HSDLInputDevice::KIND);
	EXPECT_EQ(first->getEventSource()->getDevice(), first);
	EXPECT_EQ(first->getPointA()->x, 0);
	EXPECT_EQ(first->getPointB()->y, 0);
	EXPECT_TRUE(first->create());
	first->update();
	first->shutdown();
	// pollEvents reports 1 here with no events pending.
	EXPECT_EQ(first->pollEvents(&m_queue), 1);
}

TEST(HInputDeviceEventSource, PollsNothingWithoutADevice) {
	// A source with no device posts nothing when polled.
	HInputDeviceEventSource source(nullptr);
	HEventQueue             queue;
	source.poll(&queue);
	HEvent e;
	EXPECT_FALSE(queue.peekEvent(e));
}

// SDL's own calls, on its dummy video driver, which moves the pointer at the
// warp itself (a window system's driver only once the event comes back).
class SDLInputDeviceMouse : public ::testing::Test {
protected:
	void TearDown() override { SDL_Quit(); } // also after a failed check

	DummySDLDrivers m_drivers;
};

// The pointer is put in the middle of the video surface, and without one
// nothing happens.
TEST_F(SDLInputDeviceMouse, CentresThePointerOnTheVideoSurface) {
	HSDLInputDevice* device = HSDLInputDevice::getInstance(nullptr);
	ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
	// With SDL video not initialised, centreMouse must return without effect.
	device->centreMouse();

	ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
	ASSERT_NE(SDL_SetVideoMode(200, 100, 16, 0), nullptr) << SDL_GetError();
	// The pointer is moved away first, so the check sees the centring move it.
	SDL_WarpMouse(3, 4);
	device->centreMouse();
	int x = -1, y = -1;
	SDL_GetMouseState(&x, &y);
	// The middle of a 200 x 100 surface.
	EXPECT_EQ(x, 100);
	EXPECT_EQ(y, 50);
}

} // namespace
