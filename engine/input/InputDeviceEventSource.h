// HInputDeviceEventSource: the event source through which the queue polls an
// input device when it runs dry.
#pragma once

#include "engine/input/EventSource.h"

class HInputDevice;

class HInputDeviceEventSource : public HEventSource {
public:
	explicit HInputDeviceEventSource(HInputDevice* device) : m_pDevice(device) {}

	void          poll(HEventQueue* queue) override; // nothing without a device
	HInputDevice* getDevice() const { return m_pDevice; }

private:
	HInputDevice* m_pDevice;
};
