#pragma once
// The program's interaction-state record. Only the wireframe flag is used:
// non-zero draws satellites and preview objects as wire frames.
#include <cstdint>

class App
{
public:
    // Back to the state the program starts with; answers 1.
    int Init();

    int32_t m_wireframe = 0;
};

extern App app;
