// The asset manager's caches of edit-box skins and list-box descriptions.
#ifndef VASKUI_ASSETMANAGERSKINS_H
#define VASKUI_ASSETMANAGERSKINS_H

#include <map>
#include <string>

#include <wx/bitmap.h>

#include "AssetManager.h"
#include "VaskEditInfo.h"
#include "VaskListBoxInfo.h"

// Held by value; map entries never move, so the bitmap's address is what
// the edit boxes keep.
struct AssetManager::EDITWIDGET
{
    wxBitmap bitmap;
    VaskEditInfo info;
};

struct AssetManager::SkinTables
{
    // Keys exactly as the callers spell them.
    std::map<std::string, EDITWIDGET> editWidgets;
    std::map<std::string, OldVaskListBoxInfo> listBoxes;
};

// Frees the image set of every description that owns its set, then empties
// the map; a borrowed set is left alone.
void ReleaseListBoxDescriptions(std::map<std::string, OldVaskListBoxInfo> &descriptions);

#endif
