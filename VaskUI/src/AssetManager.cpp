// Keeps the registered assets, picks the one that best fits a request, and holds the messages,
// fonts and colours read from text assets. Loaders fill the asset table through LoadAssets, and a
// lookup ranks the entries of one name by platform and language. The three databases share one
// path: LoadText fetches the text, a line parser takes it apart, and a setter stores each entry
// without replacing an earlier one. The manager owns its assets and loaders, so pointers handed
// out are good only until the matching clear or replacement.
#define VASK_SOURCE "src/AssetManager"
#include "AssetManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include <wx/colour.h>
#include <wx/font.h>

#include "AssetManagerSkins.h"
#include "VaskAssert.h"
#include "VaskMenuItemRecord.h"
#include "VaskNumbers.h"
#include "VaskOhNo.h"
#include "VaskStrings.h"
#include "VaskText.h"
#include "WallpaperBitmapHolder.h"

// Held through fonts_, which stays null until the first SetFont and becomes null again in
// ClearFontDatabase.
struct AssetManager::FontTable
{
    std::map<std::string, wxFont> fonts;
};

AssetManager::AssetManager() : skins_(new SkinTables), wallpaperHolder_(new WallpaperBitmapHolder) {}

AssetManager::~AssetManager()
{
    Clear();
}

// The manager owns the loader from here on and ClearAssets deletes it, so a loader belongs in the
// list once. Null is ignored and still counts as success.
bool AssetManager::SetAssetLoader(AssetLoader *loader)
{
    if (loader)
        loaders_.push_back(loader);
    return true;
}

// Loaders run in the order they were added. Where two of them register the same asset through
// SetAsset, the later one replaces the earlier. They are left open here; CloseAll closes them.
bool AssetManager::LoadAssets()
{
    VaskAssert(!loaders_.empty());
    for (AssetLoader *loader : loaders_)
    {
        const bool opened = loader->Open();
        VaskAssert(opened);
        const bool loaded = loader->LoadResources(*this);
        VaskAssert(loaded);
    }
    return true;
}

void AssetManager::SetPlatform(const char *platform)
{
    platform_ = Asset::OrEmpty(platform);
}

void AssetManager::GetPlatform(std::string &platform) const
{
    platform = platform_;
}

// Both parts are stored in lower case, so GetLanguage returns them that way. The platform is
// stored as given and lowered in GetBestAsset.
void AssetManager::SetLanguage(const char *language, const char *sublanguage)
{
    language_ = ToLower(Asset::OrEmpty(language));
    sublanguage_ = ToLower(Asset::OrEmpty(sublanguage));
}

void AssetManager::GetLanguage(std::string &language, std::string &sublanguage) const
{
    language = language_;
    sublanguage = sublanguage_;
}

// Takes ownership of the asset. An entry with the same name, platform, language and sublanguage is
// deleted in its favour, so a pointer that GetAsset returned for the old one is dead afterwards.
bool AssetManager::SetAsset(Asset *asset)
{
    if (!asset)
        return true;
    auto range = assets_.equal_range(asset->name);
    for (auto it = range.first; it != range.second; ++it)
    {
        Asset *old = it->second;
        if (old == asset)
            return true; // already ours: registering it twice must not delete it
        if (old->IsEqual(asset->name.c_str(), asset->platform.c_str(), asset->language.c_str(),
                         asset->sublanguage.c_str()))
        {
            // Erasing ends the iterator, so the loop must stop here. One match is enough, because
            // each insertion removes its equal first.
            assets_.erase(it);
            delete old;
            break;
        }
    }
    // multimap::insert places it behind the entries of its name.
    assets_.insert(std::make_pair(asset->name, asset));
    return true;
}

bool AssetManager::GetAsset(const char *name, Asset *&out) const
{
    return GetBestAsset(out, name, platform_.c_str(), language_.c_str(), sublanguage_.c_str());
}

