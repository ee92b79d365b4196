// The asset manager's images: PNG data and image scripts in four image kinds
// and two kinds of button-state sets, and the caches that keep them.
#define VASK_SOURCE "src/AssetManager"
#include "AssetManager.h"

#include <algorithm>
#include <memory>
#include <type_traits>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "Bitmap.h"
#include "GraphicsFunctions.h"
#include "ImageLoader.h"
#include "ImageScriptParser.h"
#include "VaskAssert.h"
#include "VaskImageCache.h"
#include "VaskOhNo.h"
#include "VaskStrings.h"
#include "WallpaperBitmapHolder.h"

// Marks a script as running for as long as the object lives, also when an exception ends the run.
// MayRunScript reads the list to stop scripts that load themselves or nest too deeply. The
// destructor removes the last entry, so runs must end in the reverse order of their start.
class AssetManager::ScriptRun
{
public:
    ScriptRun(AssetManager &manager, const char *name) : manager_(manager)
    {
        manager_.runningScripts_.push_back(ToLower(name ? name : ""));
    }
    ~ScriptRun() { manager_.runningScripts_.pop_back(); }
    ScriptRun(const ScriptRun &) = delete;
    ScriptRun &operator=(const ScriptRun &) = delete;

private:
    AssetManager &manager_;
};

namespace {

// Building a std::string from a null pointer is undefined, so null becomes the empty name here.
std::string NameOf(const char *name)
{
    return name ? name : "";
}

// Takes the last three characters without looking for a dot: "logo.png" gives "png". A shorter
// name comes back whole.
std::string Extension(const char *name)
{
    const std::string n = NameOf(name);
    return n.size() >= 3 ? n.substr(n.size() - 3) : n;
}

// The single-image and image-set runs share one way of running a parser.
template <class Out>
bool RunParser(AssetManager &owner, std::string &script, Out &out)
{
    ImageScriptParser parser;
    parser.owner = &owner;
    // The working image goes also when a warning box throws out of the run.
    struct Working
    {
        ImageScriptParser &parser;
        // The guard is declared after the parser and so is destroyed before it, while the pointer
        // can still be read.
        ~Working() { delete parser.workingImage; }
    } working{parser};
    // A BitmapA is built as one image; any other output type is filled as a set of button states.
    if constexpr (std::is_same<Out, BitmapA>::value)
        return parser.CreateImage(script, out);
    else
        return parser.CreateImageCache(script, out);
}

} // namespace

// The name needs at least five characters, as in "a.png". The extension chooses between PNG data
// and a script, and this overload takes it in lower or upper case.
bool AssetManager::LoadImage(const char *name, wxImage &image)
{
    VaskAssert(NameOf(name).size() > 4);
    const std::string ext = Extension(name);
    if (ext == "png" || ext == "PNG")
        return LoadImageDirect(name, image);
    if (ext == "sts" || ext == "STS")
        return LoadImageFromScript(name, image);
    VaskFail("image name without a known extension");
}

bool AssetManager::LoadImage(const char *name, wxBitmap &image)
{
    wxImage loaded;
    if (!LoadImage(name, loaded))
        return false;
    image = wxBitmap(loaded);
    return true;
}

bool AssetManager::LoadImage(const char *name, Bitmap &image)
{
    VaskAssert(NameOf(name).size() > 4);
    const std::string ext = Extension(name);
    // Only the lower-case spellings match here and in the BitmapA overload, unlike for wxImage.
    if (ext == "png")
        return LoadImageDirect(name, image);
    if (ext == "sts")
        return LoadImageFromScript(name, image);
    VaskFail("image name without a known extension");
}

bool AssetManager::LoadImage(const char *name, BitmapA &image)
{
    VaskAssert(NameOf(name).size() > 4);
    const std::string ext = Extension(name);
    if (ext == "png")
        return LoadImageDirect(name, image);
    if (ext == "sts")
        return LoadImageFromScript(name, image);
    VaskFail("image name without a known extension");
}

// A missing asset returns false without a message and leaves the image destroyed; data that cannot
// be read as PNG also shows a warning.
bool AssetManager::LoadImageDirect(const char *name, wxImage &image)
{
    Asset *asset = nullptr;
    if (!GetAsset(name, asset))
    {
        image.Destroy();
        return false;
    }
    image = wxImage();
    asset->Open();
    const unsigned char *data = asset->GetDataPtr();
    const int size = asset->GetSize();
    bool loaded = false;
    if (data && size > 0)
    {
        // The stream reads straight from the asset's memory, so the asset may be closed only after
        // LoadFile. The block also ends the log silence before WarningMessage is called.
        wxMemoryInputStream stream(data, static_cast<size_t>(size));
        // The warning below is the only message: wx's own log stays quiet.
        wxLogNull quiet;
        loaded = image.LoadFile(stream, wxBITMAP_TYPE_PNG);
    }
    asset->Close();
    if (!loaded)
    {
        const std::string message = "Failed because the file was corrupt [" + NameOf(name) + "]";
        WarningMessage(message, message);
        return false;
    }
    return true;
}

