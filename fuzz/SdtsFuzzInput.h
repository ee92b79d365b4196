#pragma once
// How the raster transfer target packs the files of one transfer into one
// input; the corpus generator writes its seeds the same way.
#include <string_view>

namespace fuzz {

constexpr std::string_view kSdtsSeparator = "@@NEXT-MODULE@@";
constexpr const char *kSdtsModuleNames[] = {"CATD.DDF", "DDOM.DDF", "LDEF.DDF", "CEL0.DDF"};

}  // namespace fuzz
