// Stand-ins for the side-panel buttons and web links: no button is made yet.
#include "game/Zorbin.h"

void Zorbin::m_createControls()
{
}

void Zorbin::m_createFirstControls()
{
}

void Zorbin::m_openPartnerPage()
{
}

void Zorbin::m_openMakerPage()
{
}
