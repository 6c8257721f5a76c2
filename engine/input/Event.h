// HEvent: one input event, and the 44-byte little-endian record that stores it
// in journal and demo files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/KyTime.h"

enum HEventType : int32_t {
	ET_NONE = 0, // no event: a failed take leaves this type
	ET_QUIT = 1,
	ET_PASTE = 2,
	ET_TOGGLE_FULLSCREEN = 3,
	ET_PAINT = 4,
	ET_ACTIVATE = 5,         // data 1 focus gained, 0 lost
	ET_WINDOW_MINIMIZED = 6, // data: the minimised flag
	ET_KEYUP = 7,
	ET_KEYDOWN = 8,
	ET_DPAD = 9,
	ET_COMMAND = 10, // data: a command number
	ET_NETWORK = 11,
	ET_MOUSEMOVE = 12,
	ET_MOUSEWHEEL = 13,
	ET_TIMESTAMP = 14, // time passes; posted by the queue itself
	ET_COUNT = 15
};

enum { EM_SHIFT = 1, EM_ALT = 2, EM_CONTROL = 4 };

// The name of a type ("ET_KEYDOWN"), or null for a value outside the table.
const char* eventTypeName(int32_t type);

struct HEvent {
	enum { RECORD_SIZE = 44 };

	// A new event is all zeros, so a poster fills in only what its type uses.
	int32_t type = ET_NONE; // an HEventType; records from a file may hold any value
	KyTime  time;           // milliseconds, stamped by the queue when posted
	int32_t data = 0;
	int32_t modifiers = 0; // EM_* bits
	int32_t reserved1 = 0;
	int32_t reserved2 = 0;
	int32_t key = 0;       // an HKeyCode for key and button events, else 0
	uint8_t character = 0; // the character typed, 0 when none
	uint8_t padding[3] = { 0, 0, 0 };
	int32_t x = 0; // pointer position in window pixels
	int32_t y = 0;

	void clear(); // every field 0, type ET_NONE

	// The record, field by field: type at 0, time low at 4 and high at 8,
	// data 12, modifiers 16, reserved 20 and 24, key 28, character 32,
	// zeros 33 to 35, x 36, y 40; every number little-endian.
	void toRecord(uint8_t record[RECORD_SIZE]) const;
	void fromRecord(const uint8_t record[RECORD_SIZE]); // padding read as 0
};

// The struct mirrors the record on little-endian hosts; the record itself is
// always written byte by byte.
static_assert(sizeof(HEvent) == HEvent::RECORD_SIZE, "an event is 44 bytes");
static_assert(offsetof(HEvent, time) == 4 && offsetof(HEvent, data) == 12 && offsetof(HEvent, key) == 28 &&
					  offsetof(HEvent, character) == 32 && offsetof(HEvent, x) == 36 && offsetof(HEvent, y) == 40,
			  "event record layout");
