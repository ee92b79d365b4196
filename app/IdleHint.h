#pragma once
// The hint of one idle pass: the main window broadcasts it through the
// application's control group, and the panels that follow the camera or the
// time of day refresh themselves when they hear it. It carries no data; a
// receiver knows it by its class.
#include "VaskControlHint.h"

class IdleHint : public VaskControlHint
{
public:
    IdleHint() = default;
    ~IdleHint() override;
};
