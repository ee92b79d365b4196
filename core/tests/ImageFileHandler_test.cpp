/*
 * Follows rendered images through the handlers that write them, from finding a handler by id or
 * extension to the files left on disk. Most of the writing tests draw a small target with row 0 at
 * the bottom, write it, load the file and compare the rows in reverse order. Handlers fetched from
 * the global core are shared objects that keep their settings, so a test sets the file name after
 * fetching one. Output goes to a scratch directory, whose listing also shows what a failed write
 * left behind.
 */
#include "ImageFileHandler.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <memory>

#include "Core.h"
#include "CubePanoramaHandler.h"
#include "ImageLoader.h"
#include "ImageTestFiles.h"
#include "ImageWriter.h"
#include "StillImageHandler.h"

namespace {

// A render target: row 0 is the bottom line. Row y has grey level 12 * y and
// column x adds 4 * x to red (smooth enough for the lossy format).
Bitmap RenderTarget(int w, int h) {
  Bitmap b(w, h, 3, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char *p = b.Pixel(x, y);
      // Has to stay below 256 to remain smooth: the largest target used is 16 x 16, where the last
      // pixel has 12 * 15 + 4 * 15 = 240.
      p[0] = static_cast<unsigned char>(12 * y + 4 * x);
      p[1] = p[2] = static_cast<unsigned char>(12 * y);
    }
  return b;
}

// The loaded file shows the target upright: its top row is the target's last.
void ExpectUpright(const Bitmap &target, const Bitmap &file, int tolerance, const std::string &what) {
  // A failed ASSERT leaves only this function, before pixels outside the smaller image are read;
  // the calling test goes on.
  ASSERT_EQ(target.width, file.width) << what;
  ASSERT_EQ(target.height, file.height) << what;
  for (int y = 0; y < file.height; ++y)
    for (int x = 0; x < file.width; ++x)
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(target.Pixel(x, target.height - 1 - y)[c], file.Pixel(x, y)[c], tolerance)
            << what << " at " << x << "," << y;
}

std::unique_ptr<ImageFileHandler> Make(uint32_t id) {
  // Create answers a general pointer. The cast turns a null or an object of another kind into an
  // empty result, and the caller owns what it gets.
  Plugged *p = globalCore->GetElectrician().Create(id);
  return std::unique_ptr<ImageFileHandler>(dynamic_cast<ImageFileHandler *>(p));
}

}  // namespace

TEST(ImageFileHandlerRegistry, BuiltInHandlersAreRegistered) {
  ASSERT_NE(nullptr, globalCore);
  for (uint32_t id : {0xA0000u, 0xA0001u}) {
    Plugin *factory = globalCore->GetElectrician().GetByID(id);
    ASSERT_NE(nullptr, factory) << std::hex << id;
    EXPECT_EQ(OTYPE_IMAGEFILEHANDLER, factory->Type());
    auto h = Make(id);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(id, h->UniqueID());
    EXPECT_EQ(OTYPE_IMAGEFILEHANDLER, h->ObjectType());
    EXPECT_EQ(h->GetExtensions().size(), h->GetDisplayNames().size());
    EXPECT_FALSE(h->GetExtensions().empty());
  }
  auto still = Make(0xA0000);
  EXPECT_EQ("png", still->GetExtensions()[0]);
  EXPECT_TRUE(still->CanWriteStill() && still->CanWriteMovie() && still->CanWriteQTVR());
  for (const char *e : {"png", "jpg", "tif", "tga", "bmp"}) {
    bool listed = false;
    for (auto &x : still->GetExtensions()) listed = listed || x == e;
    EXPECT_TRUE(listed) << e;
  }
  auto cube = Make(0xA0001);
  EXPECT_EQ(std::vector<std::string>{"qtvr"}, cube->GetExtensions());
  EXPECT_TRUE(cube->CanWriteQTVR());
  EXPECT_FALSE(cube->CanWriteStill());
}

TEST(ImageFileHandlerRegistry, CoreFindsTheHandlerOfAnExtension) {
  struct Case {
    const char *ext;
    uint32_t id;
  } cases[] = {{"png", 0xA0000}, {"PNG", 0xA0000}, {"jpg", 0xA0000}, {"jpeg", 0xA0000},
               {"tif", 0xA0000}, {"tga", 0xA0000}, {"bmp", 0xA0000}, {"qtvr", 0xA0001}};
  for (const Case &c : cases) {
    ImageFileHandler *h = globalCore->GetImageHandler(c.ext);
    ASSERT_NE(nullptr, h) << c.ext;
    EXPECT_EQ(c.id, h->UniqueID()) << c.ext;
    // The lookup ignores case, but the handler takes over the spelling asked for: "PNG" finds the
    // same class as "png" and Extension() then says "PNG".
    EXPECT_EQ(c.ext, h->Extension());
    EXPECT_EQ(h, globalCore->GetImageHandler(c.ext));
  }
  EXPECT_EQ(nullptr, globalCore->GetImageHandler("xyz"));
  EXPECT_EQ(nullptr, globalCore->GetImageHandler(""));
  EXPECT_EQ(nullptr, globalCore->GetImageHandler("old/shot"));
}

