#pragma once
// Shared by the elevation loaders' tests: a temporary directory that is also
// the working directory, recording services, and what one load left behind.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Core.h"
#include "FBitmapHeight.h"
#include "ImageFiles.h"
#include "TestSupport.h"
#include "VaskOhNo.h"

// Notes the core's stable state at every box.
class StableNotingUI : public RecordingUIServices {
 public:
  int ShowDialog(std::string message, std::string caption, int kind, int x, int y) override {
    stableAtBox.push_back(globalCore->GetStableState());
    return RecordingUIServices::ShowDialog(message, caption, kind, x, y);
  }
  std::vector<int> stableAtBox;
};

// The grid and the boxes of one load.
struct LoadResult {
  int width = 0, height = 0;
  bool hasArray = false;
  std::vector<double> heights;
  std::vector<std::string> captions, messages;
  std::vector<int> stableAtBox;

  // One warning box with this message, shown while the core was unstable, and no grid.
  bool FailedWith(const std::string &message) const {
    return captions == std::vector<std::string>{"Couldn't load file"} &&
           messages == std::vector<std::string>{message} && stableAtBox == std::vector<int>{0} && width == 0 &&
           height == 0 && !hasArray;
  }
  bool Failed(const std::string &name) const { return FailedWith("Unable to open the file " + name); }
};

class ElevationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path.empty());
    GlobalUIServicesObject = &ui;
    cwd_ = std::make_unique<ScopedWorkingDirectory>(dir.path);
  }
  void TearDown() override {
    cwd_.reset();
    GlobalUIServicesObject = nullptr;
    EXPECT_EQ(globalCore->GetStableState(), 1);
  }

  // Loads a file into the node through its file parameter, as the engine does.
  LoadResult Load(FBitmapHeight &node, const std::string &name) {
    node.params[1]->Set(name, &globalCore->defaultContext);
    node.Update(1, &globalCore->defaultContext);
    LoadResult r;
    r.width = node.GridWidth();
    r.height = node.GridHeight();
    r.hasArray = node.Heights() != nullptr;
    if (node.Heights()) r.heights.assign(node.Heights(), node.Heights() + size_t(r.width) * size_t(r.height));
    r.captions = ui.captions;
    r.messages = ui.messages;
    r.stableAtBox = ui.stableAtBox;
    ui.log.clear();
    ui.captions.clear();
    ui.messages.clear();
    ui.stableAtBox.clear();
    return r;
  }
  LoadResult Load(const std::string &name) {
    FBitmapHeight node;
    return Load(node, name);
  }

  std::string Write(const std::string &name, const std::string &bytes) {
    std::string path = dir.File(name);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  static bool Exists(const std::string &path) { return std::ifstream(path).good(); }
  static std::string Contents(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  StableNotingUI ui;
  TempDir dir;

 private:
  std::unique_ptr<ScopedWorkingDirectory> cwd_;
};
