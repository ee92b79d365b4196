/*
 * Names the sine basis; the header holds the formulas.
 */
#include "NSine.h"

NSine::NSine() { name = kClassName; }

NSine::~NSine() = default;
