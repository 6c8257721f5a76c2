// H2DSurfaceWithAlpha: a surface with an optional 8-bit alpha value per pixel,
// rows packed (width bytes a row); 255 opaque, 0 transparent, null when opaque.
#pragma once

#include <cstdint>

#include "engine/video/Surface.h"

class H2DSurfaceWithAlpha : public H2DSurface {
public:
	// Takes ownership of the buffer (allocated with new[]); a different buffer
	// held before is freed.
	virtual void     setAlpha(uint8_t* alpha);
	virtual uint8_t* getAlpha() const { return m_pAlpha; }

protected:
	uint8_t* m_pAlpha = nullptr;
};
