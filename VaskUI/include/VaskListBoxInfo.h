// The skin records of the drop-down lists: the one the asset manager fills
// from a list-box description and keeps, and the copy the lists are made
// from, whose images are borrowed from the manager.
#ifndef VASKUI_VASKLISTBOXINFO_H
#define VASKUI_VASKLISTBOXINFO_H

#include <wx/bitmap.h>
#include <wx/colour.h>

class VaskwxBitmapCache;

// A copy copies the pointers; ownsBitmaps says which copy the manager frees.
struct OldVaskListBoxInfo
{
    VaskwxBitmapCache *bitmaps = nullptr; // the list button's state images
    bool ownsBitmaps = false;
    // The closed box's text area; textLeft holds -999 while a description runs.
    int textLeft = 0;
    int textTop = 0;
    int textWidth = 0;
    int textHeight = 0;
    wxColour textColour{0, 0, 0};
    int maxListHeight = 0;            // taller lists are cut and scroll
    const wxBitmap *selDot = nullptr; // beside the selected entry
    wxColour listColour{0, 0, 0};
    wxColour highlightColour{0, 0, 0};
    wxColour highlightTextColour{0, 0, 0};
    const wxBitmap *scrollOffImage = nullptr;
    const wxBitmap *scrollUpImage = nullptr;
    const wxBitmap *scrollDownImage = nullptr;
};

struct VaskListBoxInfo
{
    const VaskwxBitmapCache *bitmaps = nullptr;
    int textLeft = 0;
    int textTop = 0;
    int textWidth = 0;
    int textHeight = 0;
    wxColour textColour{0, 0, 0};
    int maxListHeight = 0;
    const wxBitmap *selDot = nullptr;
    wxColour listColour{0, 0, 0};
    wxColour highlightColour{0, 0, 0};
    wxColour highlightTextColour{0, 0, 0};
    const wxBitmap *scrollOffImage = nullptr;
    const wxBitmap *scrollUpImage = nullptr;
    const wxBitmap *scrollDownImage = nullptr;
};

#endif
