#include "Satellite.h"

Satellite::~Satellite() = default;
