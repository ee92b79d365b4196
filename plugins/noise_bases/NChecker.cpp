/*
 * Names the checkerboard after NPerlin's constructor has filled the shared table.
 */
#include "NChecker.h"

NChecker::NChecker() { name = kClassName; }

NChecker::~NChecker() = default;
