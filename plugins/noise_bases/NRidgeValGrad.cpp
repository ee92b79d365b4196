/*
 * Holds the mean square that DCValue rescales, and the name.
 */
#include "NRidgeValGrad.h"

const double NRidgeValGrad::average = 0.7388;

NRidgeValGrad::NRidgeValGrad() { name = kClassName; }

NRidgeValGrad::~NRidgeValGrad() = default;
