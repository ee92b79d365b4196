/*
 * Checks the interface settings file: its layout, the built-in and stored render presets, the
 * interface mode, and the choice of its path. A file is a magic number, then chunk numbers with
 * their data, then 0xFFFF. Tests compose such files with Bytes, load them and inspect the
 * application, or save and compare what was written. The fixture makes the built-in presets first,
 * since stored ones are numbered after them, and points the path into a scratch folder.
 */
#include "ShellTestSupport.h"

#include <signal.h>
#include <sys/resource.h>

#include <sstream>

#include "SettingsTestSupport.h"
#include "VaskRenderObj.h"
#include "VaskStream.h"

namespace {

// Must be the first value of a file; with another value there the load warns and returns false.
constexpr uint32_t kMagic = 0x8A8B8C8D;

// Builds the bytes of a settings file.
class Bytes
{
public:
    Bytes() : out_(s_) {}
    template <class T>
    Bytes &operator<<(const T &v)
    {
        // The type of the argument decides what is written, which is why callers cast plain
        // numbers to uint32_t or int32_t.
        out_ << v;
        return *this;
    }
    Bytes &Record(VaskRenderEntry &e)
    {
        // The entry writes itself, so these tests need not repeat the layout of a record.
        e.SaveEntryData(out_);
        return *this;
    }
    std::string str() const { return s_.str(); }

private:
    // Must be declared before out_, which is constructed on it: members are initialised in the
    // order of their declaration.
    std::ostringstream s_;
    VaskOutputStream out_;
};

class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.CreateBuiltInPresets();
        path = home.dir + "/Vaskglobe.ini";
        app.SetSettingsPath(path);
        // The mode lives in the shared application and would otherwise carry over from an earlier
        // test.
        app.SetInterfaceMode(1);
    }
    void TearDown() override
    {
        app.FreePresets();
        app.SetInterfaceMode(1);
    }

    VaskApp &app = wxGetApp();
    ScratchHome home;
    std::string path;
};

TEST_F(SettingsTest, BuiltInPresets)
{
    struct Row
    {
        int id;
        const char *name;
        double dice;
        int aa, shadows;
    };
    const Row rows[] = {{1, "1. Low", 0.1, 1, 0},
                        {2, "2. Medium", 0.25, 1, 0},
                        {3, "3. Normal", 0.5, 2, 0},
                        {4, "4. High", 0.7, 3, 1},
                        {5, "5. Maximum", 1.0, 5, 1}};
    ASSERT_EQ(app.GetBuiltInPresets().size(), 5u);
    for (size_t i = 0; i < 5; ++i)
    {
        VaskRenderEntry *e = app.GetBuiltInPresets()[i];
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(e->GetID(), rows[i].id);
        EXPECT_EQ(e->name, rows[i].name);
        // The tolerance allows for rounding in the last bits; only the first preset's 0.1 is
        // required to be exact, after the loop.
        EXPECT_NEAR(e->GetDiceScale(), rows[i].dice, 1e-15);
        EXPECT_EQ(e->GetSubPixel(), rows[i].aa);
        EXPECT_EQ(e->GetShadows(), rows[i].shadows);
        EXPECT_EQ(e->GetLandShadows(), rows[i].shadows);
        EXPECT_EQ(e->GetWidth(), 1024);
        EXPECT_EQ(e->GetHeight(), 466);
        EXPECT_EQ(e->GetDiceThreshold(), 1.5);
        EXPECT_EQ(e->GetBucketSize(), 20);
        // The lookup has to return the very object held in the list, not a copy.
        EXPECT_EQ(app.FindBuiltInPreset(rows[i].id), e);
    }
    EXPECT_EQ(app.GetBuiltInPresets()[0]->GetDiceScale(), 0.1);
    // The built-in presets take 1 to 5, so 6 finds nothing and is the id that GetPresetID reports.
    EXPECT_EQ(app.FindBuiltInPreset(6), nullptr);
    EXPECT_EQ(app.GetPresetID(), 6);
}

