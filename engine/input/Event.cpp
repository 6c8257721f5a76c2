#include "engine/input/Event.h"

namespace {

const char* const s_typeNames[ET_COUNT] = {
	"ET_NONE", "ET_QUIT", "ET_PASTE", "ET_TOGGLE_FULLSCREEN", "ET_PAINT",
	"ET_ACTIVATE", "ET_WINDOW_MINIMIZED", "ET_KEYUP", "ET_KEYDOWN", "ET_DPAD",
	"ET_COMMAND", "ET_NETWORK", "ET_MOUSEMOVE", "ET_MOUSEWHEEL", "ET_TIMESTAMP",
};

uint8_t* s_putLE32(uint8_t* p, uint32_t v) {
	p[0] = uint8_t(v);
	p[1] = uint8_t(v >> 8);
	p[2] = uint8_t(v >> 16);
	p[3] = uint8_t(v >> 24);
	return p + 4;
}

uint32_t s_getLE32(const uint8_t* p) {
	return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

const char* eventTypeName(int32_t type) {
	return type >= 0 && type < ET_COUNT ? s_typeNames[type] : nullptr;
}

void HEvent::clear() {
	*this = HEvent();
}

void HEvent::toRecord(uint8_t record[RECORD_SIZE]) const {
	uint8_t* p = record;
	p = s_putLE32(p, uint32_t(type));
	p = s_putLE32(p, time.getLow());
	p = s_putLE32(p, time.getHigh());
	p = s_putLE32(p, uint32_t(data));
	p = s_putLE32(p, uint32_t(modifiers));
	p = s_putLE32(p, uint32_t(reserved1));
	p = s_putLE32(p, uint32_t(reserved2));
	p = s_putLE32(p, uint32_t(key));
	p = s_putLE32(p, character);
	p = s_putLE32(p, uint32_t(x));
	s_putLE32(p, uint32_t(y));
}

void HEvent::fromRecord(const uint8_t record[RECORD_SIZE]) {
	type = int32_t(s_getLE32(record + 0));
	time = KyTime(s_getLE32(record + 4), s_getLE32(record + 8));
	data = int32_t(s_getLE32(record + 12));
	modifiers = int32_t(s_getLE32(record + 16));
	reserved1 = int32_t(s_getLE32(record + 20));
	reserved2 = int32_t(s_getLE32(record + 24));
	key = int32_t(s_getLE32(record + 28));
	character = record[32];
	padding[0] = padding[1] = padding[2] = 0;
	x = int32_t(s_getLE32(record + 36));
	y = int32_t(s_getLE32(record + 40));
}