TEST(ImageFileHandlerRegistry, AHandlerWhoseClassIsWithdrawnIsNotHandedOut) {
  ImageFileHandler *kept = globalCore->GetImageHandler("png");
  ASSERT_NE(nullptr, kept);
  // The test owns the factory while it is withdrawn. The handler made earlier stays alive but must
  // not be handed out, under any extension of its class.
  std::unique_ptr<Plugin> factory = globalCore->GetElectrician().Withdraw(kept->UniqueID());
  ASSERT_NE(nullptr, factory);
  EXPECT_EQ(nullptr, globalCore->GetImageHandler("png"));
  EXPECT_EQ(nullptr, globalCore->GetImageHandler("jpg"));
  EXPECT_NE(nullptr, globalCore->GetImageHandler("qtvr"));
  // Ownership goes back to the registry. Other tests use the same global core and would find no
  // still image handler without this.
  globalCore->GetElectrician().Register(factory.release());
  EXPECT_EQ(kept, globalCore->GetImageHandler("png"));
}

TEST(ImageFileHandlerStill, EveryFormatIsWrittenUpright) {
  ScratchDir dir;
  Bitmap target = RenderTarget(16, 16);
  for (const char *ext : {"png", "jpg", "tif", "tga", "bmp", "PNG"}) {
    ImageFileHandler *h = globalCore->GetImageHandler(ext);
    ASSERT_NE(nullptr, h);
    h->SetFileName(dir / "shot");
    ASSERT_EQ(1, h->WriteImage(&target)) << ext << ": " << h->Problem();
    Bitmap file;
    std::string why;
    ASSERT_TRUE(LoadBitmap(dir / (std::string("shot.") + ext), file, &why)) << why;
    // The lossy JPEG may be off by 8 levels in a channel; the other formats must match exactly.
    // For "PNG" the file name keeps the capitals, as the loading path above shows.
    ExpectUpright(target, file, std::string(ext) == "jpg" ? 8 : 0, ext);
  }
}

TEST(ImageFileHandlerStill, FramesGoToNumberedFiles) {
  ScratchDir dir;
  StillImageHandler h;
  ASSERT_EQ(1, h.SelectExtension("bmp"));
  h.SetFileName(dir / "movie");
  // The count sets the width of the frame number: 12 frames need two digits, so frame 9 goes to
  // movie09.bmp. With a count of 6 one digit is enough, as in movie3.bmp below.
  h.SetFrameCount(12);
  h.SetFrameRate(30);
  Bitmap target = RenderTarget(3, 2);
  ASSERT_EQ(1, h.WriteFrame(&target, 9));
  ASSERT_EQ(1, h.WriteFrame(&target, 10));
  EXPECT_EQ(1, h.FinishSequence(0));
  Bitmap f;
  EXPECT_TRUE(LoadBitmap(dir / "movie09.bmp", f));
  EXPECT_TRUE(LoadBitmap(dir / "movie10.bmp", f));
  // The comma operator makes sure that the new count is set before the path is built.
  EXPECT_EQ(dir / "movie3.bmp", (h.SetFrameCount(6), h.FramePath(3)));
  EXPECT_EQ(0, h.SelectExtension("gif"));
  EXPECT_EQ("bmp", h.Extension());
}

TEST(ImageFileHandlerStill, FailuresAnswerZeroAndSayWhy) {
  ScratchDir dir;
  StillImageHandler h;
  Bitmap target = RenderTarget(2, 2), empty;
  EXPECT_EQ(0, h.WriteImage(&target));  // no file name yet
  EXPECT_FALSE(h.Problem().empty());
  h.SetFileName(dir / "missing-dir/shot");
  EXPECT_EQ(0, h.WriteImage(&target));
  // The missing directory is not created, and the message has to name the path that failed.
  EXPECT_NE(std::string::npos, h.Problem().find("missing-dir"));
  h.SetFileName(dir / "shot");
  EXPECT_EQ(0, h.WriteImage(&empty));
  EXPECT_EQ(0, h.WriteImage(nullptr));
  EXPECT_TRUE(dir.Names().empty());
}