// With language "en" and sublanguage "gb", a generic asset for en/gb wins over a platform asset
// for plain "en", since the language level counts before the platform. The last pass takes an
// asset with all three fields empty. When no pass matches, out is left as it was.
bool AssetManager::GetBestAsset(Asset *&out, const char *name, const char *platform, const char *language,
                                const char *sublanguage) const
{
    const std::string n = ToLower(Asset::OrEmpty(name));
    const std::string p = ToLower(Asset::OrEmpty(platform));
    const std::string l = ToLower(Asset::OrEmpty(language));
    const std::string s = ToLower(Asset::OrEmpty(sublanguage));
    static const std::string generic = ToLower("Generic");
    static const std::string none;
    // Most specific language level first; at each level the platform before generic.
    const std::string *passes[7][3] = {
        {&p, &l, &s},       {&generic, &l, &s},       {&p, &l, &none},       {&generic, &l, &none},
        {&p, &none, &none}, {&generic, &none, &none}, {&none, &none, &none},
    };
    // Only entries of this name are compared, and a name without entries ends the search before
    // the passes.
    const auto range = assets_.equal_range(n);
    if (range.first == range.second)
        return false;
    // The passes form the outer loop so that rank decides; with the loops swapped, the order of
    // registration would.
    for (const auto &pass : passes)
        for (auto it = range.first; it != range.second; ++it)
            if (it->second->IsEqual(n.c_str(), pass[0]->c_str(), pass[1]->c_str(), pass[2]->c_str()))
            {
                out = it->second;
                return true;
            }
    return false;
}

// Closes without deleting: assets and loaders stay registered.
void AssetManager::CloseAll()
{
    for (auto &entry : assets_)
        entry.second->Close();
    for (AssetLoader *loader : loaders_)
        loader->Close();
}

// Messages are not part of this; ClearMessageDatabase empties them.
void AssetManager::Clear()
{
    ClearAssets();
    ClearCaches();
    ClearFontDatabase();
    ClearColourDatabase();
}

// Each slot is set to null before its object is deleted, so the containers never hold a pointer to
// an object already going away. The assets go first, while their loaders still exist.
void AssetManager::ClearAssets()
{
    for (auto &entry : assets_)
    {
        Asset *asset = entry.second;
        entry.second = nullptr;
        delete asset;
    }
    assets_.clear();
    for (AssetLoader *&slot : loaders_)
    {
        AssetLoader *loader = slot;
        slot = nullptr;
        delete loader;
    }
    loaders_.clear();
}

// The wallpaper sheets and the cached sets that refer to them must go in the same call, or a set
// would point into a sheet that is gone. Pointers from the cached load methods end here; the
// assets stay, so the next request loads anew.
void AssetManager::ClearCaches()
{
    wallpaperHolder_->ClearAll();
    ClearImageCaches();
    ReleaseListBoxDescriptions(skins_->listBoxes);
    skins_->editWidgets.clear();
}

// ---- Text assets and the three text databases ----

