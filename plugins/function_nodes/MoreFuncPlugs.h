/*
 * Generates the factory classes from a single macro, so they differ only in node class and
 * description text, and all pass OTYPE_FUNCTION to PluginFactory. The index a node answers to is
 * set by the PluginTable list in MoreFuncPlugs.cpp, not by the order here.
 */
#pragma once
// The factories of the plug-in's 26 node types. Each creates one node class
// and answers that class's unique id, object type and description.
#include "FAngle.h"
#include "FArithmetic.h"
#include "FBitmap.h"
#include "FBitmapHeight.h"
#include "FColourcon.h"
#include "FCrater.h"
#include "FCurve.h"
#include "FMarkerLocation.h"
#include "FMin.h"
#include "FMod.h"
#include "FMultiplex.h"
#include "FOceanDepth.h"
#include "FPow.h"
#include "FSetVecLength.h"
#include "Fabs.h"
#include "Ftrig.h"
#include "PluginFactory.h"

// Node is pasted into the class name, so it must be a plain identifier: FAbs yields FAbsPlug,
// derived from PluginFactory<FAbs>.
#define FUNCTION_NODE_PLUG(Node, text)                    \
  class Node##Plug : public PluginFactory<Node> {         \
   public:                                                \
    Node##Plug() : PluginFactory(OTYPE_FUNCTION, text) {} \
  };

// A line added here is reachable through Plugin(index) only once its class also joins that table,
// whose static_assert then stops the build until the count of 26 is raised. Append there, since
// inserting shifts every later index.
FUNCTION_NODE_PLUG(FAngle, "Angle")
FUNCTION_NODE_PLUG(FAbs, "Absolute Value")
FUNCTION_NODE_PLUG(FAdd, "Add")
FUNCTION_NODE_PLUG(FSubtract, "Subtract")
FUNCTION_NODE_PLUG(FMultiply, "Multiply")
FUNCTION_NODE_PLUG(FDivide, "Divide")
FUNCTION_NODE_PLUG(FCrater, "Crater")
FUNCTION_NODE_PLUG(FMod, "Modulo")
FUNCTION_NODE_PLUG(FMin, "Min")
FUNCTION_NODE_PLUG(FMax, "Max")
FUNCTION_NODE_PLUG(FCurve, "Curve")
FUNCTION_NODE_PLUG(FBitmap, "Bitmap")
FUNCTION_NODE_PLUG(FSetVecLength, "Set Vector Length")
FUNCTION_NODE_PLUG(FTan, "Tangent")
FUNCTION_NODE_PLUG(FSine, "Sine")
FUNCTION_NODE_PLUG(FCosine, "Cosine")
FUNCTION_NODE_PLUG(FRgb2Hsl, "Rgb to Hsl")
FUNCTION_NODE_PLUG(FHsl2Rgb, "Hsl to Rgb")
FUNCTION_NODE_PLUG(FPow, "Power")
FUNCTION_NODE_PLUG(FSqr, "Square")
FUNCTION_NODE_PLUG(FSqrt, "Square Root")
FUNCTION_NODE_PLUG(FBitmapHeight, "Bitmap Heightfield")
FUNCTION_NODE_PLUG(FOceanDepth, "Ocean Depth")
FUNCTION_NODE_PLUG(FMultiplex, "Vector Combine")
FUNCTION_NODE_PLUG(FDeMultiplex, "Vector element")
FUNCTION_NODE_PLUG(FMarkerLocation, "Marker Location")

#undef FUNCTION_NODE_PLUG
