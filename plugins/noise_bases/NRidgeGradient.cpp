/*
 * Holds the ridge mean and replaces the name NGradient's constructor set.
 */
#include "NRidgeGradient.h"

const double NRidgeGradient::average = 0.6388;

NRidgeGradient::NRidgeGradient() { name = kClassName; }

NRidgeGradient::~NRidgeGradient() = default;
