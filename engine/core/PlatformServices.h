// The primitives the portable core asks of the platform it runs on; each
// platform layer defines them once (engine/platform/PosixPlatform.cpp here).
#pragma once

int platformMessageBox(int flags, const char* title, const char* text); // shows the box; always 1
