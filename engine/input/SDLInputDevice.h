// HSDLInputDevice: the input device over SDL 1.2's event queue, one static
// instance per process; translates key symbols, coalesces pointer motion and
// handles the grab, quit, full-screen and paste key combinations itself.
#pragma once

#include <SDL.h>

#include "engine/input/InputDevice.h"

// The SDL calls the device makes while polling; tests put their own in place.
struct HSDLInputCalls {
	int (*pollEvent)(SDL_Event* event);
	Uint8 (*getMouseState)(int* x, int* y);
	SDL_GrabMode (*grabInput)(SDL_GrabMode mode);
};

class HSDLInputDevice : public HInputDevice {
public:
	enum {
		KIND = 2,
		KEY_COUNT = 323 // SDL 1.2 key symbols 0 to 322
	};

	// The one instance, built on the first call with that owner; later calls
	// ignore the owner. Never null.
	static HSDLInputDevice* getInstance(HCvarManager* owner);
	static void             resetInstance(); // forgets the pointer; the object stays

	bool create() override;
	int  pollEvents(HEventQueue* queue) override; // 1
	void shutdown() override;
	void onDeactivate() override {}
	void onActivate() override {}
	void centreMouse() override; // nothing without a video surface

	// The key code of an SDL key symbol; 0 for unmapped ones and outside the table.
	static int32_t translateKey(int symbol);
	static int32_t getModifiers(); // EM_* bits of the last key event

	// Null puts SDL's own calls back.
	static void                  setSDLCalls(const HSDLInputCalls* calls);
	static const HSDLInputCalls& getSDLCalls();

	~HSDLInputDevice() override;

private:
	explicit HSDLInputDevice(HCvarManager* owner);

	static void s_buildKeyTable();
};
