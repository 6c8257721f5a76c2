// The input device base and the event source it owns.
#include "engine/input/InputDevice.h"

#include "engine/input/InputDeviceEventSource.h"

HInputDevice::HInputDevice(HCvarManager* owner, int kind)
	: HSystemDevice(owner), m_pEventSource(new HInputDeviceEventSource(this)), m_iKind(kind) {
}

HInputDevice::~HInputDevice() {
	delete m_pEventSource;
}
