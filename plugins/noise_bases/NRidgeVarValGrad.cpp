/*
 * Holds average and its reciprocal norm, which must change together.
 */
#include "NRidgeVarValGrad.h"

const double NRidgeVarValGrad::average = 0.738779;
const double NRidgeVarValGrad::norm = 1.353584766215607;

NRidgeVarValGrad::NRidgeVarValGrad() { name = kClassName; }

NRidgeVarValGrad::~NRidgeVarValGrad() = default;
