/*
 * Defines the one shared App and the reset of its flag.
 */
#include "wxc.h"

App app;

int App::Init()
{
    m_wireframe = 0;
    return 1;
}
