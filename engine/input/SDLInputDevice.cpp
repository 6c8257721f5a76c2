// The input device over SDL 1.2's event queue.
#include "engine/input/SDLInputDevice.h"

#include <cstring>

#include "engine/core/Messages.h"
#include "engine/input/Event.h"
#include "engine/input/EventQueue.h"
#include "engine/input/KeyCodes.h"

namespace {

// SDL 1.2's own functions, put back whenever setSDLCalls gets null.
const HSDLInputCalls SDL_CALLS = { SDL_PollEvent, SDL_GetMouseState, SDL_WM_GrabInput };

// The calls pollEvents actually makes; being file-static, the choice is shared by every caller.
HSDLInputCalls s_calls = SDL_CALLS;
// Indexed by SDL symbol, 0 to 322; an entry of 0 marks a symbol with no key code.
int32_t        s_sdlKeyToKeyCode[HSDLInputDevice::KEY_COUNT];
// The EM_* bits of the last key event; pollEvents stamps them onto every event it posts, mouse and
// window events included.
int32_t        s_modifiers = 0;

// A key that produced a special event swallows its own release, whatever the
// modifiers are by then.
bool s_grabKeyDown = false;
bool s_quitKeyDown = false;
bool s_fullscreenKeyDown = false;
bool s_pasteKeyDown = false;

HSDLInputDevice* s_pInstance = nullptr;

// Windows virtual-key numbers the key table gives that have no name among the
// key codes, so that traces show them as unknown.
const int32_t VK_PRIOR = 33; // Page Up
const int32_t VK_NEXT = 34;  // Page Down
const int32_t VK_PRINT = 42;
const int32_t VK_LWIN = 91;
const int32_t VK_NUMLOCK = 144;
const int32_t VK_SCROLL = 145;

// KMOD_CTRL, KMOD_ALT and KMOD_SHIFT each cover the left and right keys; left Shift held with
// right Ctrl gives EM_CONTROL|EM_SHIFT, which is 5.
int32_t s_modifiersOf(SDLMod mod) {
	int32_t m = 0;
	if (mod & KMOD_CTRL) {
		m = EM_CONTROL;
	}
	if (mod & KMOD_ALT) {
		m |= EM_ALT;
	}
	if (mod & KMOD_SHIFT) {
		m |= EM_SHIFT;
	}
	return m;
}

// Keypad Enter counts as Return both for the full-screen combination and for swallowing its
// release.
bool s_isReturn(int symbol) {
	return symbol == SDLK_RETURN || symbol == SDLK_KP_ENTER;
}

// The symbol as the number SDL stored: a value outside SDLKey's enumerators
// is not read through the enumeration type.
int s_symbolOf(const SDL_keysym& keysym) {
	static_assert(sizeof(keysym.sym) == sizeof(int), "SDLKey is an int");
	int symbol;
	// Copying the bytes keeps an out-of-range symbol from being read through the enumeration; the
	// assert keeps the copy size exact.
	std::memcpy(&symbol, &keysym.sym, sizeof symbol);
	return symbol;
}

bool s_inTable(int symbol) {
	// Every index into the key table passes this check first.
	return symbol >= 0 && symbol < HSDLInputDevice::KEY_COUNT;
}

} // namespace

HSDLInputDevice::HSDLInputDevice(HCvarManager* owner) : HInputDevice(owner, KIND) {
	s_buildKeyTable();
}

HSDLInputDevice::~HSDLInputDevice() = default;

