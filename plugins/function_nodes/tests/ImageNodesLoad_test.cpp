// A stored planet with the image nodes, read back through the object stream
// and the built module: the engine's PostLoad and Update pass drive the
// nodes' loading, retry, locate dialog and messages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include <wx/filedlg.h>

#include "Core.h"
#include "Electrician.h"
#include "Function.h"
#include "ImageFiles.h"
#include "NodeTestSupport.h"
#include "ObjectStream.h"
#include "VaskOhNo.h"
#include "WxTestApp.h"

namespace {

using Messages = std::vector<std::pair<std::string, std::string>>;
constexpr uint32_t kBitmapNode = 0x1000C, kHeightfield = 0x10018;
FunContext *Def() { return &globalCore->defaultContext; }

std::string Cwd() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : "";
}

class StoredImageNodes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char *dir = std::getenv("VASK_PLUGIN_DIR");
    registry_ = new Electrician;
    loaded_ = registry_->LoadModule(std::string(dir ? dir : "plugins") + "/function_nodes.so");
  }
  static void TearDownTestSuite() {
    delete registry_;
    registry_ = nullptr;
  }
  void SetUp() override {
    // The module's calls into the error library are resolved in this process.
    ASSERT_TRUE(loaded_) << (registry_->Problems().empty() ? "" : registry_->Problems().back());
    GlobalUIServicesObject = &ui;
    TakeQueuedMessages();
  }
  void TearDown() override {
    GlobalUIServicesObject = nullptr;
    for (Plugged *p : made) delete p;
    EXPECT_EQ(globalCore->GetStableState(), 1);
  }

  // A node of the module, with its "File Name" set.
  Function *Make(uint32_t id, const std::string &fileName) {
    Function *f = dynamic_cast<Function *>(registry_->Create(id));
    EXPECT_NE(f, nullptr);
    if (!f) return nullptr;
    made.push_back(f);
    f->params[1]->Set(fileName, Def());
    return f;
  }
  // Stores the nodes and reads them back as the engine reads a planet.
  std::vector<Function *> StoreAndLoad(const std::vector<Plugged *> &nodes) {
    std::stringstream bytes;
    VaskOutputStream out(bytes);
    EXPECT_TRUE(ObjectStream::Save(out, nodes));
    VaskInputStream in(bytes);
    ObjectStream::Result r = ObjectStream::Load(in, *registry_, Def());
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.problems.empty());
    std::vector<Function *> back;
    for (Plugged *p : r.objects) {
      made.push_back(p);
      back.push_back(dynamic_cast<Function *>(p));
    }
    return back;
  }
  Color ColorAt(Function *f, double x, double y) {
    f->params[0]->Set(Vec2d(x, y), Def());
    Color c;
    f->Eval(c, Def());
    return c;
  }

  static Electrician *registry_;
  static bool loaded_;
  RecordingUIServices ui;
  TempDir dir;
  std::vector<Plugged *> made;
};
Electrician *StoredImageNodes::registry_ = nullptr;
bool StoredImageNodes::loaded_ = false;

// Index 1 tries the stored path once and queues its message; -1 then finds
// the bare file name in the working directory.
TEST_F(StoredImageNodes, ImageMovedBesideTheProgramIsFoundWithoutAsking) {
  WritePng(dir.File("tex.png"), UniformImage(4, 4, 255, 51, 102));
  ScopedWorkingDirectory in(dir.path);
  const std::string stored = "/planets/gone/tex.png";
  std::vector<Function *> back = StoreAndLoad({Make(kBitmapNode, stored)});
  ASSERT_EQ(back.size(), 1u);
  ASSERT_NE(back[0], nullptr);
  EXPECT_EQ(TakeQueuedMessages(),
            (Messages{{"Error loading image file", "An error occured loading the file " + stored}}));
  EXPECT_EQ(StringParam(back[0], 1), Cwd() + "/tex.png");
  EXPECT_EQ(IntParam(back[0], 5), 1);
  Color c = ColorAt(back[0], 0.5, 0.5);
  EXPECT_EQ(c.r, 1);
  EXPECT_DOUBLE_EQ(c.g, 0.2);
  EXPECT_TRUE(ui.log.empty()) << "no dialog";
}

// Nowhere to be found: after the message of index 1, -1 queues the request
// and opens the locate dialog; cancelling it empties "File Name".
TEST_F(StoredImageNodes, MissingImageAsksTheUserAfterTheUpdatePass) {
  NEEDS_DISPLAY();
  ScopedWorkingDirectory in(dir.path);
  const std::string stored = "/planets/gone/lost.png";
  Messages whileOpen;
  int stableWhileOpen = -1;
  bool fileDialog = false;
  DialogCloser closer([&](wxDialog *d) {
    fileDialog = wxDynamicCast(d, wxFileDialog) != nullptr;
    ui.Record("Dialog");
    whileOpen = TakeQueuedMessages();
    stableWhileOpen = globalCore->GetStableState();
    return wxID_CANCEL;
  });
  std::vector<Function *> back = StoreAndLoad({Make(kBitmapNode, stored)});
  EXPECT_TRUE(closer.handled);
  EXPECT_FALSE(closer.timedOut);
  EXPECT_TRUE(fileDialog);
  ASSERT_NE(back[0], nullptr);
  EXPECT_EQ(whileOpen, (Messages{{"Error loading image file", "An error occured loading the file " + stored},
                                 {"Couldn't find image file", "Please locate the file " + stored}}));
  EXPECT_EQ(stableWhileOpen, 0);
  EXPECT_EQ(ui.log, (std::vector<std::string>{"StopIdleProcessing", "Dialog", "StartIdleProcessing"}));
  EXPECT_EQ(StringParam(back[0], 1), "");
  EXPECT_EQ(IntParam(back[0], 5), 0);
  Color c = ColorAt(back[0], 0.5, 0.5);
  EXPECT_DOUBLE_EQ(c.r, 0.2);
  Pump();
}

// The heightfield reads its file in PostLoad; the Update pass that follows
// sees an unchanged name and reads nothing again. Each elevation reload shows
// one box, so one box means one load.
TEST_F(StoredImageNodes, HeightfieldLoadsInPostLoadOnly) {
  WritePng(dir.File("h.png"), UniformImage(2, 2, 40, 40, 40));
  const std::string dem = dir.File("missing.dem");
  std::vector<Function *> back = StoreAndLoad({Make(kHeightfield, dir.File("h.png")), Make(kHeightfield, dem)});
  ASSERT_EQ(back.size(), 2u);
  ASSERT_NE(back[0], nullptr);
  ASSERT_NE(back[1], nullptr);
  double v;
  back[0]->params[0]->Set(Vec2d(0.5, 0.5), Def());
  back[0]->Eval(v, Def());
  EXPECT_EQ(v, 40);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Unable to open the file " + dem});
  EXPECT_EQ(ui.captions, std::vector<std::string>{"Couldn't load file"});
  // A new name is read when the engine reports the change.
  WritePng(dir.File("h2.png"), UniformImage(2, 2, 70, 70, 70));
  back[0]->params[1]->Set(dir.File("h2.png"), Def());
  back[0]->Update(1, Def());
  back[0]->Eval(v, Def());
  EXPECT_EQ(v, 70);
  EXPECT_TRUE(TakeQueuedMessages().empty());
}

}  // namespace
