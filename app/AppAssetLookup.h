#pragma once
// The named assets the program's windows are built from, looked up in the
// application's asset manager. The Required forms stop on a missing asset, a
// fault of the shipped resources; the Find forms answer null (or wx's default)
// for a window that copes without it.
#include <string>

#include <wx/colour.h>
#include <wx/font.h>

class VaskWindow;
class VaskwxBitmapCache;
class wxBitmap;

wxFont RequiredFont(const std::string &name);
wxFont FindFont(const std::string &name);
wxColour RequiredColour(const std::string &name);
wxColour FindColour(const std::string &name);
const VaskwxBitmapCache *RequiredSkin(const char *name);
const VaskwxBitmapCache *FindSkin(const char *name);
const wxBitmap *RequiredImage(const char *name);
const wxBitmap *FindImage(const char *name);
// The tool tip under its key in the message table.
void SetAssetToolTip(VaskWindow &window, const char *key);