TEST(ImageFileHandlerAtomic, AFailedWriteLeavesNoFileAndKeepsTheOldOne) {
  ScratchDir dir;
  const std::string path = dir / "big.png";
  WriteAll(path, {'o', 'l', 'd'});
  Bitmap noise(200, 200, 3, 0);
  // Bytes that jump about compress badly, so that the compressed formats too outgrow the limit of
  // 1000 bytes; the raw pixels are 200 * 200 * 3 = 120000.
  for (size_t i = 0; i < noise.ByteCount(); ++i) noise.data[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
  // Files may not grow past 1000 bytes while the write runs.
  struct sigaction ignore {
  }, old{};
  // By default this signal ends the process when a file passes the limit. With it ignored, the
  // write call fails and the writer can report that.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit is lowered; the hard one stays, so the process may raise the soft limit
  // again afterwards.
  small.rlim_cur = 1000;
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
  std::string why;
  // Results are stored and checked after the limit is lifted, because it holds for the whole
  // process, and so also for a log file that receives the test output.
  bool wrote[5];
  int i = 0;
  for (ImageFormat f : {ImageFormat::PNG, ImageFormat::JPEG, ImageFormat::TIFF, ImageFormat::TGA, ImageFormat::BMP})
    wrote[i++] = WriteImageFile(path, noise, f, true, &why);
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &old, nullptr);
  for (bool w : wrote) EXPECT_FALSE(w);
  EXPECT_FALSE(why.empty());
  EXPECT_EQ((std::vector<unsigned char>{'o', 'l', 'd'}), ReadAll(path));
  // The old bytes survive and no partly written file lies beside them.
  EXPECT_EQ(std::vector<std::string>{"big.png"}, dir.Names());
  // Without the limit the same write replaces the file, and only it remains.
  ASSERT_TRUE(WriteImageFile(path, noise, ImageFormat::PNG, true, &why)) << why;
  EXPECT_EQ(std::vector<std::string>{"big.png"}, dir.Names());
  Bitmap back;
  EXPECT_TRUE(LoadBitmap(path, back));
}

TEST(ImageFileHandlerCube, SixFacesMakeOneUprightStrip) {
  ScratchDir dir;
  ImageFileHandler *h = globalCore->GetImageHandler("qtvr");
  ASSERT_NE(nullptr, h);
  h->SetFileName(dir / "pano");
  h->SetFrameCount(6);
  const int side = 4;
  std::vector<Bitmap> faces;
  // The six targets are equal at first. The blue of column 0 is then set to 0, 30, up to 150, so
  // faces stored in the wrong order would be noticed.
  for (int f = 0; f < 6; ++f) {
    faces.push_back(RenderTarget(side, side));
    for (int y = 0; y < side; ++y) faces[f].Pixel(0, y)[2] = static_cast<unsigned char>(f * 30);  // marks the face
  }
  for (int f = 0; f < 5; ++f) ASSERT_EQ(1, h->WriteFrame(&faces[f], f)) << h->Problem();
  EXPECT_TRUE(dir.Names().empty());  // nothing until the sixth face
  Bitmap wrongSize = RenderTarget(side + 1, side + 1);
  // Neither a face of another size nor an index outside 0 to 5 may disturb the five faces already
  // held: the right sixth face must still complete the strip.
  EXPECT_EQ(0, h->WriteFrame(&wrongSize, 5));
  EXPECT_EQ(0, h->WriteFrame(&faces[5], 6));
  ASSERT_EQ(1, h->WriteFrame(&faces[5], 5)) << h->Problem();
  EXPECT_EQ(1, h->FinishSequence(0));
  Bitmap strip;
  // The handler's extension is qtvr, yet the strip is an ordinary PNG, here 24 x 4.
  ASSERT_TRUE(LoadBitmap(dir / "pano.png", strip));
  ASSERT_EQ(6 * side, strip.width);
  ASSERT_EQ(side, strip.height);
  for (int f = 0; f < 6; ++f) {
    Bitmap face(side, side, 3, 0);
    // Copied row by row, since a strip row is six faces long: face 2 takes columns 8 to 11 of each
    // row.
    for (int y = 0; y < side; ++y) std::memcpy(face.Pixel(0, y), strip.Pixel(f * side, y), side * 3);
    ExpectUpright(faces[f], face, 0, "face " + std::to_string(f));
  }
}

TEST(ImageFileHandlerCube, AFailedPanoramaWritesNothing) {
  ScratchDir dir;
  CubePanoramaHandler h;
  h.SetFileName(dir / "pano");
  Bitmap face = RenderTarget(2, 2), notSquare = RenderTarget(3, 2);
  EXPECT_EQ(1, h.WriteFrame(&face, 0));
  EXPECT_EQ(0, h.WriteFrame(&notSquare, 1));
  EXPECT_EQ(0, h.WriteImage(&face));
  // Only one face was accepted, and the argument is 1 where the completed sequences pass 0. The
  // answer is 0 and the directory stays empty.
  EXPECT_EQ(0, h.FinishSequence(1));
  EXPECT_TRUE(dir.Names().empty());
}
