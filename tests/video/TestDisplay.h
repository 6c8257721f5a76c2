// A display device over a screen buffer of the test's own, with guard bytes
// around it and padding at the end of every row, that records what it hands
// to the platform.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/video/DisplayDevice.h"

class TestDisplay : public H2DDisplayDevice {
public:
	enum { GUARD_BYTES = 256, ROW_PADDING = 12, GUARD = 0xA5 };

	TestDisplay(int width, int height, bool withScreen = true) : H2DDisplayDevice(nullptr) {
		m_iPitch = width * 2 + ROW_PADDING;
		m_memory.assign(size_t(GUARD_BYTES * 2 + m_iPitch * height), uint8_t(GUARD));
		if (withScreen) {
			getScreenSurface().attachPixels(reinterpret_cast<uint16_t*>(m_memory.data() + GUARD_BYTES), width, height,
											m_iPitch);
			fill(0);
		}
		initScreen(width, height, "test", false, 0);
	}

	void              shutdownScreen() override { ++m_iShutdowns; }
	void              clear(const Vec3&) override {}
	H2DMemorySurface* createSurfaceFromImage(const HImage*) override {
		H2DMemorySurface* s = m_pNextSurface;
		m_pNextSurface = nullptr;
		return s;
	}
	void showCursor(bool) override {}
	void updateRects(const HRect* rects, int count) override { m_updates.emplace_back(rects, rects + count); }

	uint16_t pixel(int x, int y) const {
		uint16_t v;
		std::memcpy(&v, m_memory.data() + GUARD_BYTES + y * m_iPitch + x * 2, 2);
		return v;
	}
	void setPixel(int x, int y, uint16_t value) {
		std::memcpy(m_memory.data() + GUARD_BYTES + y * m_iPitch + x * 2, &value, 2);
	}
	void fill(uint16_t value) {
		for (int y = 0; y < getScreenSurface().getHeight(); ++y) {
			for (int x = 0; x < getScreenSurface().getWidth(); ++x) {
				setPixel(x, y, value);
			}
		}
	}
	// True while the guard bytes and the padding of every row are untouched.
	bool guardsIntact() const {
		const int width = getWidth();
		for (size_t i = 0; i < m_memory.size(); ++i) {
			const int64_t inside = int64_t(i) - GUARD_BYTES;
			const bool    onScreen =
					inside >= 0 && inside < int64_t(m_iPitch) * getHeight() && inside % m_iPitch < width * 2;
			if (!onScreen && m_memory[i] != GUARD) {
				return false;
			}
		}
		return true;
	}

	H2DMemorySurface*               m_pNextSurface = nullptr;
	std::vector<std::vector<HRect>> m_updates;
	int                             m_iShutdowns = 0;

private:
	std::vector<uint8_t> m_memory;
	int                  m_iPitch;
};
