// HEventSource: something the event queue polls when it runs dry; it posts
// whatever events it has pending (the input device's source is the one).
#pragma once

#include "engine/core/Object.h"

class HEventQueue;

class HEventSource : public HObject {
public:
	virtual void poll(HEventQueue* queue) = 0;
};
