// Edit-box skins and list-box descriptions: image scripts with skin lines,
// run once per name and kept until Clear.
#define VASK_SOURCE "src/AssetManager"
#include "AssetManagerSkins.h"

#include "Bitmap.h"
#include "GraphicsFunctions.h"
#include "ImageScriptParser.h"
#include "VaskAssert.h"
#include "VaskImageCache.h"

namespace {

// The special info is the description only while its script runs, also when
// the run ends by an exception.
class SpecialInfoDuringRun
{
public:
    // Must be created before the script is parsed, so that the info is in place for the whole run.
    SpecialInfoDuringRun(AssetManager &manager, void *info) : manager_(manager) { manager_.SetSpecialInfo(info); }
    // Resets to null, not to an earlier value, so two of these must not overlap on one manager.
    ~SpecialInfoDuringRun() { manager_.SetSpecialInfo(nullptr); }
    SpecialInfoDuringRun(const SpecialInfoDuringRun &) = delete;
    SpecialInfoDuringRun &operator=(const SpecialInfoDuringRun &) = delete;

private:
    AssetManager &manager_;
};

// The parser's working image goes with the run, also when a warning box
// throws out of it.
struct ParserRun
{
    explicit ParserRun(AssetManager *owner) { parser.owner = owner; }
    // The body runs before the parser member is destroyed, so the pointer can still be read here.
    ~ParserRun() { delete parser.workingImage; }
    ParserRun(const ParserRun &) = delete;
    ParserRun &operator=(const ParserRun &) = delete;
    ImageScriptParser parser;
};

} // namespace

// A missing script asserts, while a script the parser turns down returns false and leaves the
// bitmap untouched.
bool AssetManager::LoadEditWidget(const char *name, wxBitmap &bitmap, VaskEditInfo &info)
{
    std::string script;
    const bool found = LoadText(name, script);
    VaskAssert(found);
    ParserRun run(this);
    BitmapA background;
    if (!run.parser.CreateEditWidget(script, background, &info))
        return false;
    // A skin without an "assign image" line has no background: the bitmap
    // becomes the null bitmap.
    const bool converted = ConvertTo(bitmap, background);
    VaskAssert(converted);
    return true;
}

// The skin runs once per name. The bitmap is lent out and lasts until ClearCaches, but the info is
// copied, so a caller may change its own.
bool AssetManager::LoadEditWidgetCached(const char *name, const wxBitmap *&bitmap, VaskEditInfo &info)
{
    const std::string key = name ? name : "";
    auto it = skins_->editWidgets.find(key);
    if (it == skins_->editWidgets.end())
    {
        EDITWIDGET loaded;
        // A skin that sets no font keeps the null font.
        loaded.info.font = wxNullFont;
        if (!LoadEditWidget(name, loaded.bitmap, loaded.info))
        {
            // A failure gives no bitmap, -1 for the measures and fixed colours. Nothing is cached,
            // so the next call runs the script again.
            bitmap = nullptr;
            info.left = info.top = info.width = info.height = -1;
            info.textColour = wxColour(0, 0, 100);
            info.selectColour = wxColour(255, 0, 255);
            info.backColour = wxColour(0, 100, 0);
            return false;
        }
        it = skins_->editWidgets.emplace(key, loaded).first;
    }
    bitmap = &it->second.bitmap;
    info = it->second.info;
    return true;
}

// The same info reaches the script run twice: as the manager's special info and as the parser's
// argument.
bool AssetManager::LoadListBox(const char *name, OldVaskListBoxInfo &info)
{
    SpecialInfoDuringRun during(*this, &info);
    std::string script;
    const bool found = LoadText(name, script);
    VaskAssert(found);
    ParserRun run(this);
    return run.parser.CreateListBox(script, &info);
}

bool AssetManager::LoadListBoxCached(const char *name, VaskListBoxInfo &info)
{
    const std::string key = name ? name : "";
    auto it = skins_->listBoxes.find(key);
    if (it == skins_->listBoxes.end())
    {
        // What a description leaves unset: no images, no list height, black.
        OldVaskListBoxInfo loaded;
        // The set is allocated here and marked as owned. The entry copied into the map carries the
        // pointer on, and ReleaseListBoxDescriptions deletes it there.
        loaded.bitmaps = new VaskwxBitmapCache;
        loaded.ownsBitmaps = true;
        loaded.textLeft = -999;
        if (!LoadListBox(name, loaded))
        {
            // The description never reached the map, so its set has to be freed here.
            delete loaded.bitmaps;
            info.bitmaps = nullptr;
            info.textLeft = info.textTop = info.textWidth = info.textHeight = -1;
            info.textColour = wxColour(255, 255, 255);
            info.maxListHeight = -1;
            info.selDot = nullptr;
            info.listColour = wxColour(100, 0, 0);
            info.highlightColour = wxColour(0, 100, 0);
            info.highlightTextColour = wxColour(0, 0, 100);
            return false;
        }
        it = skins_->listBoxes.emplace(key, loaded).first;
    }
    const OldVaskListBoxInfo &cached = it->second;
    // Only the pointer is copied: the set still belongs to the cached entry, so the caller must
    // not delete it or use it after ClearCaches.
    info.bitmaps = cached.bitmaps;
    info.textLeft = cached.textLeft;
    info.textTop = cached.textTop;
    info.textWidth = cached.textWidth;
    info.textHeight = cached.textHeight;
    info.textColour = cached.textColour;
    info.maxListHeight = cached.maxListHeight;
    info.selDot = cached.selDot;
    info.listColour = cached.listColour;
    info.highlightColour = cached.highlightColour;
    info.highlightTextColour = cached.highlightTextColour;
    info.scrollOffImage = cached.scrollOffImage;
    info.scrollUpImage = cached.scrollUpImage;
    info.scrollDownImage = cached.scrollDownImage;
    return true;
}

// Deletes the sets of entries that own theirs; for the others only the entry goes. Pointer and
// flag are reset together, so an entry never claims a set that is already deleted.
void ReleaseListBoxDescriptions(std::map<std::string, OldVaskListBoxInfo> &descriptions)
{
    for (auto &entry : descriptions)
    {
        OldVaskListBoxInfo &d = entry.second;
        if (!d.ownsBitmaps)
            continue;
        d.bitmaps->Clear();
        delete d.bitmaps;
        d.bitmaps = nullptr;
        d.ownsBitmaps = false;
    }
    descriptions.clear();
}