TEST_F(SettingsTest, NoFileAnywhereIsSilentAndTheFirstWriteMakesIt)
{
    WarningRecorder ui;
    EXPECT_FALSE(app.LoadUISettings());
    // A file that does not exist makes the load return false but is no reason to warn, unlike one
    // with a wrong magic.
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(app.GetStoredPresets().empty());
    EXPECT_EQ(app.GetInterfaceMode(), 1);
    EXPECT_TRUE(app.SaveUISettings());
    EXPECT_EQ(app.GetSettingsPath(), path);
    EXPECT_TRUE(ScratchHome::Exists(path));
    EXPECT_TRUE(app.LoadUISettings());
}

TEST_F(SettingsTest, TheBytesWrittenAreTheFrameInItsOrder)
{
    // The two entries differ in each argument and in name, so swapped records or fields would show
    // in the bytes.
    VaskRenderEntry a(1.0, 2, 1, 0, 640, 480), b(3.0, 4, 0, 1, 320, 200);
    a.name = "first";
    b.name = "second";
    ScratchHome::Write(path,
                       (Bytes() << kMagic << uint32_t(7) << uint32_t(1) << uint32_t(2)).Record(a).Record(b).str() +
                           (Bytes() << uint32_t(8) << int32_t(3) << uint32_t(0xFFFF)).str());
    ASSERT_TRUE(app.LoadUISettings());
    // The stored value 3 stands for mode 4, and the save must turn it back into 3.
    EXPECT_EQ(app.GetInterfaceMode(), 4);
    ASSERT_TRUE(app.SaveUISettings());
    // The input had the presets before the mode. Saving puts chunk 8 before chunk 7, so the order
    // is the writer's own and not that of the file it read.
    const std::string expected =
        (Bytes() << kMagic << uint32_t(8) << int32_t(3) << uint32_t(7) << uint32_t(1) << uint32_t(2))
            .Record(a)
            .Record(b)
            .str() +
        (Bytes() << uint32_t(0xFFFF)).str();
    EXPECT_EQ(ScratchHome::Read(path), expected);
}

TEST_F(SettingsTest, MagicAndEndOnly)
{
    app.SetInterfaceMode(1);
    ScratchHome::Write(path, (Bytes() << kMagic << uint32_t(0xFFFF)).str());
    EXPECT_TRUE(app.LoadUISettings());
    EXPECT_TRUE(app.GetStoredPresets().empty());
    EXPECT_EQ(app.GetInterfaceMode(), 1);
}

TEST_F(SettingsTest, InterfaceModes)
{
    struct Case
    {
        int32_t stored;
        int mode;
    };
    // Stored 1, 2 and 3 mean modes 1, 2 and 4; the values tested outside that range give 1.
    for (const Case &c : {Case{1, 1}, Case{2, 2}, Case{3, 4}, Case{0, 1}, Case{4, 1}, Case{-7, 1}})
    {
        // Otherwise mode 4 from the third case would still be set when the stored 0 is read.
        app.SetInterfaceMode(1);
        ScratchHome::Write(path, (Bytes() << kMagic << uint32_t(8) << c.stored << uint32_t(0xFFFF)).str());
        EXPECT_TRUE(app.LoadUISettings());
        EXPECT_EQ(app.GetInterfaceMode(), c.mode) << c.stored;
    }
}

TEST_F(SettingsTest, AnUnknownChunkIsSkippedWithNoBody)
{
    // Chunk 42 carries no length or data, so the very next value is read as a chunk number. Mode 2
    // shows that chunk 8 was found there.
    ScratchHome::Write(path,
                       (Bytes() << kMagic << uint32_t(42) << uint32_t(8) << int32_t(2) << uint32_t(0xFFFF)).str());
    EXPECT_TRUE(app.LoadUISettings());
    EXPECT_EQ(app.GetInterfaceMode(), 2);
}

