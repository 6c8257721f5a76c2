/*
 * Pins the 44-byte record that toRecord writes and fromRecord reads against a hex fixture with a
 * distinct value in every field. The record is stored as little-endian 32-bit words, with the
 * 64-bit time split into a low and a high word. It also checks that eventTypeName and keyCodeName
 * return null outside their tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Event.h"
#include "engine/input/KeyCodes.h"

// Reads two hex digits per byte, and an odd last digit is dropped.
static std::vector<uint8_t> s_hex(const char* text) {
	std::vector<uint8_t> out;
	for (const char* p = text; p[0] && p[1]; p += 2) {
		out.push_back(uint8_t(std::stoi(std::string(p, 2), nullptr, 16)));
	}
	return out;
}

// One record with a distinct value in every field and a time above 2^32.
static const char* const s_fixture = "08000000"  // type ET_KEYDOWN
									 "89674523"  // time, low word
									 "02010000"  // time, high word: 0x0000010223456789
									 "FEFFFFFF"  // data -2
									 "05000000"  // modifiers shift | control
									 "44332211"  // reserved
									 "88776655"  // reserved
									 "2C010000"  // key 300
									 "E9000000"  // character 0xE9, then three zero bytes
									 "80FDFFFF"  // x -640
									 "E0010000"; // y 480

TEST(EventRecord, WritesTheFixtureByteForByte) {
	HEvent e;
	e.type = ET_KEYDOWN;
	e.time = KyTime::fromTime64(0x0000010223456789ull);
	e.data = -2;
	e.modifiers = EM_SHIFT | EM_CONTROL;
	e.reserved1 = 0x11223344;
	e.reserved2 = 0x55667788;
	e.key = 300;
	e.character = 0xE9;
	e.x = -640;
	e.y = 480;
	uint8_t record[HEvent::RECORD_SIZE];
	e.toRecord(record);
	EXPECT_EQ(std::vector<uint8_t>(record, record + HEvent::RECORD_SIZE), s_hex(s_fixture));
}

TEST(EventRecord, ParsesTheFixtureAndIgnoresPadding) {
	std::vector<uint8_t> bytes = s_hex(s_fixture);
	ASSERT_EQ(bytes.size(), size_t(HEvent::RECORD_SIZE));
	// Bytes 33 and 35 are padding after the character byte at offset 32.
	bytes[33] = 0xAA; // padding written by someone else is ignored
	bytes[35] = 0x55;
	HEvent e;
	e.fromRecord(bytes.data());
	EXPECT_EQ(e.type, ET_KEYDOWN);
	EXPECT_EQ(e.time.getTime64(), 0x0000010223456789ull);
	EXPECT_EQ(e.data, -2);
	EXPECT_EQ(e.modifiers, 5);
	EXPECT_EQ(e.reserved1, 0x11223344);
	EXPECT_EQ(e.reserved2, 0x55667788);
	EXPECT_EQ(e.key, 300);
	EXPECT_EQ(e.character, 0xE9);
	EXPECT_EQ(e.x, -640);
	EXPECT_EQ(e.y, 480);
	uint8_t again[HEvent::RECORD_SIZE];
	e.toRecord(again);
	// Writing again puts zeros back in the padding, so the output matches the fixture.
	EXPECT_EQ(std::vector<uint8_t>(again, again + HEvent::RECORD_SIZE), s_hex(s_fixture));
}

TEST(EventRecord, ANewEventIsAllZero) {
	HEvent  e;
	uint8_t record[HEvent::RECORD_SIZE];
	e.toRecord(record);
	// A default HEvent writes 44 zero bytes.
	EXPECT_EQ(std::vector<uint8_t>(record, record + HEvent::RECORD_SIZE), std::vector<uint8_t>(HEvent::RECORD_SIZE, 0));
}

TEST(EventNames, TablesAreBoundsChecked) {
	EXPECT_STREQ(eventTypeName(ET_NONE), "ET_NONE");
	EXPECT_STREQ(eventTypeName(ET_TOGGLE_FULLSCREEN), "ET_TOGGLE_FULLSCREEN");
	EXPECT_STREQ(eventTypeName(ET_TIMESTAMP), "ET_TIMESTAMP");
	// ET_COUNT is one past the last named type.
	EXPECT_EQ(eventTypeName(ET_COUNT), nullptr);
	EXPECT_EQ(eventTypeName(-1), nullptr);
	EXPECT_EQ(eventTypeName(INT32_MAX), nullptr);

	struct {
		int32_t     code;
		const char* name;
	} keys[] = {
		{ 0, "KC_INVALID" }, { 1, "KC_LBUTTON" },  { 4, "KC_MBUTTON" },     { 13, "KC_RETURN" },
		{ 48, "KC_0" },      { 57, "KC_9" },       { 65, "KC_A" },          { 66, "KC_B" },
		{ 90, "KC_Z" },      { 96, "KC_NUMPAD0" }, { 108, "KC_SEPARATOR" }, { 111, "KC_DIVIDE" },
		{ 112, "KC_F1" },    { 123, "KC_F12" },    { 288, "KC_JOY0" },      { 289, "KC_JOY1" },
		{ 3, nullptr },      { 19, nullptr },      { 33, nullptr },         { 91, nullptr },
		{ 124, nullptr },    { 290, nullptr },     { -1, nullptr },         { INT32_MIN, nullptr },
	};
	// Codes in the gaps between named keys, codes past KC_JOY1 and negative codes all give null.
	for (auto k : keys) {
		const char* got = keyCodeName(k.code);
		if (k.name) {
			EXPECT_STREQ(got, k.name) << k.code;
		} else {
			EXPECT_EQ(got, nullptr) << k.code;
		}
	}
}
