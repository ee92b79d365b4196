/*
 * Checks how lines of keys and values become the tooltip and temporary file preferences, when the
 * preferences file is created or left alone, and what reaches GTK. Now gathers the getters into a
 * Prefs that ExpectPrefs compares field by field. The table of cases runs under the current locale
 * and again under one with a decimal comma. The application is shared, so the fixture resets the
 * four values before and after a test.
 */
#include "ShellTestSupport.h"

#include <dlfcn.h>

#include <clocale>
#include <string>

#include "DialogTestSupport.h"
#include "SettingsTestSupport.h"

namespace {

struct Prefs
{
    bool toolTips;
    int delay;
    bool tempFile;
    std::string name;
};

// The values before the file is read, which keys a file leaves out keep.
const Prefs kDefaults{true, 500, true, "~vasktemp.vkg"};

class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Goes through the parser itself, so its four lines must stay in step with kDefaults.
    void Reset()
    {
        for (const char *line : {"tooltips true", "tooltipdelay 500", "tempfile true", "tempfilename ~vasktemp.vkg"})
            app.ParseUserPreferences(line);
    }
    Prefs Now() const
    {
        // The values fill Prefs by position, so this order has to follow its fields.
        return {app.GetToolTipsEnabled(), app.GetToolTipDelay(), app.GetTempFileEnabled(), app.GetTempFileName()};
    }
    VaskApp &app = wxGetApp();
};

void ExpectPrefs(const Prefs &got, const Prefs &want)
{
    EXPECT_EQ(got.toolTips, want.toolTips);
    EXPECT_EQ(got.delay, want.delay);
    EXPECT_EQ(got.tempFile, want.tempFile);
    EXPECT_EQ(got.name, want.name);
}

struct Case
{
    const char *text;
    Prefs want;
};

// The last line for a key wins, and a key with no value changes nothing. Any switch value other
// than true, in either case, means false, so "yes" and "TRUE!" turn it off. Delays are cut toward
// zero, 750.9 to 750 and -12.7 to -12. One that is not a number or does not fit an int is ignored:
// 2147483648 keeps 500, while 2147483647.5 gives 2147483647.
const Case kCases[] = {
    {"", kDefaults},
    {"   \n\t \n\n", kDefaults},
    {"TOOLTIPS FALSE", {false, 500, true, "~vasktemp.vkg"}},
    {"tooltips false\nTOOLTIPS TRUE", kDefaults},
    {"tooltips yes", {false, 500, true, "~vasktemp.vkg"}},
    {"tooltips", kDefaults},
    {"tooltipdelay 750.9", {true, 750, true, "~vasktemp.vkg"}},
    {"tooltipdelay -12.7", {true, -12, true, "~vasktemp.vkg"}},
    {"tooltipdelay abc", kDefaults},
    {"tooltipdelay 1e12", kDefaults},
    {"tooltipdelay 2147483648", kDefaults},
    {"tooltipdelay 2147483647.5", {true, 2147483647, true, "~vasktemp.vkg"}},
    {"tooltipdelay nan", kDefaults},
    {"tooltipdelay inf", kDefaults},
    {"tooltipdelay", kDefaults},
    {"tempfile false", {true, 500, false, "~vasktemp.vkg"}},
    {"tempfile TRUE!", {true, 500, false, "~vasktemp.vkg"}},
    {"tempfilename My Temp.vkg", {true, 500, true, "my"}},
    {"  tempfilename\t\tother.vkg  \r", {true, 500, true, "other.vkg"}},
    {"# tempfile false", kDefaults},
    {"#tempfile false", kDefaults},
    {"language french\nunknown 7", kDefaults},
    {"# a note\n\ntooltips false\ntooltipdelay 900\ntempfile false\ntempfilename x.vkg", {false, 900, false, "x.vkg"}},
    {"tooltips true\r\ntooltipdelay 250\r\n", {true, 250, true, "~vasktemp.vkg"}},
};

TEST_F(PreferencesTest, LinesAndTheirValues)
{
    for (const Case &c : kCases)
    {
        SCOPED_TRACE(c.text);
        // Without a reset, keys missing from this text would keep the values of the case before.
        Reset();
        EXPECT_TRUE(app.ParseUserPreferences(c.text));
        ExpectPrefs(Now(), c.want);
    }
}

TEST_F(PreferencesTest, LinesAndTheirValuesUnderACommaDecimalLocale)
{
    // Copied into a string, because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 not generated";
    for (const Case &c : kCases)
    {
        SCOPED_TRACE(c.text);
        Reset();
        // The point is not the decimal sign in this locale, yet 750.9 must still give 750.
        app.ParseUserPreferences(c.text);
        ExpectPrefs(Now(), c.want);
    }
    std::setlocale(LC_ALL, old.c_str());
}

