/*
 * Checks how AssetManager picks, stores, replaces and releases assets, using recording doubles
 * that append what happens to them to a shared log. The fixture sets English, American and Linux,
 * so most tests only register assets with chosen keys and then ask by name. Look-ups are judged by
 * the tag of the asset that comes back, ownership by the order of the "open", "load", "close" and
 * "delete" entries. Tests that need a manager without these settings, or one that dies early,
 * build their own. The death tests at the end cover loading without a loader and loaders that
 * report failure.
 */
#include "AssetManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssetTestSupport.h"

namespace {

struct Keys
{
    // An empty string means the key is not set. Names and keys are written in lower case here
    // because the manager is expected to compare stored keys as they are.
    const char *platform, *language, *sublanguage;
};

// The seven key combinations, most preferred first, under Linux / English / American.
const Keys kPreference[] = {
    {"linux", "english", "american"},
    {"generic", "english", "american"},
    {"linux", "english", ""},
    {"generic", "english", ""},
    {"linux", "", ""},
    {"generic", "", ""},
    {"", "", ""},
};

class AssetManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The language goes in with capitals on purpose: the look-ups must still match the
        // lower-case keys used by the tests.
        manager.SetLanguage("English", "American");
        manager.SetPlatform("Linux");
    }
    RecordingAsset *Add(const std::string &tag, const std::string &name, const Keys &k)
    {
        // The manager takes over the new asset and deletes it when it is replaced, cleared or
        // destroyed. The returned pointer is therefore valid only while the asset stays
        // registered.
        auto *a = new RecordingAsset(tag, &log, name, k.platform, k.language, k.sublanguage);
        manager.SetAsset(a);
        return a;
    }
    std::string Found(const char *name)
    {
        // The tag is read only after a successful look-up, so a null pointer is never passed on.
        // "miss" stands for failure, so no test may use it as a tag.
        Asset *out = nullptr;
        return manager.GetAsset(name, out) ? TagOf(out) : std::string("miss");
    }

    // Declared before the manager, so it is destroyed after it: assets and loaders deleted by the
    // manager's destructor can still write their "delete" entries here.
    std::vector<std::string> log;
    AssetManager manager;
};

TEST_F(AssetManagerTest, KeysKeepPlatformCaseAndLowerTheLanguage)
{
    std::string platform, language, sublanguage;
    // The platform keeps its case because it also names a directory for the file loader, while
    // language directories are lower case.
    manager.GetPlatform(platform);
    manager.GetLanguage(language, sublanguage);
    EXPECT_EQ(platform, "Linux");
    EXPECT_EQ(language, "english");
    EXPECT_EQ(sublanguage, "american");
}

// Each combination is returned when it and only the less preferred ones are
// registered, whatever the order of registration.
TEST_F(AssetManagerTest, PreferenceOrderOfTheSevenCombinations)
{
    for (int first = 0; first < 7; ++first)
        for (bool reversed : {false, true})
        {
            // A new manager for each of the 14 rounds (seven starting points, two orders) keeps
            // assets of earlier rounds out of the look-up.
            AssetManager m;
            m.SetLanguage("English", "American");
            m.SetPlatform("Linux");
            for (int i = 0; i < 7 - first; ++i)
            {
                // Both orders register exactly the combinations from first to 6. With first = 4
                // the forward run gives k = 4, 5, 6 and the reversed run 6, 5, 4; the answer must
                // be 4 both times.
                const int k = reversed ? 6 - i : first + i;
                m.SetAsset(new RecordingAsset(std::to_string(k), nullptr, "skin.png", kPreference[k].platform,
                                              kPreference[k].language, kPreference[k].sublanguage));
            }
            Asset *out = nullptr;
            ASSERT_TRUE(m.GetAsset("skin.png", out)) << first;
            EXPECT_EQ(TagOf(out), std::to_string(first))
                << "most preferred registered: " << first << (reversed ? " (registered in reverse)" : "");
        }
}

TEST_F(AssetManagerTest, NamesAndKeysAreMatchedWithoutCase)
{
    // With all keys empty the asset can only be found by the last of the seven combinations, so
    // this also shows that the search goes on to the end.
    Add("pref", "defaultuserpref.txt", {"", "", ""});
    EXPECT_EQ(Found("DefaultUserPref.txt"), "pref");
    Asset *out = nullptr;
    ASSERT_TRUE(manager.GetBestAsset(out, "DEFAULTUSERPREF.TXT", "LINUX", "ENGLISH", "AMERICAN"));
    EXPECT_EQ(TagOf(out), "pref");
}

TEST_F(AssetManagerTest, KeysThatNoPassAsksForAreStoredButNeverReturned)
{
    // None of these three key sets occurs in kPreference: a language needs a platform there, and a
    // sub-language needs a language. The count of 3 shows they were stored, so the miss comes from
    // the search and not from registration.
    Add("lang-only", "a.txt", {"", "english", ""});
    Add("platform-sub", "a.txt", {"linux", "", "american"});
    Add("sub-no-lang", "a.txt", {"generic", "", "american"});
    EXPECT_EQ(manager.Assets().count("a.txt"), 3u);
    EXPECT_EQ(Found("a.txt"), "miss");
}

