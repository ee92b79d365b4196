#include "NVoronoi.h"

NVoronoi::NVoronoi() { name = kClassName; }

NVoronoi::~NVoronoi() = default;
