// The store of every interface resource: it owns the loaders and the assets they
// register, and answers a name with the best asset for the current platform,
// language and sub-language.
#ifndef VASKUI_ASSETMANAGER_H
#define VASKUI_ASSETMANAGER_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Asset.h"
#include "AssetLoader.h"
#include "Color.h"

// Users of the store that need no GUI types build without wx.
class wxColour;
class wxFont;
class wxImage;
class wxBitmap;
class Bitmap;
class BitmapA;
class VaskBitmapACache;
class VaskwxBitmapCache;
struct MENUITEM;
struct VaskEditInfo;
struct OldVaskListBoxInfo;
struct VaskListBoxInfo;
class WallpaperBitmapHolder;

class AssetManager
{
public:
    AssetManager();
    AssetManager(const AssetManager &) = delete;
    AssetManager &operator=(const AssetManager &) = delete;
    virtual ~AssetManager();

    // Takes ownership; loaders run in the order they were given.
    bool SetAssetLoader(AssetLoader *loader);
    // Opens every loader in order and lets it register its assets; no loader,
    // or a loader that fails, stops the program.
    bool LoadAssets();

    void SetPlatform(const char *platform); // case kept
    void GetPlatform(std::string &platform) const;
    void SetLanguage(const char *language, const char *sublanguage); // lower-cased
    void GetLanguage(std::string &language, std::string &sublanguage) const;

    // Takes ownership of an asset whose keys are already lower-case; replaces
    // (deletes) the one stored asset with the same four keys.
    bool SetAsset(Asset *asset);
    // The best asset for the current keys; a miss answers false and leaves out alone.
    bool GetAsset(const char *name, Asset *&out) const;
    bool GetBestAsset(Asset *&out, const char *name, const char *platform, const char *language,
                      const char *sublanguage) const;

    // Close on every asset in store order, then on every loader.
    void CloseAll();
    // Releases everything the manager owns; the keys, the special info and the
    // message texts stay. Safe on an empty manager.
    void Clear();
    // Every asset, then every loader (archive assets point into their loader's memory).
    void ClearAssets();
    // The wallpaper sheets first: the image sets' records point into them.
    void ClearCaches();

    // Images by asset name: a name ending in png is PNG data, one ending in sts
    // an image script (Bitmap and BitmapA take only the lower-case forms). A
    // missing PNG answers false (BitmapA: stops); a corrupt one warns and
    // answers false; a missing script stops.
    bool LoadImage(const char *name, wxImage &image);
    bool LoadImage(const char *name, wxBitmap &image);
    bool LoadImage(const char *name, Bitmap &image);
    bool LoadImage(const char *name, BitmapA &image);
    bool LoadImageDirect(const char *name, wxImage &image);
    bool LoadImageDirect(const char *name, Bitmap &image);
    bool LoadImageDirect(const char *name, BitmapA &image);
    bool LoadImageFromScript(const char *name, wxImage &image);
    bool LoadImageFromScript(const char *name, Bitmap &image);
    bool LoadImageFromScript(const char *name, BitmapA &image);
    // Runs a script text; its "assign" lines fill the set's states.
    bool LoadImagesFromScript(std::string &script, VaskBitmapACache &set);
    bool LoadImages(const char *name, VaskBitmapACache &set);
    bool LoadImages(const char *name, VaskwxBitmapCache &set);
    // Loaded once per name as spelled (case counts) and kind; the manager owns
    // the result until Clear. A failed load stops the program, except a script
    // asked for while it is itself running (or too deep a nest of runs), which
    // answers false and makes no entry.
    bool LoadImageCached(const char *name, const Bitmap *&image);
    bool LoadImageCached(const char *name, const BitmapA *&image);
    bool LoadImageCached(const char *name, const wxBitmap *&image);
    bool LoadImageCached(const char *name, const wxImage *&image);
    bool LoadImagesCached(const char *name, const VaskBitmapACache *&set);
    // The set's states are rectangles of the wallpaper sheets.
    bool LoadImagesCached(const char *name, const VaskwxBitmapCache *&set);

    // An edit-box skin: a background image and an "edit" line. False when
    // the script has no edit line; bitmap is then untouched. A missing
    // script stops the program.
    bool LoadEditWidget(const char *name, wxBitmap &bitmap, VaskEditInfo &info);
    // Loaded once per name as spelled; bitmap points into the cache until
    // Clear. A skin without an edit line is not cached and answers false with
    // placeholder values (bitmap null, the rectangle -1, info's font kept).
    bool LoadEditWidgetCached(const char *name, const wxBitmap *&bitmap, VaskEditInfo &info);
    // A list-box description run into info (its bitmaps must exist); the
    // special info points to info during the run and is null afterwards.
    bool LoadListBox(const char *name, OldVaskListBoxInfo &info);
    // Loaded once per name as spelled; info borrows the cached images. A
    // failed description is not cached and answers false with placeholder
    // values (no images, the rectangle and list height -1, the scroll images
    // kept).
    bool LoadListBoxCached(const char *name, VaskListBoxInfo &info);
    struct EDITWIDGET; // AssetManagerSkins.h

