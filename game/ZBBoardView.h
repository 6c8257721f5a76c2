// ZBBoardView: what the board needs of the game's drawing while explosions
// count down: the picture that shows a cell, and where to repaint.
#pragma once

class QVSprite;
class ZBCell;
struct HRect;

class ZBBoardView {
public:
	virtual ~ZBBoardView();

	virtual QVSprite* getCellSprite(ZBCell& cell) = 0; // picture for the cell now, or null
	virtual void      getSpriteSize(const QVSprite* sprite, int& width, int& height) = 0;
	virtual HRect     getArenaRect() = 0; // screen coordinates
	virtual void      invalidateRect(const HRect& rect) = 0;
};
