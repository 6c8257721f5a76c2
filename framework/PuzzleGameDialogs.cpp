#include "framework/PuzzleGame.h"

// STAND-IN: the dialog toolkit replaces both bodies with the message box and
// the slide show; until then no dialog is shown.
int HPuzzleGame::m_messageBox(int, int, int, const char*, const char*, const char*, const char*, const char*) {
	return MBR_NONE;
}

// STAND-IN: see above.
int HPuzzleGame::m_slideShow(int, int, const char*, const char*, const char*, const char*, const char*, const char*,
							 const char* const*, int) {
	return 1;
}
