/*
 * Ties each noise basis to a plugin factory: NoisePlug hands the noise object type and the basis's
 * class name to PluginFactory, and one empty class per basis gives that instantiation a name of
 * its own. The table in NoisePlugs.cpp lists these names, and its order decides the index of each
 * basis.
 */
#pragma once
// The factories of the fifteen noise bases, in the order the entry offers them.
#include "NChecker.h"
#include "NGradient.h"
#include "NLinear.h"
#include "NRidgeGradient.h"
#include "NRidgeValGrad.h"
#include "NRidgeValue.h"
#include "NRidgeVarValGrad.h"
#include "NSine.h"
#include "NSparseConvolution.h"
#include "NSteeps.h"
#include "NSteps.h"
#include "NValue.h"
#include "NValueGradient.h"
#include "NVarValGrad.h"
#include "NVoronoi.h"
#include "PluginFactory.h"

// A basis's factory answers the basis's own id and name.
template <class T>
class NoisePlug : public PluginFactory<T> {
 public:
  // T needs a static kClassName, since the name is read here without an instance of the basis.
  NoisePlug() : PluginFactory<T>(OTYPE_NOISE, T::kClassName) {}
};

// A class declared here is offered only once the PluginTable list names it too.
class NCheckerPlug : public NoisePlug<NChecker> {};
class NSinePlug : public NoisePlug<NSine> {};
class NStepsPlug : public NoisePlug<NSteps> {};
class NLinearPlug : public NoisePlug<NLinear> {};
class NValuePlug : public NoisePlug<NValue> {};
class NGradientPlug : public NoisePlug<NGradient> {};
class NValueGradientPlug : public NoisePlug<NValueGradient> {};
class NVarValGradPlug : public NoisePlug<NVarValGrad> {};
class NVoronoiPlug : public NoisePlug<NVoronoi> {};
class NSparseConvoPlug : public NoisePlug<NSparseConvolution> {};
class NRidgeValuePlug : public NoisePlug<NRidgeValue> {};
class NRidgeGradientPlug : public NoisePlug<NRidgeGradient> {};
class NRidgeValGradPlug : public NoisePlug<NRidgeValGrad> {};
class NRidgeVarValGradPlug : public NoisePlug<NRidgeVarValGrad> {};
class NSteepsPlug : public NoisePlug<NSteeps> {};