namespace {

// LF ends a line and belongs to none; a final LF starts no further line.
std::vector<std::string> SplitLines(const std::string &text)
{
    // For example "a\n\nb\n" gives "a", "" and "b", and empty text gives no lines. A CR is not
    // removed and stays at the end of its line.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t lf = text.find('\n', start);
        if (lf == std::string::npos)
        {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
    return lines;
}

// Words and integers of one line, read as `stream >>` reads them; a failed
// read leaves its output alone.
class LineReader
{
public:
    // Keeps a pointer into the string, not a copy, so the line must outlive the reader and stay
    // unchanged.
    explicit LineReader(const std::string &line) : p_(line.c_str()) {}

    bool Word(std::string &word)
    {
        while (*p_ && IsWhiteSpaceByte(*p_))
            ++p_;
        if (!*p_)
            return false;
        const char *start = p_;
        while (*p_ && !IsWhiteSpaceByte(*p_))
            ++p_;
        word.assign(start, p_);
        return true;
    }
    // A failed read does not move the position, so the next Word still sees the text that was not
    // a number.
    bool Int(int &value)
    {
        size_t used = 0;
        if (!CReadInt(p_, value, &used))
            return false;
        p_ += used;
        return true;
    }

private:
    const char *p_;
};

std::string OnLine(size_t index)
{
    return " on line " + std::to_string(index + 1);
}

const char *const kColourCaption = "ColorDatabase Script Error";
const char *const kFontCaption = "FontDatabase Script Error";

// The match is exact, including case. On false the output stays unset, so callers must leave
// before using it; the style and weight lookups work the same way.
bool FontFamilyOf(const std::string &word, wxFontFamily &family)
{
    static const struct
    {
        const char *word;
        wxFontFamily family;
    } table[] = {
        {"default", wxFONTFAMILY_DEFAULT}, {"decorative", wxFONTFAMILY_DECORATIVE}, {"roman", wxFONTFAMILY_ROMAN},
        {"script", wxFONTFAMILY_SCRIPT},   {"swiss", wxFONTFAMILY_SWISS},           {"modern", wxFONTFAMILY_MODERN},
    };
    for (const auto &row : table)
        if (word == row.word)
        {
            family = row.family;
            return true;
        }
    return false;
}

bool FontStyleOf(const std::string &word, wxFontStyle &style)
{
    static const struct
    {
        const char *word;
        wxFontStyle style;
    } table[] = {
        {"normal", wxFONTSTYLE_NORMAL},
        {"slant", wxFONTSTYLE_SLANT},
        {"italic", wxFONTSTYLE_ITALIC},
    };
    for (const auto &row : table)
        if (word == row.word)
        {
            style = row.style;
            return true;
        }
    return false;
}

bool FontWeightOf(const std::string &word, wxFontWeight &weight)
{
    static const struct
    {
        const char *word;
        wxFontWeight weight;
    } table[] = {
        {"normal", wxFONTWEIGHT_NORMAL},
        {"light", wxFONTWEIGHT_LIGHT},
        {"bold", wxFONTWEIGHT_BOLD},
    };
    for (const auto &row : table)
        if (word == row.word)
        {
            weight = row.weight;
            return true;
        }
    return false;
}

// A stored component as an 8-bit channel: truncated, and saturated so that a
// value beyond 0-255 cannot wrap into an unrelated colour.
unsigned char Channel(double component)
{
    // For example 0.5 gives 127.5 and becomes 127, 1.2 gives 306 and becomes 255, and -0.1 becomes
    // 0.
    const double v = component * 255.0;
    if (!(v > 0.0))
        return 0; // also not a number
    if (v >= 255.0)
        return 255;
    return static_cast<unsigned char>(static_cast<int>(v));
}

} // namespace

// Fails only when no asset fits, and then leaves text alone. An asset without a text pointer
// yields empty text and success.
bool AssetManager::LoadText(const char *name, std::string &text)
{
    Asset *asset = nullptr;
    if (!GetAsset(name, asset))
        return false;
    asset->Open();
    const char *bytes = asset->GetTextPtr();
    // The copy has to be made before Close, while the asset's bytes are in use. It ends at the
    // first zero byte.
    text.assign(bytes ? bytes : "");
    asset->Close();
    return true;
}

// Appends to items without clearing them. For "12 Open" the id is 12, five characters remain, and
// the label is the four after the separator.
bool AssetManager::LoadMenuText(const char *name, std::vector<MENUITEM> &items)
{
    std::string text;
    if (!LoadText(name, text))
        return false;
    const char *p = text.c_str();
    const char *const end = p + text.size();
    MENUITEM record;
    while (p < end)
    {
        int id = 0;
        size_t used = 0;
        // The first place without a number ends the reading. What was collected so far is kept and
        // the load still succeeds.
        if (!CReadInt(p, id, &used))
            break;
        p += used;
        record.id = id;
        const void *lf = std::memchr(p, '\n', static_cast<size_t>(end - p));
        const char *lineEnd = lf ? static_cast<const char *>(lf) : end;
        // The separator after the id, then at most 98 characters of label; the
        // rest of a longer line is dropped with it.
        const size_t n = std::min<size_t>(static_cast<size_t>(lineEnd - p), 99);
        // An id followed by nothing, or by the separator alone, makes no item.
        if (n >= 2)
        {
            record.text = ToWx(std::string(p + 1, n - 1));
            items.push_back(record);
        }
        p = lineEnd;
    }
    return true;
}

// Lines come in pairs, key then text. A blank line is not skipped: it takes its place in the
// pairing. A repeated key stops the load with false, and the pairs before it stay stored.
bool AssetManager::LoadMessages(const char *name)
{
    std::string text;
    if (!LoadText(name, text))
        return false;
    const std::vector<std::string> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); i += 2)
    {
        const std::string &key = lines[i];
        // Tested on key lines only, so a message text may itself be "FINISH".
        if (key == "FINISH")
            break;
        // A last key without a following line gets an empty text.
        const std::string value = i + 1 < lines.size() ? lines[i + 1] : std::string();
        if (!SetMessage(key, value))
            return false;
    }
    return true;
}

