// The core's planet file operations: loading into a new scene swapped in
// only when sound, saving, and copies of a scene for the render workers.
#include <memory>
#include <sstream>

#include "Core.h"
#include "PlanetFile.h"

namespace {
const char kCaption[] = "Planet File";
constexpr size_t kMaxMessages = 20;

// Gives the loading flag back its value however the load ends.
class LoadingFlag {
 public:
  explicit LoadingFlag(unsigned char &flag) : flag_(flag), was_(flag) { flag_ = 1; }
  ~LoadingFlag() { flag_ = was_; }
  LoadingFlag(const LoadingFlag &) = delete;
  LoadingFlag &operator=(const LoadingFlag &) = delete;

 private:
  unsigned char &flag_;
  unsigned char was_;
};
}  // namespace

namespace {
void Report(Core &core, const PlanetFile::ReadResult &r) {
  std::vector<std::string> lines;
  if (!r.loaded) lines.push_back(r.refusal + " The current planet is kept.");
  lines.insert(lines.end(), r.problems.begin(), r.problems.end());
  for (size_t i = 0; i < lines.size() && i < kMaxMessages; ++i) core.AddErrorMessage(kCaption, lines[i]);
  if (lines.size() > kMaxMessages)
    core.AddErrorMessage(kCaption, "\u2026 and " + std::to_string(lines.size() - kMaxMessages) + " more problems");
}
}  // namespace

int Core::LoadTheFile(VaskInputStream &in) {
  LoadingFlag flag(loading);
  auto fresh = std::make_unique<Scene>();
  PlanetFile::ReadResult r;
  {
    SceneScope scope(fresh.get(), this);
    r = PlanetFile::Read(in, electrician_, *fresh);
  }
  if (!r.loaded) {
    Report(*this, r);
    return 0;
  }
  // Only a whole planet replaces the current one; the old one goes after.
  drawReady = 0;
  Swap(*fresh);
  fresh.reset();
  {
    SceneScope scope(this, this);
    RefreshPreviewList();
    UpdateEyeHeight();
    UpdateForLightSourceChanges();
  }
  drawReady = 1;
  Report(*this, r);
  return 1;
}

int Core::SaveTheFile(VaskOutputStream &out) {
  std::string bytes;
  if (!out.good() || !PlanetFile::Write(*CurrentScene(), bytes)) return 0;
  out.Write(bytes.data(), bytes.size());
  return out.good() ? 1 : 0;
}

Scene *Core::CopyScene() {
  Scene *source = CurrentScene();
  std::string bytes;
  if (!PlanetFile::Write(*source, bytes)) return nullptr;
  LoadingFlag flag(loading);
  auto copy = std::make_unique<Scene>();
  std::istringstream stored(bytes);
  VaskInputStream in(stored);
  SceneScope scope(copy.get(), this);
  PlanetFile::ReadResult r = PlanetFile::Read(in, electrician_, *copy);
  if (!r.loaded) return nullptr;
  // A copy that lost something is not the scene it copies.
  if (!r.problems.empty()) {
    Report(*this, r);
    return nullptr;
  }
  RefreshPreviewList();
  UpdateForLightSourceChanges();
  copy->hasSea = source->hasSea;
  copy->eyeHeight = source->eyeHeight;
  copy->drawReady = source->drawReady;
  return copy.release();
}
