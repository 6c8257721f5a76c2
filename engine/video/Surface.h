// H2DSurface: a rectangle of 16-bit pixels in the screen's format, as the
// renderer sees it; the concrete surface is H2DMemorySurface.
#pragma once

class H2DSurface {
public:
	virtual int  getWidth() const = 0;
	virtual int  getHeight() const = 0;
	virtual void releaseBuffers() {} // frees the pixel memory; nothing to free here
	// Surfaces are destroyed through the display device, which releases the
	// buffers first; a destructor frees nothing, since the screen surface
	// points at the platform's memory.
	virtual ~H2DSurface() = default;
};