bool AssetManager::SetMessage(const std::string &key, const std::string &text)
{
    return messages_.emplace(key, text).second;
}

// An unknown key is returned as its own text, so the caller still has something to show.
std::string AssetManager::GetMessage(const std::string &key) const
{
    const auto it = messages_.find(key);
    if (it != messages_.end())
        return it->second;
    dprintf("WARNING : Message *%s* not translated\n", key.c_str());
    return key;
}

std::string AssetManager::GetMessage(const char *key) const
{
    // The explicit std::string selects the other overload; passing the pointer on would call this
    // one again without end.
    return GetMessage(std::string(key ? key : ""));
}

// A definition reads like "title 12 swiss italic bold". The first bad or repeated one ends the
// load with a warning, while fonts from earlier lines stay in the table.
bool AssetManager::LoadFontData(const char *name)
{
    dprintf("%s\n", name ? name : "");
    std::string text;
    if (!LoadText(name, text))
        return false;
    const std::vector<std::string> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        LineReader reader(lines[i]);
        std::string fontName, familyWord;
        int size = 0;
        // Anything that is not "word integer word" is a note, not a definition.
        if (!reader.Word(fontName) || !reader.Int(size) || !reader.Word(familyWord))
            continue;
        // Style and weight are optional, and a weight can only follow a style: "body 10 roman"
        // gets normal for both.
        std::string styleWord = "normal", weightWord = "normal";
        if (reader.Word(styleWord))
            reader.Word(weightWord);

        wxFontFamily family;
        wxFontStyle style;
        wxFontWeight weight;
        if (!FontFamilyOf(familyWord, family))
        {
            WarningMessage(kFontCaption, "Unknown Family Arg [" + familyWord + "]" + OnLine(i));
            return false;
        }
        if (!FontStyleOf(styleWord, style))
        {
            WarningMessage(kFontCaption, "Unknown Style Arg [" + styleWord + "]" + OnLine(i));
            return false;
        }
        if (!FontWeightOf(weightWord, weight))
        {
            WarningMessage(kFontCaption, "Unknown Weight Arg [" + weightWord + "]" + OnLine(i));
            return false;
        }
        // wx asserts on a negative size and then uses its default: say so
        // directly. GTK holds sizes in 1/1024 points in an int, so a larger
        // size would wrap; it gets the largest it can hold.
        const int kLargestSize = 2097151;
        wxFontInfo info = size < 0 ? wxFontInfo() : wxFontInfo(std::min(size, kLargestSize));
        info.Family(family).Style(style).Weight(weight);
        const wxFont font(info);
        if (!SetFont(fontName, font))
        {
            WarningMessage(kFontCaption, "Already have font [" + fontName + "]" + OnLine(i));
            return false;
        }
    }
    return true;
}

bool AssetManager::SetFont(const std::string &name, const wxFont &font)
{
    if (!fonts_)
        fonts_.reset(new FontTable);
    return fonts_->fonts.emplace(name, font).second;
}

// On false the font is left alone; there is no fallback as there is in GetColour.
bool AssetManager::GetFont(const std::string &name, wxFont &font) const
{
    dprintf("%s\n", name.c_str());
    if (!fonts_)
        return false;
    const auto it = fonts_->fonts.find(name);
    if (it == fonts_->fonts.end())
        return false;
    font = it->second;
    return true;
}

