// The event source that polls an input device.
#include "engine/input/InputDeviceEventSource.h"

#include "engine/input/InputDevice.h"

void HInputDeviceEventSource::poll(HEventQueue* queue) {
	if (m_pDevice) {
		m_pDevice->pollEvents(queue);
	}
}
