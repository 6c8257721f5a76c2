// HSystemDevice: the base of every device (display, input, audio); it holds
// the owner pointer given at creation, which no device itself uses.
#pragma once

class HCvarManager;

class HSystemDevice {
public:
	explicit HSystemDevice(HCvarManager* owner) : m_pOwner(owner) {}
	virtual ~HSystemDevice() = default;

	HCvarManager* getOwner() const { return m_pOwner; }

private:
	HSystemDevice(const HSystemDevice&) = delete;
	HSystemDevice& operator=(const HSystemDevice&) = delete;

	HCvarManager* m_pOwner;
};