// Goes through wxImage and converts the result. A missing or corrupt asset returns false, but a
// failed conversion asserts.
bool AssetManager::LoadImageDirect(const char *name, Bitmap &image)
{
    wxImage loaded;
    if (!LoadImage(name, loaded))
        return false;
    const bool converted = ConvertTo(image, loaded);
    VaskAssert(converted);
    return true;
}

// Decodes the asset's bytes directly, without wxImage. Here a missing asset or bad data is an
// assertion, not a false result.
bool AssetManager::LoadImageDirect(const char *name, BitmapA &image)
{
    Asset *asset = nullptr;
    const bool found = GetAsset(name, asset);
    VaskAssert(found);
    asset->Open();
    const bool decoded = LoadBitmapADecode(asset->GetDataPtr(), asset->GetSize(), image);
    // Closed before the outcome is checked, so a failed decode does not leave the asset open.
    asset->Close();
    VaskAssert(decoded);
    return true;
}

bool AssetManager::LoadImageFromScript(const char *name, BitmapA &image)
{
    currentScriptName_ = NameOf(name);
    // Entered before the parser starts, so that images requested by the script are checked against
    // its own name too.
    ScriptRun run(*this, name);
    std::string script;
    const bool found = LoadText(name, script);
    VaskAssert(found);
    image.Clear();
    const bool made = RunParser(*this, script, image);
    VaskAssert(made);
    currentScriptName_.clear();
    return true;
}

bool AssetManager::LoadImageFromScript(const char *name, Bitmap &image)
{
    image.Clear();
    BitmapA made;
    // The result needs no test: the BitmapA overload asserts on failure and otherwise returns
    // true. The wxImage overload relies on the same.
    LoadImageFromScript(name, made);
    ConvertTo(image, made);
    return true;
}

bool AssetManager::LoadImageFromScript(const char *name, wxImage &image)
{
    BitmapA made;
    LoadImageFromScript(name, made);
    ConvertTo(image, made);
    return true;
}

// Works on script text already in hand and does not mark anything as running; LoadImages does that
// by name before it calls here.
bool AssetManager::LoadImagesFromScript(std::string &script, VaskBitmapACache &set)
{
    set.Clear();
    const bool made = RunParser(*this, script, set);
    VaskAssert(made);
    return true;
}

bool AssetManager::LoadImages(const char *name, VaskBitmapACache &set)
{
    ScriptRun run(*this, name);
    std::string script;
    const bool found = LoadText(name, script);
    VaskAssert(found);
    return LoadImagesFromScript(script, set);
}

// Builds the set as BitmapA first and then converts state by state. Each image keeps its index,
// and a state the script left out stays unset.
bool AssetManager::LoadImages(const char *name, VaskwxBitmapCache &set)
{
    VaskBitmapACache made;
    LoadImages(name, made);
    set.Clear();
    for (int i = 0; i < VIT_COUNT; ++i)
    {
        const BitmapA *state = made.m_images[i].pVal;
        if (!state)
            continue;
        wxImage image;
        ConvertTo(image, *state);
        // The new bitmap is handed over to the set, so it is not deleted here.
        set.AssignImageOwn(static_cast<VASKIMAGETYPE>(i), new wxBitmap(image));
    }
    made.Clear();
    return true;
}

// While "back.sts" runs, a request for "Back.STS" is refused, since both sides are compared in
// lower case. Without this check a script naming itself would recurse without end.
bool AssetManager::MayRunScript(const char *name) const
{
    const std::string lower = ToLower(NameOf(name));
    if (lower.size() < 3 || lower.compare(lower.size() - 3, 3, "sts") != 0)
        return true; // PNG data runs nothing
    // The list holds the scripts now running, so a new one may start only while fewer than
    // kMaxScriptDepth are active.
    if (runningScripts_.size() >= kMaxScriptDepth)
        return false;
    return std::find(runningScripts_.begin(), runningScripts_.end(), lower) == runningScripts_.end();
}

