#include "Noise.h"
#include "Atmosphere.h"

// Out of line so that these interfaces have one type identity, in the engine.
Noise::~Noise() = default;
Atmosphere::~Atmosphere() = default;
Backdrop::~Backdrop() = default;
CloudLayer::~CloudLayer() = default;
