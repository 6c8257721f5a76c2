// ZBBoardView: the interface's out-of-line destructor.
#include "game/ZBBoardView.h"

ZBBoardView::~ZBBoardView() {
}
