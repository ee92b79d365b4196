#include "FMarkerLocation.h"

FMarkerLocation::FMarkerLocation() {
  numSubPlugs = 1;
  subPlugs = new ParamObj *[1]();
  subPlugNames = new std::string[1];
  subPlugNames[0] = "Marker Object";
  name = ClassName();
}
FMarkerLocation::~FMarkerLocation() = default;

void FMarkerLocation::SubPlugType(int, TList<OTYPE> &types) {
  types.Add(OTYPE_HELPEROBJECT);
  types.Add(OTYPE_LIGHT);
  types.Add(OTYPE_SATELLITE);
  types.Add(OTYPE_OBJECT);
  types.Add(OTYPE_PREVIEWOBJECT);
}
