/*
 * Matches a requested extension against those a handler names, ignoring case, and registers the
 * two image handlers with the Electrician.
 */
#include "ImageFileHandler.h"

#include "CubePanoramaHandler.h"
#include "Electrician.h"
#include "PluginFactory.h"
#include "StillImageHandler.h"
#include "VaskStrings.h"

int ImageFileHandler::SelectExtension(const std::string &extension) {
  const std::string wanted = ToLower(extension);
  for (const std::string &e : GetExtensions())
    if (ToLower(e) == wanted) {
      extension_ = extension;
      return 1;
    }
  // A miss leaves extension_ as it was, so an earlier choice stays in force.
  return 0;
}

void RegisterImageHandlers(Electrician &registry) {
  registry.Register(new PluginFactory<StillImageHandler>(OTYPE_IMAGEFILEHANDLER, "Still image files"));
  registry.Register(new PluginFactory<CubePanoramaHandler>(OTYPE_IMAGEFILEHANDLER, "Cube panorama files"));
}
