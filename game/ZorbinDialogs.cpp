// Stand-ins for the game-over, enter-name, high-score and options dialogs: they show nothing yet.
#include "game/Zorbin.h"

void Zorbin::m_showGameOver()
{
}

void Zorbin::m_enterName()
{
}

void Zorbin::m_addHighScore( const char* )
{
}

void Zorbin::m_showHighScores()
{
}

void Zorbin::m_showOptions()
{
}