TEST_F(SettingsTest, StoredPresetsAreNumberedAfterTheBuiltInOnes)
{
    VaskRenderEntry a, b, c;
    c.name = "third";
    ScratchHome::Write(
        path, (Bytes() << kMagic << uint32_t(7) << uint32_t(1) << uint32_t(3)).Record(a).Record(b).Record(c).str() +
                  (Bytes() << uint32_t(0xFFFF)).str());
    ASSERT_TRUE(app.LoadUISettings());
    ASSERT_EQ(app.GetStoredPresets().size(), 3u);
    // GetPresetID reports 6 once the built-in presets exist, yet numbering starts at 7, so no
    // preset here has id 6.
    EXPECT_EQ(app.GetStoredPresets()[0]->GetID(), 7);
    EXPECT_EQ(app.GetStoredPresets()[1]->GetID(), 8);
    EXPECT_EQ(app.GetStoredPresets()[2]->GetID(), 9);
    EXPECT_EQ(app.GetStoredPresets()[2]->name, "third");
    // Reading again replaces them.
    ASSERT_TRUE(app.LoadUISettings());
    EXPECT_EQ(app.GetStoredPresets().size(), 3u);
    // The ids start again at 7 instead of running on to 10.
    EXPECT_EQ(app.GetStoredPresets()[0]->GetID(), 7);
}

TEST_F(SettingsTest, WrongMagicWarns)
{
    WarningRecorder ui;
    ScratchHome::Write(path, (Bytes() << uint32_t(0x12345678) << uint32_t(0xFFFF)).str());
    EXPECT_FALSE(app.LoadUISettings());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "File Load");
    EXPECT_EQ(ui.boxes[0].message, "Old file format, or corrupt file");
    EXPECT_TRUE(app.GetStoredPresets().empty());
}

TEST_F(SettingsTest, AHugeCountReadsOnlyTheRecordsThere)
{
    VaskRenderEntry a, b;
    a.name = "a";
    b.name = "b";
    // The count promises four billion records, but the data ends after two and has no end marker.
    // The load must stop there, keep the two whole records and return false.
    ScratchHome::Write(
        path, (Bytes() << kMagic << uint32_t(7) << uint32_t(1) << uint32_t(4000000000u)).Record(a).Record(b).str());
    EXPECT_FALSE(app.LoadUISettings());
    ASSERT_EQ(app.GetStoredPresets().size(), 2u);
    EXPECT_EQ(app.GetStoredPresets()[0]->name, "a");
    EXPECT_EQ(app.GetStoredPresets()[1]->name, "b");
}

TEST_F(SettingsTest, AnUnknownPresetVersionReadsNothingAfterIt)
{
    WarningRecorder ui;
    // Chunk 8 after it must not be read as a chunk.
    ScratchHome::Write(
        path, (Bytes() << kMagic << uint32_t(7) << uint32_t(2) << uint32_t(8) << int32_t(2) << uint32_t(0xFFFF)).str());
    EXPECT_FALSE(app.LoadUISettings());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "Unknown Render Settings Chunk");
    EXPECT_EQ(ui.boxes[0].message, "Unknown Render Settings Chunk");
    // Mode 1 shows that the 2 stored after chunk 8 was not taken: the length of an unknown version
    // is not known, so reading cannot resume behind it.
    EXPECT_EQ(app.GetInterfaceMode(), 1);
    EXPECT_TRUE(app.GetStoredPresets().empty());
}

TEST_F(SettingsTest, TruncatedFilesFailWithoutHarm)
{
    WarningRecorder ui;
    VaskRenderEntry a;
    const std::string whole = (Bytes() << kMagic << uint32_t(7) << uint32_t(1) << uint32_t(1)).Record(a).str() +
                              (Bytes() << uint32_t(0xFFFF)).str();
    // Starts with an empty file and grows by three bytes, so cuts fall inside values as well as
    // between them. The result of the load is not checked, only that presets it kept have a width
    // of at least 1.
    for (size_t cut = 0; cut < whole.size(); cut += 3)
    {
        ScratchHome::Write(path, whole.substr(0, cut));
        app.LoadUISettings();
        for (VaskRenderEntry *e : app.GetStoredPresets())
            EXPECT_GE(e->GetWidth(), 1) << cut;
    }
}

