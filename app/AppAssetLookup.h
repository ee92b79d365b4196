#pragma once
// The named assets the program's windows are built from, looked up in the
// application's asset manager. The Required forms stop on a missing asset, a
// fault of the shipped resources; the Find forms answer null (or wx's default)
// for a window that copes without it.
#include <string>

#include <wx/colour.h>
#include <wx/font.h>

#include "VaskEditInfo.h"

class BitmapA;
class VaskWindow;
class VaskwxBitmapCache;
class wxBitmap;
class wxImage;

// An edit box's skin: its background picture and where its text goes.
struct EditBoxSkin
{
    const wxBitmap *image = nullptr;
    VaskEditInfo info;
};

wxFont RequiredFont(const std::string &name);
wxFont FindFont(const std::string &name);
wxColour RequiredColour(const std::string &name);
wxColour FindColour(const std::string &name);
const VaskwxBitmapCache *RequiredSkin(const char *name);
const VaskwxBitmapCache *FindSkin(const char *name);
const wxBitmap *RequiredImage(const char *name);
const wxBitmap *FindImage(const char *name);
// The same image in the engine's form and as wx pixels.
const BitmapA *FindEngineImage(const char *name);
const wxImage *FindPixelImage(const char *name);
EditBoxSkin RequiredEditSkin(const char *name);
EditBoxSkin FindEditSkin(const char *name);
// The tool tip under its key in the message table.
void SetAssetToolTip(VaskWindow &window, const char *key);
