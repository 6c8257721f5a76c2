// HInputDevice: the platform's keyboard, mouse and window events as HEvent
// records; the event queue reaches it through the event source it owns.
#pragma once

#include <cstdint>

#include "engine/core/SystemDevice.h"

class HEventQueue;
class HInputDeviceEventSource;

struct HInputPoint {
	int32_t x;
	int32_t y;
};

class HInputDevice : public HSystemDevice {
public:
	HInputDevice(HCvarManager* owner, int kind);
	~HInputDevice() override; // deletes the event source

	virtual bool         create() = 0;
	virtual int          pollEvents(HEventQueue* queue) = 0; // posts every pending platform event
	virtual void         shutdown() = 0;
	virtual void         onDeactivate() = 0; // the window lost the focus
	virtual void         onActivate() = 0;   // the window gained it
	virtual void         update() {}
	virtual HInputPoint* getPointA() { return &m_pointA; }
	virtual HInputPoint* getPointB() { return &m_pointB; }
	virtual void         centreMouse() = 0;

	HInputDeviceEventSource* getEventSource() const { return m_pEventSource; }
	int                      getKind() const { return m_iKind; }

private:
	HInputDeviceEventSource* m_pEventSource;
	int32_t                  m_iKind;
	HInputPoint              m_pointA = { 0, 0 };
	HInputPoint              m_pointB = { 0, 0 };
};
