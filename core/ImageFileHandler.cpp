#include "ImageFileHandler.h"

#include "CubePanoramaHandler.h"
#include "Electrician.h"
#include "Plugin.h"
#include "StillImageHandler.h"
#include "VaskStrings.h"

int ImageFileHandler::SelectExtension(const std::string &extension) {
  const std::string wanted = ToLower(extension);
  for (const std::string &e : GetExtensions())
    if (ToLower(e) == wanted) {
      extension_ = extension;
      return 1;
    }
  return 0;
}

namespace {
template <class Handler>
class BuiltInHandlerPlug : public Plugin {
 public:
  explicit BuiltInHandlerPlug(std::string description) : description_(std::move(description)) {}
  uint32_t UniqueID() override { return Handler::kUniqueID; }
  OTYPE Type() override { return OTYPE_IMAGEFILEHANDLER; }
  Plugged *Create() override { return new Handler(); }
  std::string Description() override { return description_; }

 private:
  std::string description_;
};
}  // namespace

void RegisterImageHandlers(Electrician &registry) {
  registry.Register(new BuiltInHandlerPlug<StillImageHandler>("Still image files"));
  registry.Register(new BuiltInHandlerPlug<CubePanoramaHandler>("Cube panorama files"));
}
