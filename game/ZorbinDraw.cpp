// Stand-ins for the drawing: a paint draws only the background picture; the rest does nothing yet.
#include "game/Zorbin.h"

void Zorbin::m_paintRect( HRect* rect, bool )
{
    m_sprites[SPR_BACKGROUND].draw( *rect, *rect );
}

void Zorbin::m_drawTiles( const HRect& )
{
}

void Zorbin::m_drawTilesSliding( const HRect& )
{
}

void Zorbin::m_drawTilesRefilling( const HRect& )
{
}

void Zorbin::m_drawCell( ZBCell&, int, int, const HRect& )
{
}

QVSprite* Zorbin::m_getCellSprite( ZBCell& )
{
    return nullptr;
}

void Zorbin::m_invalidateSlide()
{
}

void Zorbin::m_invalidateArena()
{
}

QVSprite* Zorbin::getCellSprite( ZBCell& )
{
    return nullptr;
}

void Zorbin::getSpriteSize( const QVSprite*, int& width, int& height )
{
    width  = 0;
    height = 0;
}

HRect Zorbin::getArenaRect()
{
    return HRect( 0, 0, 0, 0 );
}

void Zorbin::invalidateRect( const HRect& )
{
}
