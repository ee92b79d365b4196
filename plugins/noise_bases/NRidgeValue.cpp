/*
 * Holds the mean square from which DCValue gets 0.418.
 */
#include "NRidgeValue.h"

const double NRidgeValue::average = 0.709;

NRidgeValue::NRidgeValue() { name = kClassName; }

NRidgeValue::~NRidgeValue() = default;
