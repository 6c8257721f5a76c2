// Small fixtures of the dialog tests: a display that turns pictures into
// surfaces and remembers the texts it was asked to draw, pictures made in
// memory, and a dialog that records what it was asked to repaint.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "engine/input/EventSource.h"
#include "engine/video/Blend.h"
#include "engine/video/SurfaceFromImage.h"
#include "ui/QVDialog.h"
#include "ui/QVSprite.h"
#include "tests/support/FrameworkHarness.h"
#include "tests/video/TestDisplay.h"

inline bool operator==(const HRect& a, const HRect& b) {
	return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}
inline std::ostream& operator<<(std::ostream& out, const HRect& r) {
	return out << rectText(r);
}

// A 5-6-5 screen of the test's own.
class PictureDisplay : public TestDisplay {
public:
	struct DrawnText {
		std::string text;
		int         x, y;
		HRect       clip;
		int         alignment;
	};

	PictureDisplay(int width, int height) : TestDisplay(width, height) { setPixelFormat(5, 6, 5, 11, 5, 0); }

	H2DMemorySurface* createSurfaceFromImage(const HImage* image) override {
		return convertImageToSurface(image, getPixelFormat());
	}
	int drawText(const char* text, int x, int y, const HRect& clip, int alignment, const HFont* font,
				 const Vec4& colour) override {
		texts.push_back({ text, x, y, clip, alignment });
		return TestDisplay::drawText(text, x, y, clip, alignment, font, colour);
	}

	std::vector<DrawnText> texts;
};

// An opaque picture, unloaded when the test ends.
struct TestPicture {
	QVSprite sprite;

	~TestPicture() { release(); }
	// Before the display that made the surface goes.
	void release() {
		while (sprite.isLoaded()) {
			sprite.unload();
		}
	}
	void make(H2DDisplayDevice& display, int w, int h, uint32_t rgb) {
		HImage image(w, h, 2);
		for (int y = 0; y < h; ++y) {
			for (int x = 0; x < w; ++x) {
				image.setPixel32(x, y, HImage::makePixel32(rgb >> 16 & 255, rgb >> 8 & 255, rgb & 255, 255));
			}
		}
		ASSERT_TRUE(sprite.createFromImage(&display, &image));
	}
	// Every pixel a different colour, none of them magenta.
	void makePattern(H2DDisplayDevice& display, int w, int h) {
		HImage image(w, h, 2);
		for (int y = 0; y < h; ++y) {
			for (int x = 0; x < w; ++x) {
				image.setPixel32(x, y, HImage::makePixel32(x * 5 & 255, y * 12 & 255, (x + y) * 3 & 255, 255));
			}
		}
		ASSERT_TRUE(sprite.createFromImage(&display, &image));
	}
	uint16_t pixel(int x, int y) const {
		const H2DMemorySurface* s = static_cast<const H2DMemorySurface*>(sprite.getSurface());
		return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(s->getPixels()) +
												 y * s->getPitch())[x];
	}
};

// Remembers every area it is asked to repaint, and still repaints it.
class RecordingDialog : public QVDialog {
public:
	void invalidate(const HRect& rect) override {
		invalidated.push_back(rect);
		QVDialog::invalidate(rect);
	}
	std::vector<HRect> invalidated;
};

// Polled when the queue runs dry, that is after each pass has been presented.
class ScreenProbe : public HEventSource {
public:
	void                  poll(HEventQueue*) override { look(); }
	std::function<void()> look;
};