TEST_F(PreferencesTest, TheDefaultAssetGivesTheStartingValues)
{
    AppAssets();
    std::string text;
    EXPECT_TRUE(app.CreateDefaultUserPreferences(text));
    // Moves all four values off their defaults, so the check passes only if the asset sets each of
    // them.
    app.ParseUserPreferences("tooltips false\ntooltipdelay 1\ntempfile false\ntempfilename q");
    app.ParseUserPreferences(text);
    ExpectPrefs(Now(), kDefaults);
}

TEST_F(PreferencesTest, AMissingFileIsCreatedFromTheAssetOnceAndNeverRewritten)
{
    AppAssets();
    ScratchHome home;
    const std::string file = home.UserDir() + "/Preferences.txt";
    std::string text;
    // Loading alone reports the missing file and does not create it; ReadUserPreferences below
    // does.
    EXPECT_FALSE(app.LoadUserPreferences(text));
    app.ReadUserPreferences();
    std::string asset;
    app.CreateDefaultUserPreferences(asset);
    EXPECT_EQ(ScratchHome::Read(file), asset);
    ExpectPrefs(Now(), kDefaults);

    // The user's own file is read, and a second start writes nothing.
    const std::string mine = "tooltips false\ntempfilename mine.vkg\n";
    ScratchHome::Write(file, mine);
    app.ReadUserPreferences();
    EXPECT_EQ(ScratchHome::Read(file), mine);
    EXPECT_FALSE(app.GetToolTipsEnabled());
    EXPECT_EQ(app.GetTempFileName(), "mine.vkg");
    EXPECT_TRUE(app.LoadUserPreferences(text));
    EXPECT_EQ(text, mine);
}

TEST_F(PreferencesTest, SaveUserPreferencesLeavesAnExistingFileAlone)
{
    ScratchHome home;
    const std::string file = home.UserDir() + "/Preferences.txt";
    // The length is needed because the text holds a null byte, where a plain pointer would end it.
    // The 24 bytes are 23 written ones and the literal's closing null.
    const std::string mine = std::string("tooltips false\n\0binary\xff", 24);
    ScratchHome::Write(file, mine);
    // An existing file counts as success although nothing is written to it.
    EXPECT_TRUE(app.SaveUserPreferences("tooltips true\n"));
    EXPECT_EQ(ScratchHome::Read(file), mine);
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(home.UserDir()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(PreferencesTest, NoWritableUserDirectoryStillAppliesTheDefaults)
{
    AppAssets();
    ScratchHome home;
    std::filesystem::remove_all(home.UserDir());
    ScratchHome::Write(home.UserDir(), "not a directory");
    // Set away from the defaults, so the check shows that they were applied even though no file
    // could be made.
    app.ParseUserPreferences("tooltips false\ntooltipdelay 3");
    app.ReadUserPreferences();
    ExpectPrefs(Now(), kDefaults);
    EXPECT_EQ(ScratchHome::Read(home.UserDir()), "not a directory");
}

// The values wx handed to GTK's settings (GTK 3 itself ignores them).
bool GtkSetting(const char *name, long &value)
{
    using DefaultFn = void *(*)();
    using GetFn = void (*)(void *, const char *, ...);
    // Looked up among the libraries already loaded, so the test needs no GTK headers; a missing
    // symbol makes the function return false.
    auto settings = reinterpret_cast<DefaultFn>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
    auto get = reinterpret_cast<GetFn>(dlsym(RTLD_DEFAULT, "g_object_get"));
    if (!settings || !get || !settings())
        return false;
    if (std::string(name) == "gtk-enable-tooltips")
    {
        // g_object_get stores an int for these properties, so it needs an int to write to; the
        // address of a long could leave part of it unset.
        int on = -1;
        get(settings(), name, &on, nullptr);
        value = on;
    }
    else
    {
        int ms = -1;
        get(settings(), name, &ms, nullptr);
        value = ms;
    }
    return true;
}

TEST_F(PreferencesTest, ToolTipsAreAppliedAndTheDelayOnlyWhenOn)
{
    long on = -1, delay = -1;
    app.ParseUserPreferences("tooltips true\ntooltipdelay 750.9");
    app.ApplyToolTipPreferences();
    ASSERT_TRUE(GtkSetting("gtk-enable-tooltips", on));
    ASSERT_TRUE(GtkSetting("gtk-tooltip-timeout", delay));
    EXPECT_EQ(on, 1);
    EXPECT_EQ(delay, 750);
    // With tooltips off, the new delay of 1200 is parsed but not handed on, so GTK keeps 750.
    app.ParseUserPreferences("tooltips false\ntooltipdelay 1200");
    app.ApplyToolTipPreferences();
    GtkSetting("gtk-enable-tooltips", on);
    GtkSetting("gtk-tooltip-timeout", delay);
    EXPECT_EQ(on, 0);
    EXPECT_EQ(delay, 750);
    app.ParseUserPreferences("tooltips true\ntooltipdelay 500");
    // Reset only parses, so the toolkit's own settings have to be put back here.
    app.ApplyToolTipPreferences();
}

} // namespace