TEST_F(AssetManagerTest, MissLeavesTheCallersPointer)
{
    // Each asset differs from the current settings in one key, which is enough to rule it out for
    // every combination asked for.
    Add("other-platform", "b.txt", {"windows", "", ""});
    Add("other-language", "b.txt", {"linux", "german", ""});
    Add("other-sub", "b.txt", {"generic", "english", "british"});
    // Lives on the stack and is never registered, so the manager does not delete it. It only
    // supplies a non-null address that a failed look-up must leave alone.
    RecordingAsset sentinel("sentinel", nullptr, "x");
    for (const char *name : {"b.txt", "nothing.txt", ""})
    {
        Asset *out = &sentinel;
        EXPECT_FALSE(manager.GetAsset(name, out)) << name;
        EXPECT_EQ(out, &sentinel) << name;
    }
}

TEST_F(AssetManagerTest, EmptyPlatformBeforeSetPlatform)
{
    // The fixture's manager already has a platform, so a separate one is needed to see the state
    // before SetPlatform.
    AssetManager m;
    m.SetLanguage("English", "American");
    // Both assets are candidates here: this one for the combination with the current platform, the
    // other for the one with "generic". The first has to win although "generic" is a valid answer
    // too.
    m.SetAsset(new RecordingAsset("empty-platform", nullptr, "c.txt", "", "english", "american"));
    m.SetAsset(new RecordingAsset("generic", nullptr, "c.txt", "generic", "english", "american"));
    std::string platform;
    m.GetPlatform(platform);
    EXPECT_EQ(platform, "");
    Asset *out = nullptr;
    ASSERT_TRUE(m.GetAsset("c.txt", out));
    EXPECT_EQ(TagOf(out), "empty-platform"); // pass 1 asks for the empty platform
}

TEST_F(AssetManagerTest, OnlyEqualKeysAreReplaced)
{
    // The two that follow differ from this one in the platform or in the name alone, so the log
    // must stay empty until an asset with the same name and the same three keys arrives.
    Add("first", "d.txt", {"linux", "", ""});
    Add("other-keys", "d.txt", {"generic", "", ""});
    Add("other-name", "e.txt", {"linux", "", ""});
    EXPECT_TRUE(log.empty());
    Add("second", "d.txt", {"linux", "", ""});
    EXPECT_EQ(log, std::vector<std::string>{"delete first"});
    EXPECT_EQ(Found("d.txt"), "second");

    std::vector<std::string> tags;
    // Assets() can hold several entries under one name, so equal_range is needed to see them all.
    // The replaced entry does not pass on its place: "second" comes after "other-keys", although
    // "first" was registered before it.
    auto range = manager.Assets().equal_range("d.txt");
    for (auto it = range.first; it != range.second; ++it)
        tags.push_back(TagOf(it->second));
    EXPECT_EQ(tags, (std::vector<std::string>{"other-keys", "second"})); // registration order
    EXPECT_EQ(manager.Assets().size(), 3u);
}

TEST_F(AssetManagerTest, RegisteringTheStoredAssetAgainKeepsIt)
{
    RecordingAsset *a = Add("once", "f.txt", {"", "", ""});
    // The same pointer arrives with keys equal to its own. Treating it as a normal replacement
    // would delete the asset that is about to be stored, so the manager has to notice that old and
    // new are one object.
    manager.SetAsset(a);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager.Assets().size(), 1u);
}

TEST_F(AssetManagerTest, IsEqualLowersItsArgumentsOnly)
{
    // Only the arguments are converted, so "G.PNG" and "Linux" match these lower-case keys. An
    // empty argument is no wildcard: it equals only an empty stored key.
    RecordingAsset a("a", nullptr, "g.png", "linux", "english", "");
    EXPECT_TRUE(a.IsEqual("G.PNG", "Linux", "ENGLISH", ""));
    EXPECT_FALSE(a.IsEqual("g.png", "linux", "english", "american"));
    EXPECT_FALSE(a.IsEqual("g.png", "", "english", ""));
    RecordingAsset upper("upper", nullptr, "G.png"); // stored keys are taken as they are
    EXPECT_FALSE(upper.IsEqual("G.png", "", "", ""));
}

