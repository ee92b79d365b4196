// Wraps the lookups of g_VaskAsset, which must be set before any of these functions is called.
// Find forms drop the manager's answer and return what the local variable then holds; Required
// forms pass through AppAssert, which aborts in every build.
#define APP_SOURCE "app/AppAssetLookup"
#include "AppAssetLookup.h"

#include "AppAssert.h"
#include "AssetManager.h"
#include "VaskAsset.h"
#include "VaskWindow.h"

wxFont FindFont(const std::string &name)
{
    wxFont font;
    g_VaskAsset->GetFont(name, font);
    return font;
}

wxFont RequiredFont(const std::string &name)
{
    wxFont font;
    // A font is returned by value and cannot be null, so the manager's answer has to be checked
    // instead.
    const bool found = g_VaskAsset->GetFont(name, font);
    AppAssert(found);
    return font;
}

wxColour FindColour(const std::string &name)
{
    wxColour colour;
    g_VaskAsset->GetColour(name, colour);
    return colour;
}

wxColour RequiredColour(const std::string &name)
{
    wxColour colour;
    const bool found = g_VaskAsset->GetColour(name, colour);
    AppAssert(found);
    return colour;
}

const VaskwxBitmapCache *FindSkin(const char *name)
{
    const VaskwxBitmapCache *skin = nullptr;
    g_VaskAsset->LoadImagesCached(name, skin);
    return skin;
}

const VaskwxBitmapCache *RequiredSkin(const char *name)
{
    // For pointers the null from the Find form is enough to tell a missing asset.
    const VaskwxBitmapCache *skin = FindSkin(name);
    AppAssert(skin);
    return skin;
}

const wxBitmap *FindImage(const char *name)
{
    const wxBitmap *image = nullptr;
    g_VaskAsset->LoadImageCached(name, image);
    return image;
}

const wxBitmap *RequiredImage(const char *name)
{
    const wxBitmap *image = FindImage(name);
    AppAssert(image);
    return image;
}

const BitmapA *FindEngineImage(const char *name)
{
    const BitmapA *image = nullptr;
    g_VaskAsset->LoadImageCached(name, image);
    return image;
}

const wxImage *FindPixelImage(const char *name)
{
    const wxImage *image = nullptr;
    g_VaskAsset->LoadImageCached(name, image);
    return image;
}

EditBoxSkin FindEditSkin(const char *name)
{
    EditBoxSkin skin;
    g_VaskAsset->LoadEditWidgetCached(name, skin.image, skin.info);
    return skin;
}

EditBoxSkin RequiredEditSkin(const char *name)
{
    EditBoxSkin skin;
    // The answer is checked, not skin.image, so the assertion covers the picture and the text
    // layout together.
    const bool loaded = g_VaskAsset->LoadEditWidgetCached(name, skin.image, skin.info);
    AppAssert(loaded);
    return skin;
}

void SetAssetToolTip(VaskWindow &window, const char *key)
{
    window.SetToolTip(g_VaskAsset->GetMessage(key));
}
