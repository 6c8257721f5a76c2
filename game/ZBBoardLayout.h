// Where the board lies on the screen: cell (x, y) has its top-left corner at
// (BOARD_X + CELL_PITCH x, BOARD_Y + CELL_PITCH y).
#pragma once

const int BOARD_X = 107; // top-left corner of cell (0, 0)
const int BOARD_Y = 101;
const int CELL_PITCH = 42; // pixels between cells on screen