    // The single-image script being run, empty outside such a run.
    const std::string &GetCurrentScriptName() const { return currentScriptName_; }
    // Scripts may nest this deep (a run that names an image script starts another).
    static constexpr size_t kMaxScriptDepth = 32;

    // The shared sheets of the image sets; made and destroyed with the manager.
    WallpaperBitmapHolder &GetWallpaperHolder() { return *wallpaperHolder_; }

    // The asset's text up to its first zero byte; a miss answers false and
    // leaves text alone.
    bool LoadText(const char *name, std::string &text);
    // Appends one item per line "id label" in file order, up to the first line
    // that does not begin with an integer; a label keeps its first 98
    // characters. False only when the asset is missing.
    bool LoadMenuText(const char *name, std::vector<MENUITEM> &items);

    // Tool-tip texts by their English key: pairs of lines up to a line "FINISH".
    // A key already present fails the load; earlier pairs stay.
    bool LoadMessages(const char *name);
    bool SetMessage(const std::string &key, const std::string &text);
    // The text of the key, or the key itself when there is none.
    std::string GetMessage(const std::string &key) const;
    std::string GetMessage(const char *key) const;

    // Named fonts, one a line: name, point size, family, then optional style
    // and weight. An unknown word or a second definition is shown under
    // "FontDatabase Script Error" and fails the load.
    bool LoadFontData(const char *name);
    bool SetFont(const std::string &name, const wxFont &font);
    bool GetFont(const std::string &name, wxFont &font) const;

    // Named colours, one a line: name and red, green, blue (0-255) with an
    // optional alpha, or name and the name of an earlier colour. Errors are
    // shown under "ColorDatabase Script Error" and fail the load.
    bool LoadColourData(const char *name);
    // Stores each value / 255 unclamped; a name already present is refused.
    bool SetColour(const std::string &name, int red, int green, int blue, int alpha);
    // A missing name gives the fallback colour (255, 100, 100) and false.
    bool GetColour(const std::string &name, Color &colour) const;
    bool GetColour(const std::string &name, ColorA &colour) const;
    // Channels saturate to 0-255 (not a number: 0).
    bool GetColour(const std::string &name, wxColour &colour) const;

    void ClearColourDatabase();
    void ClearFontDatabase();
    void ClearMessageDatabase();

    // An untyped pointer lent to image scripts; the manager never uses or frees it.
    void *GetSpecialInfo() const { return specialInfo_; }
    void SetSpecialInfo(void *info) { specialInfo_ = info; }

    // Read-only views for callers that walk the store.
    const std::multimap<std::string, Asset *> &Assets() const { return assets_; }
    const std::vector<AssetLoader *> &Loaders() const { return loaders_; }

private:
    // Marks a script as running for as long as it lives.
    class ScriptRun;
    bool MayRunScript(const char *name) const;
    void ClearImageCaches();

    std::string platform_;
    std::string language_;
    std::string sublanguage_;
    // By name; entries of one name in registration order.
    std::multimap<std::string, Asset *> assets_;
    std::vector<AssetLoader *> loaders_;
    void *specialInfo_ = nullptr;
    // Byte-wise keys; entries are never replaced.
    std::map<std::string, ColorA> colours_;
    struct FontTable;
    std::unique_ptr<FontTable> fonts_; // made at the first font stored
    struct SkinTables;
    std::unique_ptr<SkinTables> skins_;
    std::map<std::string, std::string> messages_;
    std::unique_ptr<WallpaperBitmapHolder> wallpaperHolder_;
    std::string currentScriptName_;
    // Lower-cased names of the scripts running, outermost first.
    std::vector<std::string> runningScripts_;
    // Keys exactly as the callers spell them; the manager owns every value.
    std::map<std::string, Bitmap *> bitmapCache_;
    std::map<std::string, BitmapA *> bitmapACache_;
    std::map<std::string, wxBitmap *> wxBitmapCache_;
    std::map<std::string, wxImage *> wxImageCache_;
    std::map<std::string, VaskBitmapACache *> bitmapASetCache_;
    std::map<std::string, VaskwxBitmapCache *> wxBitmapSetCache_;
};

extern AssetManager *g_VaskAsset;

#endif
