// Shared by the tests of moves, levels, the update and input: a started game
// on the headless driver, put into a level and onto a crafted board.
#pragma once

#include <gtest/gtest.h>

#include "game/ZBGameState.h"
#include "game/ZBTileTypes.h"
#include "game/Zorbin.h"
#include "tests/game/BoardTestSupport.h"
#include "tests/support/GameDriver.h"

// Screen point of the middle of cell (x, y).
inline int s_cellX(int x) {
	return 107 + 42 * x + 21;
}
inline int s_cellY(int y) {
	return 101 + 42 * y + 21;
}

// A grid of three kinds with no line, the blank at (0, 0); each test changes
// what it needs.
inline void s_quietGrid(Grid& grid) {
	for (int y = 0; y < ZBBoard::SIZE; ++y) {
		for (int x = 0; x < ZBBoard::SIZE; ++x) {
			grid[y][x] = s_settledKind(x, y);
		}
	}
	grid[0][0] = TT_BLANK;
}

class PlayTest : public ::testing::Test {
protected:
	explicit PlayTest(const GameDriver::Options& options = GameDriver::Options()) : m_driver(options) {}

	// The first time stamp seeds the game's generator, as in the program.
	void SetUp() override {
		ASSERT_TRUE(m_driver.start());
		m_driver.tick(m_driver.now() + 1);
	}

	Zorbin& game() { return m_driver.game(); }

	// Level `level` started, its intro skipped, the update's clock running
	// and waiting for a move; the sounds so far dropped.
	void m_playLevel(int level) {
		game().m_startGame(level);
		game().m_state = GS_PLAYING;
		game().m_animLeft = game().m_animLength = 0;
		m_driver.tick(m_driver.now() + 1);
		m_driver.takeSounds();
	}

	// The game put into a state with ms of its animation left.
	void m_enter(int state, int ms) {
		game().m_state = state;
		game().m_animLeft = game().m_animLength = ms;
	}

	// Every high score out of reach, so that a game over asks no name.
	void m_noHighScore() {
		for (ZBHighScore& h : game().m_highScores) {
			h.m_score = UINT32_MAX;
		}
	}

	// The crafted grid on the board, then a time stamp ms later.
	void m_setGridAndTick(const Grid& grid, uint32_t ms = 16) {
		s_setGrid(game().m_board, grid);
		m_driver.tick(m_driver.now() + ms);
	}

	// Time stamps every ms until the state changes: how long the state
	// lasted on the update's clock, which started it at the last update.
	uint64_t m_timeInState(uint64_t limitMs = 10000) {
		const int      state = game().m_state;
		const uint64_t from = game().m_lastUpdate.getTime64();
		while (game().m_state == state && m_driver.now() - from < limitMs) {
			m_driver.tick(m_driver.now() + 1);
		}
		return m_driver.now() - from;
	}

	// A person's press and release on a screen point, after a pause with
	// the game's time stamps running.
	void m_pressAt(int x, int y, uint32_t afterMs = 100) {
		m_driver.wait(afterMs);
		m_driver.handle(demo::press(m_driver.now(), x, y));
	}
	void m_click(int cellX, int cellY, uint32_t afterMs = 100) {
		m_pressAt(s_cellX(cellX), s_cellY(cellY), afterMs);
		m_driver.handle(demo::release(m_driver.now(), s_cellX(cellX), s_cellY(cellY)));
	}
	void m_key(int key, int character = 0, uint32_t afterMs = 100) {
		m_driver.wait(afterMs);
		m_driver.handle(demo::keyDown(m_driver.now(), key, character));
		m_driver.handle(demo::keyUp(m_driver.now(), key, character));
	}

	// The sounds since the last look: exactly one, this one at this volume.
	void m_expectOneSound(const std::string& name, int volume) {
		const std::vector<PlayedSound> sounds = m_driver.takeSounds();
		ASSERT_EQ(1u, sounds.size());
		EXPECT_EQ(name, sounds[0].name);
		EXPECT_EQ(volume, sounds[0].volume);
	}

	GameDriver m_driver;
};
