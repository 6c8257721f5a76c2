// Input events and their 44-byte journal record.
#include "engine/input/Event.h"

#include "engine/core/ZOLT.h"

namespace {

// Indexed by event type, so the entries must stay in the order of the ET_ values, one for each
// value below ET_COUNT.
const char* const s_typeNames[ET_COUNT] = {
	"ET_NONE",
	"ET_QUIT",
	"ET_PASTE",
	"ET_TOGGLE_FULLSCREEN",
	"ET_PAINT",
	"ET_ACTIVATE",
	"ET_WINDOW_MINIMIZED",
	"ET_KEYUP",
	"ET_KEYDOWN",
	"ET_DPAD",
	"ET_COMMAND",
	"ET_NETWORK",
	"ET_MOUSEMOVE",
	"ET_MOUSEWHEEL",
	"ET_TIMESTAMP",
};

} // namespace

const char* eventTypeName(int32_t type) {
	// Null for any type outside 0..ET_COUNT-1, such as a negative value or one read from a damaged
	// record.
	return type >= 0 && type < ET_COUNT ? s_typeNames[type] : nullptr;
}

void HEvent::clear() {
	*this = HEvent();
}

// Eleven little-endian 32-bit words fill the 44 bytes: type at 0, the time's low and high halves
// at 4 and 8, then data, modifiers, both reserved fields, key, character, x and y.
void HEvent::toRecord(uint8_t record[RECORD_SIZE]) const {
	unsigned char* p = record;
	p = ZOLT_putLE32(p, uint32_t(type));
	p = ZOLT_putLE32(p, time.getLow());
	p = ZOLT_putLE32(p, time.getHigh());
	p = ZOLT_putLE32(p, uint32_t(data));
	p = ZOLT_putLE32(p, uint32_t(modifiers));
	p = ZOLT_putLE32(p, uint32_t(reserved1));
	p = ZOLT_putLE32(p, uint32_t(reserved2));
	p = ZOLT_putLE32(p, uint32_t(key));
	p = ZOLT_putLE32(p, character);
	p = ZOLT_putLE32(p, uint32_t(x));
	ZOLT_putLE32(p, uint32_t(y));
}

void HEvent::fromRecord(const uint8_t record[RECORD_SIZE]) {
	type = int32_t(ZOLT_getLE32(record + 0));
	time = KyTime(ZOLT_getLE32(record + 4), ZOLT_getLE32(record + 8));
	data = int32_t(ZOLT_getLE32(record + 12));
	modifiers = int32_t(ZOLT_getLE32(record + 16));
	reserved1 = int32_t(ZOLT_getLE32(record + 20));
	reserved2 = int32_t(ZOLT_getLE32(record + 24));
	key = int32_t(ZOLT_getLE32(record + 28));
	// Only the byte at offset 32 is read for character; padding, which the record does not hold,
	// is zeroed so the decoded event has no stale bytes.
	character = record[32];
	padding[0] = padding[1] = padding[2] = 0;
	x = int32_t(ZOLT_getLE32(record + 36));
	y = int32_t(ZOLT_getLE32(record + 40));
}
