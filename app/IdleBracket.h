#pragma once
// Idle processing stopped for a scope: every return path starts it again.
#include "VaskApp.h"

class IdleBracket
{
public:
    IdleBracket() { wxGetApp().StopIdleProcessing(); }
    ~IdleBracket() { wxGetApp().StartIdleProcessing(); }
    IdleBracket(const IdleBracket &) = delete;
    IdleBracket &operator=(const IdleBracket &) = delete;
};
