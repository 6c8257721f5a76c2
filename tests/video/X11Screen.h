// Helpers of the tests that need a real X server: the fixture that takes the
// server for one test at a time and switches SDL to its X11 driver, reading
// back what the server shows in SDL's window, and writing it as a PNG.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ScopedEnv.h"
#include "tests/support/SharedXServer.h"
#include "tests/support/X11Picture.h"

class HSDL2DDisplayDevice;

class X11ScreenTest : public ::testing::Test {
protected:
	// Skips without DISPLAY; otherwise waits for the server to be free (tests
	// run in parallel and share it) and selects SDL's X11 driver.
	void SetUp() override;
	void TearDown() override; // destroys m_device, quits SDL, restores the driver

	// What the X server shows of SDL's window now; empty when it cannot be read.
	X11Picture readWindow();
	// Takes SDL's pending events until the pointer is at (x, y), for at most 20 s.
	bool waitForPointer(int x, int y);
	void drainSDLEvents();

	HSDL2DDisplayDevice* m_device = nullptr;

private:
	SharedXServer m_server;
	ScopedEnv     m_env;
};
