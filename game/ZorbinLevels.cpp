// Stand-ins for the moves, board resolution and level table: they do nothing yet.
#include "game/Zorbin.h"

bool Zorbin::m_isGameInProgress() {
	return false;
}

bool Zorbin::m_isBoardInPlay() {
	return false;
}

void Zorbin::m_clickTile(int, int) {
}

void Zorbin::m_dragTile(int, int) {
}

void Zorbin::m_initLevels() {
}

void Zorbin::handleArrowKey(int) {
}

void Zorbin::m_addScorePopup(int) {
}

void Zorbin::m_resolveBoard(bool& wildcardEntered) {
	wildcardEntered = false;
}

void Zorbin::m_returnToStart() {
}

void Zorbin::m_restartGame() {
}

void Zorbin::m_startGame(int) {
}

void Zorbin::m_nextLevel() {
}