// The table is zeroed first, so every symbol not listed below maps to 0.
void HSDLInputDevice::s_buildKeyTable() {
	int32_t* t = s_sdlKeyToKeyCode;
	for (int i = 0; i < KEY_COUNT; ++i) {
		t[i] = 0;
	}
	static const int SAME[] = {
		SDLK_BACKSPACE, SDLK_TAB, SDLK_CLEAR, SDLK_RETURN, SDLK_PAUSE, SDLK_ESCAPE, SDLK_SPACE
	};
	// These SDL symbols already equal their virtual-key numbers, Return being 13 in both; Pause,
	// 19, has no key-code name and traces as unknown.
	for (int s : SAME) {
		t[s] = s;
	}
	for (int s = SDLK_0; s <= SDLK_9; ++s) {
		t[s] = s;
	}
	// SDL letters are lower case from 97 and the codes upper case from 65: SDLK_c, 99, maps to 65
	// + 2 = 67, KC_C.
	for (int s = SDLK_a; s <= SDLK_z; ++s) {
		t[s] = KC_A + (s - SDLK_a);
	}
	t[SDLK_DELETE] = KC_DELETE;
	// The keypad digits are offset the same way and land on 96 to 105.
	for (int s = SDLK_KP0; s <= SDLK_KP9; ++s) {
		t[s] = KC_NUMPAD0 + (s - SDLK_KP0);
	}
	t[SDLK_KP_PERIOD] = KC_DECIMAL;
	t[SDLK_KP_DIVIDE] = KC_DIVIDE;
	t[SDLK_KP_MULTIPLY] = KC_MULTIPLY;
	t[SDLK_KP_MINUS] = KC_SUBTRACT;
	t[SDLK_KP_PLUS] = KC_ADD;
	t[SDLK_KP_ENTER] = KC_RETURN;
	t[SDLK_UP] = KC_UP;
	t[SDLK_DOWN] = KC_DOWN;
	t[SDLK_RIGHT] = KC_RIGHT;
	t[SDLK_LEFT] = KC_LEFT;
	t[SDLK_INSERT] = KC_INSERT;
	t[SDLK_HOME] = KC_HOME;
	t[SDLK_END] = KC_END;
	t[SDLK_PAGEUP] = VK_PRIOR;
	t[SDLK_PAGEDOWN] = VK_NEXT;
	// F13 to F15 land on 124 to 126, which have no names.
	for (int s = SDLK_F1; s <= SDLK_F15; ++s) {
		t[s] = KC_F1 + (s - SDLK_F1);
	}
	t[SDLK_NUMLOCK] = VK_NUMLOCK;
	t[SDLK_SCROLLOCK] = VK_SCROLL;
	// Both Shift keys give the same code; the Ctrl and Alt keys are not listed and stay 0.
	t[SDLK_RSHIFT] = KC_SHIFT;
	t[SDLK_LSHIFT] = KC_SHIFT;
	t[SDLK_PRINT] = VK_PRINT;
	t[SDLK_MENU] = VK_LWIN;
}

HSDLInputDevice* HSDLInputDevice::getInstance(HCvarManager* owner) {
	// Built once, on first use, and destroyed when the process exits.
	static HSDLInputDevice s_instance(owner);
	// resetInstance only clears the pointer, and this points it back at the same static object.
	if (!s_pInstance) {
		s_pInstance = &s_instance;
	}
	return s_pInstance;
}

void HSDLInputDevice::resetInstance() {
	s_pInstance = nullptr;
}

bool HSDLInputDevice::create() {
	logPrint(">>>HSDLInputDevice::create()\n");
	logPrint("ok\n");
	onActivate();
	return true;
}

void HSDLInputDevice::shutdown() {
	onDeactivate();
}

void HSDLInputDevice::centreMouse() {
	// The pointer goes to the surface's middle: on a 640 by 480 surface that is 320,240.
	const SDL_Surface* screen = SDL_GetVideoSurface();
	if (screen) {
		SDL_WarpMouse(Uint16(screen->w / 2), Uint16(screen->h / 2));
	}
}

int32_t HSDLInputDevice::translateKey(int symbol) {
	return s_inTable(symbol) ? s_sdlKeyToKeyCode[symbol] : 0;
}

int32_t HSDLInputDevice::getModifiers() {
	return s_modifiers;
}

void HSDLInputDevice::setSDLCalls(const HSDLInputCalls* calls) {
	s_calls = calls ? *calls : SDL_CALLS;
}

const HSDLInputCalls& HSDLInputDevice::getSDLCalls() {
	return s_calls;
}