// Takes "sky 100 150 200", with an optional alpha as fourth number, or "panel sky", which copies a
// colour already stored. The source must therefore stand on an earlier line or come from an
// earlier load.
bool AssetManager::LoadColourData(const char *name)
{
    std::string text;
    if (!LoadText(name, text))
        return false;
    const std::vector<std::string> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const std::string &line = lines[i];
        // Only a line with no characters is skipped; one made of blanks fails at the first Word
        // and ends the load.
        if (line.empty())
            continue;
        LineReader reader(line);
        std::string colourName;
        if (!reader.Word(colourName))
        {
            WarningMessage(kColourCaption, "Cannot get 1st arg (colourname)" + OnLine(i));
            return false;
        }
        // The mark must be a word of its own: "# note" is skipped, while "#note" is taken as a
        // colour name.
        if (colourName == "#")
            continue;
        const std::string already = "We've already got colour [" + colourName + "]" + OnLine(i);
        int red = 0, green = 0, blue = 0, alpha = 255;
        // Whether the second word reads as a number decides between the two forms.
        if (reader.Int(red))
        {
            if (!reader.Int(green) || !reader.Int(blue))
            {
                WarningMessage(kColourCaption, "Got red but Cannot get green and blue data's" + OnLine(i));
                return false;
            }
            reader.Int(alpha); // not a number: stays 255
            if (!SetColour(colourName, red, green, blue, alpha))
            {
                WarningMessage(kColourCaption, already);
                return false;
            }
            continue;
        }
        // Starts the line over: the first Word passes the new colour's name, the second fetches
        // the name to copy from.
        LineReader again(line);
        std::string other;
        again.Word(other);
        if (!again.Word(other))
        {
            WarningMessage(kColourCaption, "Cannot get 2nd arg (predef_colorname or rednum)" + OnLine(i));
            return false;
        }
        const auto it = colours_.find(other);
        if (it == colours_.end())
        {
            WarningMessage(kColourCaption, "Colour [" + other + "] does not exist," + OnLine(i));
            return false;
        }
        // A copy of the stored components: going back through integers would
        // lose one step on some values beyond 0-255.
        if (!colours_.emplace(colourName, it->second).second)
        {
            WarningMessage(kColourCaption, already);
            return false;
        }
    }
    return true;
}

// Scales 0-255 to 0-1 without limiting it, so 510 is stored as 2.0. A name already present keeps
// its colour and the result is false.
bool AssetManager::SetColour(const std::string &name, int red, int green, int blue, int alpha)
{
    return colours_.emplace(name, ColorA(red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0)).second;
}

// The colour is written in either case, so a caller may draw with it without testing the result;
// false only tells that the fallback was used.
bool AssetManager::GetColour(const std::string &name, Color &colour) const
{
    const auto it = colours_.find(name);
    if (it != colours_.end())
    {
        colour = CAtoC(it->second);
        return true;
    }
    dprintf("NONFATAL ERROR: Failed to find Colour called '%s'\n", name.c_str());
    dprintf("Setting '%s' to default funny red\n", name.c_str());
    colour = Color(1.0, 100 / 255.0, 100 / 255.0);
    return false;
}

bool AssetManager::GetColour(const std::string &name, ColorA &colour) const
{
    const auto it = colours_.find(name);
    if (it != colours_.end())
    {
        colour = it->second;
        return true;
    }
    dprintf("NONFATAL ERROR: Failed to find ColourA called '%s'\n", name.c_str());
    dprintf("Setting '%s' to default funny red\n", name.c_str());
    colour = ColorA(1.0, 100 / 255.0, 100 / 255.0, 1.0);
    return false;
}

bool AssetManager::GetColour(const std::string &name, wxColour &colour) const
{
    const auto it = colours_.find(name);
    if (it != colours_.end())
    {
        const ColorA &c = it->second;
        // The stored alpha is not passed on, so the wxColour comes out opaque.
        colour.Set(Channel(c.r), Channel(c.g), Channel(c.b));
        return true;
    }
    dprintf("NONFATAL ERROR: Failed to find wxColour called '%s'\n", name.c_str());
    dprintf("Setting '%s' to default funny red\n", name.c_str());
    colour = wxColour(255, 100, 100);
    return false;
}

void AssetManager::ClearColourDatabase()
{
    colours_.clear();
}

void AssetManager::ClearFontDatabase()
{
    fonts_.reset();
}

// SetMessage refuses keys it already has, so another set of translations with the same keys loads
// only after this call.
void AssetManager::ClearMessageDatabase()
{
    messages_.clear();
}
