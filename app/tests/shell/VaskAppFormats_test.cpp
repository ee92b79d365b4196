/*
 * Checks the format lists for still images, movies and panoramas that the app builds from the
 * handlers registered in a core. Each test creates its own Core, registers fake factories in it
 * and calls Build, which makes that core current while the lists are made and returns copies of
 * them. A list is a run of "name|*.extension" pairs joined by "|", so both the order and the
 * selection of handlers show up in plain string comparisons.
 */
#include "ShellTestSupport.h"

#include <memory>

#include "AppFileTestSupport.h"
#include "ImageFileHandler.h"
#include "RecordingServices.h"

namespace {

// A handler of made-up formats: what it writes decided by the test.
class FakeHandler : public ImageFileHandler
{
public:
    // Names and extensions are paired by position. The four flags decide which lists the handler
    // may enter and whether its movie support counts as usable.
    FakeHandler(std::vector<std::string> ext, std::vector<std::string> names, int still, int movie, int qtvr, int qt)
        : ext_(std::move(ext)), names_(std::move(names)), still_(still), movie_(movie), qtvr_(qtvr), qt_(qt)
    {}
    std::vector<std::string> GetExtensions() override { return ext_; }
    std::vector<std::string> GetDisplayNames() override { return names_; }
    int CanWriteStill() override { return still_; }
    int CanWriteMovie() override { return movie_; }
    int CanWriteQTVR() override { return qtvr_; }
    int IsQTAvailable() override { return qt_; }
    int WriteImage(Bitmap *) override { return 0; }
    int WriteFrame(Bitmap *, int) override { return 0; }
    uint32_t UniqueID() override { return 0; }
    std::string ClassName() override { return "FakeHandler"; }

private:
    std::vector<std::string> ext_, names_;
    int still_, movie_, qtvr_, qt_;
};

// The reported type is independent of what Create returns, so a test can register a factory of the
// wrong type or one that yields null.
class FakeFactory : public Plugin
{
public:
    FakeFactory(uint32_t id, OTYPE type, std::function<Plugged *()> make) : id_(id), type_(type), make_(std::move(make))
    {}
    uint32_t UniqueID() override { return id_; }
    OTYPE Type() override { return type_; }
    Plugged *Create() override { return make_(); }
    std::string Description() override { return "fake"; }

private:
    uint32_t id_;
    OTYPE type_;
    std::function<Plugged *()> make_;
};

using Names = std::vector<std::string>;

void Register(Core &core, uint32_t id, Names ext, Names names, int still, int movie, int qtvr, int qt = 0,
              OTYPE type = OTYPE_IMAGEFILEHANDLER)
{
    // The lambda captures by copy, so each Create call can build a handler after the arguments of
    // Register are gone.
    core.GetElectrician().Register(
        new FakeFactory(id, type, [=] { return new FakeHandler(ext, names, still, movie, qtvr, qt); }));
}

// The lists built over a fresh core's registry.
struct Lists
{
    std::string still, movie, qtvr;
    bool qt;
};

Lists Build(Core &core)
{
    // The test's core is a local object, so the previous pointer has to be put back before the
    // test ends and that core is destroyed.
    Core *saved = globalCore;
    globalCore = &core;
    wxGetApp().CreateImageExtension();
    globalCore = saved;
    VaskApp &a = wxGetApp();
    return {a.GetStillExtensions(), a.GetMovieExtensions(), a.GetQTVRExtensions(), a.IsQTSupported()};
}

// A fresh core holds the engine's own still (first format PNG) and
// cube-panorama handlers; a second factory for their ids is ignored.
TEST(ImageFormats, OnlyTheStillHandlerGivesItsFormatToAllThree)
{
    Core core;
    const Lists l = Build(core);
    EXPECT_EQ(l.still, "PNG|*.png");
    EXPECT_EQ(l.movie, "PNG|*.png");
    EXPECT_EQ(l.qtvr, "PNG|*.png");
    EXPECT_FALSE(l.qt);
}

TEST(ImageFormats, FurtherHandlersFollowInRegistryOrderAndBrokenOnesAreSkipped)
{
    Core core;
    Register(core, 0x70001, {"tif", "qtvr"}, {"TIFF", "Panorama"}, 1, 0, 0);
    Register(core, 0x70002, {"mpg"}, {"MPEG"}, 0, 1, 1);
    // Its flags claim all three lists, so only the factory's type can keep it out.
    Register(core, 0x70003, {"bad"}, {"Not a handler"}, 1, 1, 1, 0, OTYPE(0));
    core.GetElectrician().Register(new FakeFactory(0x70004, OTYPE_IMAGEFILEHANDLER, [] { return nullptr; }));
    const Lists l = Build(core);
    // The extension "qtvr" is listed as "*.mov", while "tif" is used as given.
    EXPECT_EQ(l.still, "PNG|*.png|TIFF|*.tif|Panorama|*.mov");
    EXPECT_EQ(l.movie, "PNG|*.png|MPEG|*.mpg");
    // The engine's cube-panorama handler does not appear here; it is listed in the next test,
    // where a usable movie handler is present.
    EXPECT_EQ(l.qtvr, "PNG|*.png|MPEG|*.mpg");
}

TEST(ImageFormats, UsableMovieHandlerLeadsTheMovieAndPanoramaLists)
{
    DialogAssets();
    Core core;
    // The lists below contain PNG once, so this registration adds no second entry.
    Register(core, 0xA0000, {"png"}, {"PNG"}, 1, 0, 0);
    Register(core, 0xA0010, {"mov"}, {"Movie"}, 0, 1, 0, 1);
    const Lists l = Build(core);
    EXPECT_TRUE(l.qt);
    EXPECT_EQ(l.movie, "Movie|*.mov|PNG|*.png");
    // The engine's own cube-panorama handler, its "qtvr" shown as "mov".
    EXPECT_EQ(l.qtvr, "Cube Panorama|*.mov|PNG|*.png");
    EXPECT_EQ(l.still, "PNG|*.png");
}

TEST(ImageFormats, MovieHandlerWhoseTestFailsShowsTheNoticeOnce)
{
    DialogAssets();
    Core core;
    Register(core, 0xA0000, {"png"}, {"PNG"}, 1, 0, 0);
    Register(core, 0xA0010, {"mov"}, {"Movie"}, 0, 1, 0, 0);
    BoxAnswer seen;
    // Has to be arranged before Build, since the notice opens while the lists are made.
    AnswerNextBox(VMD_RESULT_OK, &seen);
    const Lists l = Build(core);
    EXPECT_TRUE(seen.answered);
    EXPECT_EQ(seen.style, 0x104);
    EXPECT_FALSE(l.qt);
    EXPECT_EQ(l.movie, "PNG|*.png");
}

TEST(ImageFormats, RealRegistryListsTheStillHandlerFirstWithoutANotice)
{
    Core core;
    core.Initialize(nullptr);
    const Lists l = Build(core);
    EXPECT_FALSE(l.qt);
    // Cuts out the first name and pattern pair. In "PNG|*.png|TIFF|*.tif" the inner search finds
    // 3, the outer one starts at 4 and finds 9, which leaves "PNG|*.png". With a single pair
    // nothing is found and the whole string is kept.
    const std::string png = l.still.substr(0, l.still.find('|', l.still.find("|*.") + 1));
    ASSERT_FALSE(png.empty());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(l.movie.rfind(png, 0), 0u);
    EXPECT_EQ(l.qtvr.rfind(png, 0), 0u);
}

} // namespace