TEST_F(SettingsTest, AnUnwritableApplicationDirectoryMovesTheFileToTheUserDirectory)
{
    // Tests run as root: a regular file where the directory should be.
    const std::string notDir = home.dir + "/appdir";
    ScratchHome::Write(notDir, "x");
    app.SetSettingsPath(notDir + "/Vaskglobe.ini");
    EXPECT_TRUE(app.SaveUISettings());
    const std::string user = home.UserDir() + "/Vaskglobe.ini";
    // The save succeeds by moving to the user directory, and the application must remember the new
    // path.
    EXPECT_EQ(app.GetSettingsPath(), user);
    EXPECT_TRUE(ScratchHome::Exists(user));
    // Read and written there from now on; the next start finds that copy first.
    EXPECT_TRUE(app.LoadUISettings());
    EXPECT_TRUE(app.SaveUISettings());
    EXPECT_EQ(app.GetSettingsPath(), user);
    // Cleared so that the pick has to find the user copy again and cannot just keep the path
    // already set.
    app.SetSettingsPath("");
    app.PickSettingsPath();
    EXPECT_EQ(app.GetSettingsPath(), user);
}

TEST_F(SettingsTest, PickSettingsPathPrefersAnExistingUserCopy)
{
    app.PickSettingsPath();
    std::string appDir = Core::GetApplicationPath();
    // The application path may come without its closing slash, which the expected name needs.
    if (appDir.back() != '/')
        appDir += '/';
    EXPECT_EQ(app.GetSettingsPath(), appDir + "Vaskglobe.ini");
    // An empty file is enough, because the pick looks for the copy and does not read it as
    // settings.
    ScratchHome::Write(home.UserDir() + "/Vaskglobe.ini", "");
    app.PickSettingsPath();
    EXPECT_EQ(app.GetSettingsPath(), home.UserDir() + "/Vaskglobe.ini");
}

TEST_F(SettingsTest, AFailingWriteLeavesTheOldFile)
{
    VaskRenderEntry a;
    const std::string old = (Bytes() << kMagic << uint32_t(8) << int32_t(2) << uint32_t(0xFFFF)).str();
    ScratchHome::Write(path, old);
    ASSERT_TRUE(app.LoadUISettings());
    // Many presets, so the new file is larger than the limit.
    Bytes big;
    // The count has to match the loop below; the end marker is added when the file is written.
    big << kMagic << uint32_t(7) << uint32_t(1) << uint32_t(200);
    for (int i = 0; i < 200; ++i)
        big.Record(a);
    ScratchHome::Write(path, big.str() + (Bytes() << uint32_t(0xFFFF)).str());
    ASSERT_TRUE(app.LoadUISettings());
    ASSERT_EQ(app.GetStoredPresets().size(), 200u);
    const std::string before = ScratchHome::Read(path);

    struct sigaction ignore = {}, previous = {};
    // Ignored so that a write past the limit returns an error instead of ending the process; the
    // former action is kept to be put back.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit limit, saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    limit = saved;
    // The 200 records pass 1000 bytes even at 6 bytes each, so the save must fail partway.
    limit.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &limit);
    // Checked only after the limit is lifted, because it would also hit other files the process
    // writes.
    const bool written = app.SaveUISettings();
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_FALSE(written);
    EXPECT_EQ(ScratchHome::Read(path), before);
    EXPECT_EQ(app.GetSettingsPath(), path);
    // No temporary file left beside it.
    int files = 0;
    // The dot at the end of the prefix leaves out Vaskglobe.ini itself, so the right count is 0.
    for (const auto &entry : std::filesystem::directory_iterator(home.dir))
        files += entry.path().filename().string().rfind("Vaskglobe.ini.", 0) == 0;
    EXPECT_EQ(files, 0);
}

} // namespace
