#include "game/ZBBoardView.h"

ZBBoardView::~ZBBoardView() {
}
