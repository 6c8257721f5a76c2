// TestPlayer: a small player for tests and benchmarks. It reads the board
// model, picks a slide that completes a line when one exists (looking a few
// slides ahead), and turns it into what a person would do: a click on the
// cell, or arrow-key presses, at a person's pace in event time. In the
// tutorial it clicks the cells the tutorial asks for.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/input/Event.h"

class GameDriver;
class ZBBoard;
class Zorbin;

class TestPlayer {
public:
	enum Input { MOUSE, ARROW_KEYS };

	struct Pace {
		uint32_t thinkMs = 350; // from the board settling to the next press
		uint32_t holdMs = 90;   // a press held this long before the release
		uint32_t readMs = 600;  // an information screen read before Enter
	};

	explicit TestPlayer(Input input = MOUSE);
	TestPlayer(Input input, const Pace& pace);

	// The target cell of the next slide; false when the blank has no move.
	// A slide that completes a line now wins, then the first slide of the
	// shortest sequence (up to depth slides) that completes one; otherwise a
	// fixed pseudo-random legal slide.
	bool chooseMove(const ZBBoard& board, int& x, int& y, int depth = 3);

	// What a person does to make that slide: a press and a release on the
	// cell, or one arrow key per cell the blank travels.
	std::vector<HEvent> inputFor(const Zorbin& game, int x, int y, uint64_t atMs) const;

	// Live play: posts, once the time has come, what the player does next in
	// the game's current state; returns false once stop() holds and the quit
	// has been posted. Usable as GameDriver::runLive's actor.
	bool act(GameDriver& driver, uint64_t nowMs);
	void setStop(const std::function<bool(const Zorbin&)>& stop) { m_stop = stop; }

	int movesMade() const { return m_moves; }

private:
	bool m_settled(const Zorbin& game) const;

	Input                              m_input;
	Pace                               m_pace;
	uint32_t                           m_random;
	uint64_t                           m_nextAt;  // when the player may act again; 0: not yet planned
	std::vector<HEvent>                m_pending; // planned events with their times
	std::function<bool(const Zorbin&)> m_stop;
	int                                m_moves;
	int                                m_lastState;
};
