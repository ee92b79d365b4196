/*
 * Defines the destructor out of line, which anchors the class's virtual table here.
 */
#include "IdleHint.h"

IdleHint::~IdleHint() = default;