int HSDLInputDevice::pollEvents(HEventQueue* queue) {
	bool      pending = false;
	int       pendingX = 0, pendingY = 0;
	SDL_Event ev;
	// Drains SDL's whole queue on each poll; each SDL event becomes at most one HEvent.
	while (s_calls.pollEvent(&ev)) {
		HEvent e;
		switch (ev.type) {
			case SDL_ACTIVEEVENT:
				e.type = ET_ACTIVATE;
				e.data = ev.active.gain ? 1 : 0;
				break;

			case SDL_KEYDOWN: {
				const int    sym = s_symbolOf(ev.key.keysym);
				const SDLMod mod = ev.key.keysym.mod;
				s_modifiers = s_modifiersOf(mod);
				// The combinations are tried in this order, so Ctrl+G is checked first; a
				// combination posts nothing of its own kind but sets the flag that swallows its
				// release.
				if ((mod & KMOD_CTRL) && sym == SDLK_g) {
					// Queries the current grab, then sets the opposite.
					const SDL_GrabMode was = s_calls.grabInput(SDL_GRAB_QUERY);
					s_calls.grabInput(was == SDL_GRAB_ON ? SDL_GRAB_OFF : SDL_GRAB_ON);
					s_grabKeyDown = true;
				} else if ((mod & KMOD_META) && sym == SDLK_q) {
					e.type = ET_QUIT;
					s_quitKeyDown = true;
				} else if ((mod & (KMOD_ALT | KMOD_META)) && s_isReturn(sym)) {
					e.type = ET_TOGGLE_FULLSCREEN;
					s_fullscreenKeyDown = true;
				} else if ((mod & KMOD_META) && sym == SDLK_v) {
					e.type = ET_PASTE;
					s_pasteKeyDown = true;
				} else if (s_inTable(sym)) {
					e.type = ET_KEYDOWN;
					e.key = s_sdlKeyToKeyCode[sym];
					s_calls.getMouseState(&e.x, &e.y);
					const Uint16 unicode = ev.key.keysym.unicode;
					// Characters above 255 become 0, and Backspace is given character 8 whatever
					// SDL reported.
					e.character = unicode < 256 ? uint8_t(unicode) : 0;
					if (e.key == KC_BACK) {
						e.character = 8;
					}
					// A key event carries the pointer position itself, so motion that came before
					// it is not posted separately.
					pending = false;
				}
				break;
			}

			case SDL_KEYUP: {
				const int sym = s_symbolOf(ev.key.keysym);
				s_modifiers = s_modifiersOf(ev.key.keysym.mod);
				if (s_grabKeyDown && sym == SDLK_g) {
					s_grabKeyDown = false;
				} else if (s_quitKeyDown && sym == SDLK_q) {
					s_quitKeyDown = false;
				} else if (s_pasteKeyDown && sym == SDLK_v) {
					s_pasteKeyDown = false;
				} else if (s_fullscreenKeyDown && s_isReturn(sym)) {
					s_fullscreenKeyDown = false;
				} else if (s_inTable(sym)) {
					e.type = ET_KEYUP;
					e.key = s_sdlKeyToKeyCode[sym];
					s_calls.getMouseState(&e.x, &e.y);
					pending = false;
				}
				break;
			}

			// Only the last motion of a poll is posted, after the loop, and only if no key or
			// button event followed it: moves to 10,10 then 12,15 post one move to 12,15.
			case SDL_MOUSEMOTION:
				pending = true;
				pendingX = ev.motion.x;
				pendingY = ev.motion.y;
				break;

			case SDL_MOUSEBUTTONDOWN:
			case SDL_MOUSEBUTTONUP: {
				pending = false;
				int32_t key = 0;
				switch (ev.button.button) {
					case SDL_BUTTON_LEFT: key = KC_LBUTTON; break;
					case SDL_BUTTON_RIGHT: key = KC_RBUTTON; break;
					case SDL_BUTTON_MIDDLE: key = KC_MBUTTON; break;
					// SDL 1.2 numbers the wheel as buttons 4 and 5, so wheel turns post nothing.
					default: break; // the wheel and any further button
				}
				if (key) {
					e.type = ev.type == SDL_MOUSEBUTTONDOWN ? ET_KEYDOWN : ET_KEYUP;
					e.key = key;
					e.x = ev.button.x;
					e.y = ev.button.y;
				}
				break;
			}

			case SDL_QUIT: e.type = ET_QUIT; break;

			case SDL_VIDEOEXPOSE: e.type = ET_PAINT; break;

			default: break;
		}
		// Events left as ET_NONE are not posted: unhandled kinds, the special combinations and the
		// releases they swallow.
		if (e.type != ET_NONE) {
			e.modifiers = s_modifiers;
			queue->postEvent(e);
		}
	}
	// Posted last, so it follows every other event of this poll; the queue drops it if the
	// position equals the last one posted.
	if (pending) {
		HEvent move;
		move.type = ET_MOUSEMOVE;
		move.x = pendingX;
		move.y = pendingY;
		queue->postEvent(move);
	}
	return 1;
}
