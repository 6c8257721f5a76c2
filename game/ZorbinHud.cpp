// Stand-ins for the HUD, timer bar, score pop-ups and tutorial overlay: they do nothing yet.
#include "game/Zorbin.h"

void Zorbin::m_drawHud( const HRect& )
{
}

void Zorbin::m_drawTimer( const HRect& )
{
}

void Zorbin::m_drawNumber( const char*, int, int, const HRect& )
{
}

QVSprite* Zorbin::m_getDigitSprite( char )
{
    return nullptr;
}

void Zorbin::m_drawScorePopups( const HRect& )
{
}

void Zorbin::m_drawTutorial( const HRect& )
{
}

bool Zorbin::m_getTutorialHandRect( HRect& )
{
    return false;
}

void Zorbin::m_updateScorePopups( int )
{
}

void Zorbin::m_updateTimer()
{
}