TEST_F(AssetManagerTest, LoadAssetsOpensAndLoadsEachLoaderInOrder)
{
    auto *one = new RecordingLoader("one", &log);
    auto *two = new RecordingLoader("two", &log);
    // The callback runs during LoadAssets, not here. It captures the fixture for its log and
    // registers into the manager it is handed.
    one->load = [this](AssetManager &m) { m.SetAsset(new RecordingAsset("from-one", &log, "h.txt")); };
    two->load = [this](AssetManager &m) { m.SetAsset(new RecordingAsset("from-two", &log, "h.txt")); };
    EXPECT_TRUE(manager.SetAssetLoader(one));
    EXPECT_TRUE(manager.SetAssetLoader(two));
    EXPECT_TRUE(manager.LoadAssets());
    // The later loader's asset with the same keys replaces the earlier one; nothing is closed.
    EXPECT_EQ(log, (std::vector<std::string>{"open one", "load one", "open two", "load two", "delete from-one"}));
    EXPECT_EQ(Found("h.txt"), "from-two");
}

TEST_F(AssetManagerTest, CloseAllClosesAssetsInStoreOrderThenLoaders)
{
    manager.SetAssetLoader(new RecordingLoader("L1", &log));
    manager.SetAssetLoader(new RecordingLoader("L2", &log));
    // Names are visited in sorted order, and equal names in order of registration: "a.txt" comes
    // first, then b2 before b1. Closing removes nothing, so three assets are still stored
    // afterwards.
    Add("b2", "b.txt", {"generic", "", ""});
    Add("a", "a.txt", {"", "", ""});
    Add("b1", "b.txt", {"", "", ""});
    manager.CloseAll();
    EXPECT_EQ(log, (std::vector<std::string>{"close a", "close b2", "close b1", "close L1", "close L2"}));
    EXPECT_EQ(manager.Assets().size(), 3u);
}

TEST_F(AssetManagerTest, ClearDeletesEveryAssetBeforeAnyLoader)
{
    manager.SetAssetLoader(new RecordingLoader("L1", &log));
    manager.SetAssetLoader(new RecordingLoader("L2", &log));
    // Registered as z, a but deleted as a, z, because the store is ordered by name. The loaders
    // must still exist while the assets go, since an asset may depend on what its loader opened.
    Add("z", "z.txt", {"", "", ""});
    Add("a", "a.txt", {"", "", ""});
    // Only the address matters: the manager hands the pointer back and must not delete it, as it
    // points to a local.
    int marker = 0;
    manager.SetSpecialInfo(&marker);
    manager.Clear();
    EXPECT_EQ(log, (std::vector<std::string>{"delete a", "delete z", "delete L1", "delete L2"}));
    EXPECT_TRUE(manager.Assets().empty());
    EXPECT_TRUE(manager.Loaders().empty());
    // Keys and special info stay; a second Clear does nothing.
    EXPECT_EQ(manager.GetSpecialInfo(), &marker);
    std::string platform;
    manager.GetPlatform(platform);
    EXPECT_EQ(platform, "Linux");
    // Emptied first, so that anything logged from here on could only come from the second Clear.
    log.clear();
    manager.Clear();
    EXPECT_TRUE(log.empty());
}

TEST_F(AssetManagerTest, DestructorReleasesEverything)
{
    {
        // The inner block ends the manager's life before the log is checked. The deletions must
        // come in the same order as with Clear: assets, then loaders.
        AssetManager m;
        m.SetAssetLoader(new RecordingLoader("L", &log));
        m.SetAsset(new RecordingAsset("a", &log, "a.txt"));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"delete a", "delete L"}));
    AssetManager fresh;
    fresh.Clear(); // on a new manager: nothing to do
    EXPECT_EQ(fresh.GetSpecialInfo(), nullptr);
}

TEST_F(AssetManagerTest, SpecialInfoIsStoredOnly)
{
    EXPECT_EQ(manager.GetSpecialInfo(), nullptr);
    int x = 0;
    manager.SetSpecialInfo(&x);
    EXPECT_EQ(manager.GetSpecialInfo(), &x);
    manager.SetSpecialInfo(nullptr);
    EXPECT_EQ(manager.GetSpecialInfo(), nullptr);
}

using AssetManagerDeathTest = AssetManagerTest;

TEST_F(AssetManagerDeathTest, LoadAssetsWithoutLoaderStops)
{
    // The statement runs in a child process, and the pattern is matched against what the child
    // writes to its error stream, so the message has to name the source file and the method.
    EXPECT_DEATH(manager.LoadAssets(), "src/AssetManager.*AssetManager::LoadAssets");
}

TEST_F(AssetManagerDeathTest, LoaderThatFailsStops)
{
    EXPECT_DEATH(
        {
            auto *l = new RecordingLoader("bad-open", &log);
            l->openAnswer = false;
            manager.SetAssetLoader(l);
            manager.LoadAssets();
        },
        "src/AssetManager.*AssetManager::LoadAssets.*opened");
    // The failing loader of the check above was registered in a child process only. The parent's
    // manager still has no loaders, so here "bad-load" is the first one and its own failure is
    // reported.
    EXPECT_DEATH(
        {
            auto *l = new RecordingLoader("bad-load", &log);
            l->loadAnswer = false;
            manager.SetAssetLoader(l);
            manager.LoadAssets();
        },
        "src/AssetManager.*AssetManager::LoadAssets.*loaded");
}

} // namespace