namespace {

// Refused and failed are kept apart because the callers treat them differently: a refusal becomes
// a plain false, a failure goes to VaskFail.
enum class CacheAnswer
{
    kFound,
    kRefused,
    kFailed
};

// The entry is made only after its load: inner loads complete and enter first.
template <class T, class Load>
CacheAnswer FromCache(std::map<std::string, T *> &cache, const char *name, const T *&out, bool mayRun, Load load)
{
    // The key is the name as written, so two spellings that differ in case are cached separately.
    const std::string key = NameOf(name);
    const auto it = cache.find(key);
    // Looked up before mayRun is tested: an image already cached is handed out even where running
    // its script would be refused.
    if (it != cache.end())
    {
        out = it->second;
        return CacheAnswer::kFound;
    }
    if (!mayRun)
        return CacheAnswer::kRefused;
    // Also freed when the load ends by an exception (a warning box that throws).
    std::unique_ptr<T> made(new T);
    // A failed load enters nothing, so a later request for the name tries again.
    if (!load(*made))
        return CacheAnswer::kFailed;
    // From here the cache owns the object, and the caller gets a pointer that lasts until
    // ClearImageCaches.
    out = cache.emplace(key, made.release()).first->second;
    return CacheAnswer::kFound;
}

} // namespace

// Forms the whole body of each function below and uses its parameters name and image. The inner
// LoadImage overload follows from T. As it ends in a return, nothing can come after it.
#define VASK_IMAGE_CACHED(cache, T)                                                                                    \
    const CacheAnswer answer =                                                                                         \
        FromCache<T>(cache, name, image, MayRunScript(name), [&](T &made) { return LoadImage(name, made); });          \
    if (answer == CacheAnswer::kFailed)                                                                                \
        VaskFail("the image could not be loaded");                                                                     \
    return answer == CacheAnswer::kFound;

bool AssetManager::LoadImageCached(const char *name, const Bitmap *&image)
{
    VASK_IMAGE_CACHED(bitmapCache_, Bitmap)
}

bool AssetManager::LoadImageCached(const char *name, const BitmapA *&image)
{
    VASK_IMAGE_CACHED(bitmapACache_, BitmapA)
}

bool AssetManager::LoadImageCached(const char *name, const wxBitmap *&image)
{
    VASK_IMAGE_CACHED(wxBitmapCache_, wxBitmap)
}

bool AssetManager::LoadImageCached(const char *name, const wxImage *&image)
{
    VASK_IMAGE_CACHED(wxImageCache_, wxImage)
}

#undef VASK_IMAGE_CACHED

bool AssetManager::LoadImagesCached(const char *name, const VaskBitmapACache *&set)
{
    // Sets pass true for mayRun, so kRefused cannot occur and only a failure has to be handled.
    const CacheAnswer answer = FromCache<VaskBitmapACache>(
        bitmapASetCache_, name, set, true, [&](VaskBitmapACache &made) { return LoadImages(name, made); });
    if (answer == CacheAnswer::kFailed)
        VaskFail("the image set could not be loaded");
    return true;
}

bool AssetManager::LoadImagesCached(const char *name, const VaskwxBitmapCache *&set)
{
    const CacheAnswer answer =
        FromCache<VaskwxBitmapCache>(wxBitmapSetCache_, name, set, true, [&](VaskwxBitmapCache &made) {
            if (!LoadImages(name, made))
                return false;
            // The sheets keep the images; the set keeps only where they lie.
            wallpaperHolder_->AddImageCache(NameOf(name), made);
            // The order matters: the holder must receive the images before the set is emptied, and
            // the set is then filled again from the holder under the same name.
            made.Clear();
            wallpaperHolder_->GetImageCache(NameOf(name), made);
            return true;
        });
    if (answer == CacheAnswer::kFailed)
        VaskFail("the image set could not be loaded");
    return true;
}

namespace {

// The maps hold plain pointers, so clear alone would leak the objects. Each slot is set to null
// before its object is deleted.
template <class T>
void DeleteAll(std::map<std::string, T *> &cache)
{
    for (auto &entry : cache)
    {
        T *value = entry.second;
        entry.second = nullptr;
        delete value;
    }
    cache.clear();
}

} // namespace

// Every pointer given out by LoadImageCached or LoadImagesCached is invalid after this, so callers
// must fetch their images again.
void AssetManager::ClearImageCaches()
{
    DeleteAll(bitmapCache_);
    DeleteAll(bitmapACache_);
    DeleteAll(wxBitmapCache_);
    DeleteAll(wxImageCache_);
    DeleteAll(bitmapASetCache_);
    DeleteAll(wxBitmapSetCache_);
}
