// ZBTileTypes: the points of each tile kind.
#include "game/ZBTileTypes.h"

#include "engine/core/Messages.h"
#include "game/ZBCell.h"

namespace {
// Indexed by type; the blank scores nothing.
const int s_tileScores[TT_WILD + 1] = { 0, 10, 15, 20, 25, 30, 35, 40, 45, 50, 60, 70, 80, 90, 0, 100 };
}

int getTileScore(int type) {
	if (type < TT_ORANGE || type > TT_WILD) {
		debugPrint("getTileScore() - attempted to get score for type %d", type);
		return 0;
	}
	return s_tileScores[type];
}

int getTileScore(const ZBCell& cell) {
	return getTileScore(cell.m_type);
}
