// Key and mouse-button codes and their names.
#include "engine/input/KeyCodes.h"

#include <cstddef>

namespace {

// One row of the name table: a key code and its printed name.
struct KeyName {
	int32_t     code;
	const char* name;
};

// The # operator makes each name the enumerator's own spelling, so KC_ENTRY(KC_SPACE) gives { 32,
// "KC_SPACE" } and a name can never drift from its code.
#define KC_ENTRY(k)                                                                                                    \
	{ k, #k }

// In code order; a lookup walks it, which is fast enough for traces.
const KeyName s_keyNames[] = {
	KC_ENTRY(KC_INVALID),  KC_ENTRY(KC_LBUTTON), KC_ENTRY(KC_RBUTTON),  KC_ENTRY(KC_MBUTTON), KC_ENTRY(KC_BACK),
	KC_ENTRY(KC_TAB),      KC_ENTRY(KC_CLEAR),   KC_ENTRY(KC_RETURN),   KC_ENTRY(KC_SHIFT),   KC_ENTRY(KC_CONTROL),
	KC_ENTRY(KC_MENU),     KC_ENTRY(KC_ESCAPE),  KC_ENTRY(KC_SPACE),    KC_ENTRY(KC_END),     KC_ENTRY(KC_HOME),
	KC_ENTRY(KC_LEFT),     KC_ENTRY(KC_UP),      KC_ENTRY(KC_RIGHT),    KC_ENTRY(KC_DOWN),    KC_ENTRY(KC_INSERT),
	KC_ENTRY(KC_DELETE),   KC_ENTRY(KC_0),       KC_ENTRY(KC_1),        KC_ENTRY(KC_2),       KC_ENTRY(KC_3),
	KC_ENTRY(KC_4),        KC_ENTRY(KC_5),       KC_ENTRY(KC_6),        KC_ENTRY(KC_7),       KC_ENTRY(KC_8),
	KC_ENTRY(KC_9),        KC_ENTRY(KC_A),       KC_ENTRY(KC_B),        KC_ENTRY(KC_C),       KC_ENTRY(KC_D),
	KC_ENTRY(KC_E),        KC_ENTRY(KC_F),       KC_ENTRY(KC_G),        KC_ENTRY(KC_H),       KC_ENTRY(KC_I),
	KC_ENTRY(KC_J),        KC_ENTRY(KC_K),       KC_ENTRY(KC_L),        KC_ENTRY(KC_M),       KC_ENTRY(KC_N),
	KC_ENTRY(KC_O),        KC_ENTRY(KC_P),       KC_ENTRY(KC_Q),        KC_ENTRY(KC_R),       KC_ENTRY(KC_S),
	KC_ENTRY(KC_T),        KC_ENTRY(KC_U),       KC_ENTRY(KC_V),        KC_ENTRY(KC_W),       KC_ENTRY(KC_X),
	KC_ENTRY(KC_Y),        KC_ENTRY(KC_Z),       KC_ENTRY(KC_NUMPAD0),  KC_ENTRY(KC_NUMPAD1), KC_ENTRY(KC_NUMPAD2),
	KC_ENTRY(KC_NUMPAD3),  KC_ENTRY(KC_NUMPAD4), KC_ENTRY(KC_NUMPAD5),  KC_ENTRY(KC_NUMPAD6), KC_ENTRY(KC_NUMPAD7),
	KC_ENTRY(KC_NUMPAD8),  KC_ENTRY(KC_NUMPAD9), KC_ENTRY(KC_MULTIPLY), KC_ENTRY(KC_ADD),     KC_ENTRY(KC_SEPARATOR),
	KC_ENTRY(KC_SUBTRACT), KC_ENTRY(KC_DECIMAL), KC_ENTRY(KC_DIVIDE),   KC_ENTRY(KC_F1),      KC_ENTRY(KC_F2),
	KC_ENTRY(KC_F3),       KC_ENTRY(KC_F4),      KC_ENTRY(KC_F5),       KC_ENTRY(KC_F6),      KC_ENTRY(KC_F7),
	KC_ENTRY(KC_F8),       KC_ENTRY(KC_F9),      KC_ENTRY(KC_F10),      KC_ENTRY(KC_F11),     KC_ENTRY(KC_F12),
	KC_ENTRY(KC_JOY0),     KC_ENTRY(KC_JOY1),
};

#undef KC_ENTRY

// The 87 are 21 single codes, 10 digits, 26 letters, 10 keypad digits, 6 keypad operators, 12
// function keys and 2 joystick codes; dropping or adding a row stops the build until this count is
// changed with it.
static_assert(sizeof(s_keyNames) / sizeof(s_keyNames[0]) == 87, "every named key code has its name");

} // namespace

// A linear scan in which the first matching row wins; any number not listed, such as 33 or a
// negative value, gives null, which keyName turns into an Unknown text.
const char* keyCodeName(int32_t code) {
	for (const KeyName& k : s_keyNames) {
		if (k.code == code) {
			return k.name;
		}
	}
	return nullptr;
}
